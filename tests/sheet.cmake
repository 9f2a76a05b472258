# The worksheet document without any window: records, signals, history, loading.
add_matrices_test(tst_sheet_document SOURCES tst_sheet_document.cpp LIBS sheet platform)
