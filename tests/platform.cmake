add_matrices_test(tst_platform SOURCES tst_platform.cpp LIBS platform)
