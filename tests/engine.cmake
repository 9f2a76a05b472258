foreach(name number_text matrix_object determinant arithmetic import exact clipboard_text rationals exact_forms)
  add_matrices_test(tst_${name} SOURCES tst_${name}.cpp EngineTestSupport.h LIBS matrix)
endforeach()
add_matrices_test(tst_decompositions SOURCES tst_decompositions.cpp EngineTestSupport.h LIBS decompositions matrix)
# The product kernel is one of the engine's insides.
add_matrices_test(tst_product_kernel SOURCES tst_product_kernel.cpp EngineTestSupport.h LIBS matrix_internal)
# The replay of step-by-step solutions redoes each row operation in FLINT's
# rationals itself, apart from the engine's code.
add_matrices_test(tst_step_solutions SOURCES tst_step_solutions.cpp EngineTestSupport.h
                  LIBS steps matrix Exact::flint Exact::gmp)
# Formulas: the language and the evaluation; the reference results come from
# formula_reference.py.
add_matrices_test(tst_formula_parser SOURCES tst_formula_parser.cpp LIBS formula)
add_matrices_test(tst_formula_evaluation SOURCES tst_formula_evaluation.cpp EngineTestSupport.h LIBS formula)
# Matrices in and out: text in every notation, spreadsheet HTML, files.
add_matrices_test(tst_exchange_text SOURCES tst_exchange_text.cpp EngineTestSupport.h LIBS exchange steps matrix)
# Writes our files for tests/make_exchange_data.py, which reads them back
# with NumPy and SciPy; run by hand, never by ctest.
add_executable(exchange_samples tools/exchange_samples.cpp tools/ExchangeSamples.h)
target_link_libraries(exchange_samples PRIVATE exchange matrix)
add_matrices_test(tst_exchange_files SOURCES tst_exchange_files.cpp EngineTestSupport.h tools/ExchangeSamples.h
                  LIBS exchange matrix)
target_compile_definitions(tst_exchange_files PRIVATE EXCHANGE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/exchange")
target_include_directories(tst_exchange_files PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The exact spectrum against SymPy's answers (spectra_reference.py writes
# spectra_reference.txt) and cases worked by hand, rechecked in FLINT here.
add_matrices_test(tst_spectra SOURCES tst_spectra.cpp EngineTestSupport.h
                  LIBS spectra decompositions matrix Exact::flint Exact::gmp)
