# Worksheet window: GUI tests on the offscreen platform.
foreach(name tst_worksheet_window tst_worksheet_tiles tst_worksheet_labels tst_worksheet_tilemenu tst_worksheet_editing
             tst_worksheet_compute tst_worksheet_files tst_worksheet_exact tst_worksheet_clipboard tst_worksheet_numbers
             tst_worksheet_hostile)
  add_matrices_test(${name} SOURCES ${name}.cpp WorksheetFixture.h
    LIBS worksheet platform matrix Qt6::Widgets Qt6::Test)
endforeach()

# Undo and redo of every change to a worksheet.
add_matrices_test(tst_worksheet_undo SOURCES tst_worksheet_undo.cpp TileMenuFixture.h WorksheetFixture.h
  LIBS worksheet platform matrix Qt6::Widgets Qt6::Test)
