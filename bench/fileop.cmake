# Saving and loading a worksheet's sections: write + pack, unpack + read.
add_executable(bench_fileop bench_fileop.cpp)
target_link_libraries(bench_fileop PRIVATE fileop matrix)

# A worksheet of 144 MB of elements: save and load into a document.
add_executable(bench_bigfiles bench_bigfiles.cpp)
target_link_libraries(bench_bigfiles PRIVATE sheet platform)
