# The layers are fenced by the build: the engine and the file layer include no
# Qt, the document library nothing of Qt's widgets, painting or printing.
get_target_property(qt_core_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
set(qt_include_root)
foreach(dir ${qt_core_includes})
  if(IS_DIRECTORY "${dir}/QtCore")
    set(qt_include_root "${dir}")
  endif()
endforeach()
if(NOT qt_include_root)
  message(FATAL_ERROR "Qt's include folder not found among ${qt_core_includes}")
endif()
add_test(NAME tst_layers
         COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DQT_INCLUDE_ROOT=${qt_include_root}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_layers.cmake)
