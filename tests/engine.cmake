foreach(name number_text matrix_object determinant arithmetic import exact clipboard_text decompositions product_kernel
             rationals exact_forms)
  add_matrices_test(tst_${name} SOURCES tst_${name}.cpp EngineTestSupport.h LIBS matrix)
endforeach()
# The replay of step-by-step solutions redoes each row operation in FLINT's
# rationals itself, apart from the engine's code.
add_matrices_test(tst_step_solutions SOURCES tst_step_solutions.cpp EngineTestSupport.h
                  LIBS matrix Exact::flint Exact::gmp)
