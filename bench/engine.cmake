add_executable(bench_engine bench_engine.cpp)
target_link_libraries(bench_engine PRIVATE matrix)

add_executable(bench_spectrum bench_spectrum.cpp)
target_link_libraries(bench_spectrum PRIVATE matrix)

add_executable(bench_rationals bench_rationals.cpp)
target_link_libraries(bench_rationals PRIVATE matrix)
