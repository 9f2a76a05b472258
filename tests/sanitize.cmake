# The tests that run in a tree built with MATRICES_SANITIZE (./test configures
# one in build/sanitize): every engine, file-layer and document test, the
# replays of the fuzzers' inputs, and the window tests that drive undo and the
# window as a whole. The same targets as in the plain tree, compiled with the
# sanitizer flags that the top-level CMakeLists.txt adds; `sanitized_checks`
# builds just these, and `ctest -L sanitized` runs them.
if(NOT MATRICES_SANITIZE)
  return()
endif()

set(MATRICES_SANITIZED_TESTS
  tst_number_text tst_matrix_object tst_determinant tst_arithmetic tst_import tst_exact tst_clipboard_text
  tst_rationals tst_exact_forms tst_decompositions tst_product_kernel tst_step_solutions tst_spectra
  tst_formula_parser tst_formula_evaluation tst_formula_menu
  tst_exchange_text tst_exchange_files
  tst_fileop_container tst_fileop_sections tst_fileop_cp1251 tst_fileop_extension
  fuzz_worksheet_file_replay fuzz_worksheet_window_replay
  tst_platform tst_sheet_document tst_save_kill tst_worksheet_undo tst_worksheet_window)

add_custom_target(sanitized_checks)
foreach(test ${MATRICES_SANITIZED_TESTS})
  add_dependencies(sanitized_checks ${test})
  set(detect_leaks 1)
  get_target_property(leaks_expected ${test} MATRICES_LEAKS_EXPECTED)
  if(leaks_expected)
    set(detect_leaks 0)
  endif()
  set_tests_properties(${test} PROPERTIES LABELS sanitized ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=${detect_leaks}:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
endforeach()
