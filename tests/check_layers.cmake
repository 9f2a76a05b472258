# Fails when a layer includes what it must not (run by the test tst_layers):
# - the engine (matrix/) and the file layer (fileop/): nothing of Qt at all;
# - the document library `sheet` (worksheet/model/): nothing of Qt's widgets,
#   painting or printing.
# A header counts by its name in any spelling: <QWidget>, <QtWidgets/QWidget>,
# "qwidget.h", <QtGui>; names are compared without regard to case.
#   cmake -DROOT=<source tree> -DQT_INCLUDE_ROOT=<Qt's include folder> -P check_layers.cmake
cmake_minimum_required(VERSION 3.22)
foreach(var ROOT QT_INCLUDE_ROOT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_layers.cmake needs -D${var}=...")
  endif()
endforeach()

# The header names of the Qt modules in `modules`, in lower case, with the
# module names themselves (<QtGui> includes the whole module).
function(qt_header_names out)
  set(names)
  foreach(module ${ARGN})
    if(NOT IS_DIRECTORY "${QT_INCLUDE_ROOT}/${module}")
      continue()
    endif()
    string(TOLOWER "${module}" lower)
    list(APPEND names "${lower}")
    file(GLOB headers RELATIVE "${QT_INCLUDE_ROOT}/${module}" "${QT_INCLUDE_ROOT}/${module}/*")
    foreach(header ${headers})
      string(TOLOWER "${header}" lower)
      list(APPEND names "${lower}")
    endforeach()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

file(GLOB qt_modules RELATIVE "${QT_INCLUDE_ROOT}" "${QT_INCLUDE_ROOT}/Qt*")
string(TOLOWER "${qt_modules}" qt_modules_lower)
qt_header_names(all_qt ${qt_modules})
# What a widget-free document may not see: every module but Qt Core (and the
# few names Qt Core shares with them, which it may).
set(drawing_modules ${qt_modules})
list(FILTER drawing_modules EXCLUDE REGEX "^QtCore$")
qt_header_names(drawing_qt ${drawing_modules})
qt_header_names(core_qt QtCore)
list(REMOVE_ITEM drawing_qt ${core_qt})

set(violations)
# Checks every #include of the sources under `folder` against `forbidden`
# (header names) and, given `any_module`, against every Qt module folder.
function(check_folder folder forbidden_var modules_var what)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.inc"
                            "${ROOT}/${folder}/*.inl" "${ROOT}/${folder}/*.hpp")
  set(found)
  foreach(source ${sources})
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(written "${CMAKE_MATCH_1}")
      string(TOLOWER "${written}" included)
      get_filename_component(name "${included}" NAME)
      string(REGEX MATCH "^[^/]+" first "${included}")
      if(NOT included MATCHES "/")
        set(first "")
      endif()
      if(name IN_LIST ${forbidden_var} OR (first AND first IN_LIST ${modules_var}))
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        list(APPEND found "${shown}: #include ${written} (${what})")
      endif()
    endforeach()
  endforeach()
  set(violations ${violations} ${found} PARENT_SCOPE)
endfunction()

check_folder(matrix all_qt qt_modules_lower "the engine links no Qt")
check_folder(fileop all_qt qt_modules_lower "the file layer links no Qt")
set(drawing_modules_lower ${qt_modules_lower})
list(REMOVE_ITEM drawing_modules_lower qtcore)
check_folder(worksheet/model drawing_qt drawing_modules_lower "the document library links Qt Core alone")

if(violations)
  list(JOIN violations "\n  " listed)
  message(FATAL_ERROR "Layer check failed:\n  ${listed}")
endif()
message(STATUS "Layers: matrix/ and fileop/ include no Qt, worksheet/model/ no Qt beyond Qt Core")
