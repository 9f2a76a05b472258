# The file layer's tests link only the file layer and the engine under it.
foreach(name container sections cp1251 extension)
  add_matrices_test(tst_fileop_${name} SOURCES tst_fileop_${name}.cpp LIBS fileop matrix)
endforeach()

# Every input in the fuzzer's corpus and every crash it ever found runs again
# through the same entry point, built with the normal compiler.
add_executable(fuzz_worksheet_file_replay fuzz/replay_main.cpp fuzz/fuzz_worksheet_file.cpp)
target_link_libraries(fuzz_worksheet_file_replay PRIVATE fileop matrix)
add_test(NAME fuzz_worksheet_file_replay
         COMMAND fuzz_worksheet_file_replay ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
                 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/crashes)

# Writes the seed corpus of the fuzzer (tests/fuzz/corpus); built on demand only.
add_executable(make_seed_corpus EXCLUDE_FROM_ALL fuzz/make_seed_corpus.cpp)
target_link_libraries(make_seed_corpus PRIVATE fileop matrix)

# The fuzzer itself needs clang's libFuzzer: scripts/fuzz.sh configures a build with it.
option(MATRICES_FUZZ "Build the worksheet-file fuzzer (clang only)" OFF)
if(MATRICES_FUZZ)
  add_executable(fuzz_worksheet_file fuzz/fuzz_worksheet_file.cpp)
  target_link_libraries(fuzz_worksheet_file PRIVATE fileop matrix)
  target_link_options(fuzz_worksheet_file PRIVATE -fsanitize=fuzzer)
endif()
