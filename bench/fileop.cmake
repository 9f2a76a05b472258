# Saving and loading a worksheet's sections: write + pack, unpack + read.
add_executable(bench_fileop bench_fileop.cpp)
target_link_libraries(bench_fileop PRIVATE fileop matrix)
