# The worksheet document without any window: records, signals, history, loading.
add_matrices_test(tst_sheet_document SOURCES tst_sheet_document.cpp LIBS sheet platform)

# A save killed at any moment leaves the old file or the new one: a child
# process saves in a loop, and the test kills it.
add_executable(save_child tools/save_child.cpp tools/SaveKillContent.h)
target_link_libraries(save_child PRIVATE sheet)
# Two copies of the program save one file in turns: each child saves through
# the document's own save, fifty times.
add_executable(turn_child tools/turn_child.cpp tools/SaveKillContent.h)
target_link_libraries(turn_child PRIVATE sheet platform)
add_matrices_test(tst_save_kill SOURCES tst_save_kill.cpp tools/SaveKillContent.h LIBS sheet)
target_compile_definitions(tst_save_kill PRIVATE SAVE_CHILD="$<TARGET_FILE:save_child>"
                                                  TURN_CHILD="$<TARGET_FILE:turn_child>")
add_dependencies(tst_save_kill save_child turn_child)

# Formulas compute as the tile menu's rows do: the rows themselves are the
# reference, so the test links the document library beside the engine's.
add_matrices_test(tst_formula_menu SOURCES tst_formula_menu.cpp EngineTestSupport.h LIBS formula sheet)
