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
# The exact spectrum against SymPy's answers (spectra_reference.py writes
# spectra_reference.txt) and cases worked by hand, rechecked in FLINT here.
add_matrices_test(tst_spectra SOURCES tst_spectra.cpp EngineTestSupport.h
                  LIBS spectra decompositions matrix Exact::flint Exact::gmp)
