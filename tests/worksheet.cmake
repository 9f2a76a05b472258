# Worksheet window: GUI tests on the offscreen platform.
foreach(name tst_worksheet_window tst_worksheet_tiles tst_worksheet_labels tst_worksheet_tilemenu tst_worksheet_editing
             tst_worksheet_placement
             tst_worksheet_compute tst_worksheet_files tst_worksheet_exact tst_worksheet_clipboard tst_worksheet_numbers
             tst_worksheet_hostile tst_worksheet_fractions tst_worksheet_decompositions tst_worksheet_steps
             tst_worksheet_light_tiles)
  add_matrices_test(${name} SOURCES ${name}.cpp WorksheetFixture.h
    LIBS worksheet platform matrix Qt6::Widgets Qt6::Test)
endforeach()

# Eigenvalues, similar forms and quadratic forms through the tile menu.
add_matrices_test(tst_worksheet_spectra SOURCES tst_worksheet_spectra.cpp TileMenuFixture.h WorksheetFixture.h
  LIBS worksheet spectra platform matrix Qt6::Widgets Qt6::Test)

# Every seed and crash of the window fuzzer runs again through a real window.
add_executable(fuzz_worksheet_window_replay fuzz/replay_main.cpp fuzz/fuzz_worksheet_window.cpp)
target_link_libraries(fuzz_worksheet_window_replay PRIVATE worksheet platform)
add_test(NAME fuzz_worksheet_window_replay
         COMMAND fuzz_worksheet_window_replay ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
                 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/crashes)
set_tests_properties(fuzz_worksheet_window_replay PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# Its one window and application live for the process's life, on purpose:
# the sanitized build looks for memory errors, not for those.
set_target_properties(fuzz_worksheet_window_replay PROPERTIES MATRICES_LEAKS_EXPECTED ON)
if(MATRICES_FUZZ)
  add_executable(fuzz_worksheet_window fuzz/fuzz_worksheet_window.cpp)
  target_link_libraries(fuzz_worksheet_window PRIVATE worksheet platform)
  target_link_options(fuzz_worksheet_window PRIVATE -fsanitize=fuzzer)
endif()

# Undo and redo of every change to a worksheet.
add_matrices_test(tst_worksheet_undo SOURCES tst_worksheet_undo.cpp TileMenuFixture.h WorksheetFixture.h
  LIBS worksheet platform matrix Qt6::Widgets Qt6::Test)

# Matrices in and out through the worksheet: paste, drops, files, copies.
add_matrices_test(tst_worksheet_exchange SOURCES tst_worksheet_exchange.cpp TileMenuFixture.h WorksheetFixture.h
  LIBS worksheet platform matrix exchange Qt6::Widgets Qt6::Test)
target_compile_definitions(tst_worksheet_exchange PRIVATE EXCHANGE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/exchange")
target_include_directories(tst_worksheet_exchange PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
