# A worksheet tile for a large matrix: build, show and read back (offscreen).
add_executable(bench_gui bench_gui.cpp CommandFigures.h CommandFigures.cpp ClipboardFigures.h ClipboardFigures.cpp
  UndoFigures.h UndoFigures.cpp)
target_link_libraries(bench_gui PRIVATE worksheet platform matrix Qt6::Widgets)

# Opening worksheets of many small tiles, to the first paint.
add_executable(bench_tiles bench_tiles.cpp)
target_link_libraries(bench_tiles PRIVATE worksheet sheet platform Qt6::Widgets)

# Hostile files and cancelled work against time and memory.
add_executable(bench_hostile bench_hostile.cpp)
target_link_libraries(bench_hostile PRIVATE worksheet sheet platform Qt6::Widgets)

# A 10 x 10 step-by-step inverse in its window, from the menu item to the first paint.
add_executable(bench_steps bench_steps.cpp)
target_link_libraries(bench_steps PRIVATE worksheet platform matrix Qt6::Widgets)

# Eigenvalues and their step solution through the menus, against SymPy.
add_executable(bench_spectra_gui bench_spectra_gui.cpp SpectrumCases.h)
target_link_libraries(bench_spectra_gui PRIVATE worksheet platform matrix Qt6::Widgets)

# «Отмена» on a large product and on an exact inverse: CPU and memory after it.
add_executable(bench_cancel bench_cancel.cpp)
target_link_libraries(bench_cancel PRIVATE sheet platform Qt6::Widgets)
