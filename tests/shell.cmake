add_matrices_test(tst_shell_joinparams SOURCES tst_shell_joinparams.cpp LIBS shell)
add_matrices_test(tst_shell_picker SOURCES tst_shell_picker.cpp LIBS shell)
add_matrices_test(tst_shell_frame SOURCES tst_shell_frame.cpp LIBS shell)
add_matrices_test(tst_shell_help SOURCES tst_shell_help.cpp LIBS shell)
add_matrices_test(tst_shell_icon SOURCES tst_shell_icon.cpp LIBS shell)
add_matrices_test(tst_shell_drop SOURCES tst_shell_drop.cpp LIBS shell)
add_matrices_test(tst_shell_translations SOURCES tst_shell_translations.cpp LIBS shell)

# The real program on a real (virtual) display; needs xvfb-run.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME tst_shell_smoke
           COMMAND ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:matrices> -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tst_shell_smoke.cmake)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # ./test installs xvfb; without it the smoke test fails rather than vanishing.
  message(WARNING "xvfb-run is missing (apt-get install xvfb xauth): the start-up smoke test fails")
  add_test(NAME tst_shell_smoke COMMAND ${CMAKE_COMMAND} -E false)
else()
  message(STATUS "xvfb-run not found: the start-up smoke test is left out")
endif()

# Not a test: the README's screenshots from the real windows (scripts/screenshots.sh).
add_executable(make_screenshots tools/make_screenshots.cpp)
target_link_libraries(make_screenshots PRIVATE shell)

# Desktop habits; the autosave test kills a child program after its autosave.
add_executable(autosave_child tools/autosave_child.cpp)
target_link_libraries(autosave_child PRIVATE shell)
add_matrices_test(tst_shell_habits SOURCES tst_shell_habits.cpp LIBS shell)
target_compile_definitions(tst_shell_habits PRIVATE AUTOSAVE_CHILD="$<TARGET_FILE:autosave_child>")
add_dependencies(tst_shell_habits autosave_child)
# Matrix files dropped on a worksheet: the data files NumPy, SciPy and Calc wrote.
target_compile_definitions(tst_shell_drop PRIVATE EXCHANGE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/exchange")
target_include_directories(tst_shell_drop PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
