foreach(name number_text matrix_object determinant arithmetic import exact clipboard_text decompositions product_kernel
             rationals exact_forms)
  add_matrices_test(tst_${name} SOURCES tst_${name}.cpp EngineTestSupport.h LIBS matrix)
endforeach()
