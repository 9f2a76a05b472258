# Installs the build into a scratch prefix and checks what a desktop needs:
# the program, its desktop entry, the worksheet file type and the icons, each
# present and accepted by the freedesktop.org validators. Any missing file,
# any validator complaint, and a missing validator fail the test.
#
# cmake -DBUILD_DIR=<build> -DCONFIG=<config> -DPREFIX=<scratch> -DBINDIR=bin -DDATADIR=share
#       -DPROGRAM=matrices -DAPP_ID=<id> -DMIME_TYPE=<type> -DMIME_ICON=<icon name> -P tst_install.cmake

set(problems "")
macro(problem text)
  string(APPEND problems "\n  ${text}")
endmacro()

# Runs a checking tool; a failure, or any error or warning it reports, becomes
# a problem (update-mime-database reports errors and still succeeds).
function(run_check what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(said "${out}${err}")
  if(NOT result EQUAL 0 OR said MATCHES "([Ee]rror|[Ww]arning)")
    string(APPEND problems "\n  ${what} (${result}): ${said}")
    set(problems "${problems}" PARENT_SCOPE)
  endif()
endfunction()

foreach(tool desktop-file-validate xmllint update-mime-database)
  string(MAKE_C_IDENTIFIER "${tool}" var)
  find_program(${var} ${tool})
  if(NOT ${var})
    message(FATAL_ERROR "${tool} is missing (desktop-file-utils, libxml2-utils, shared-mime-info)")
  endif()
endforeach()

# A clean install.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --config "${CONFIG}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${out}${err}")
endif()

set(program "${PREFIX}/${BINDIR}/${PROGRAM}")
set(entry "${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop")
set(mime_dir "${PREFIX}/${DATADIR}/mime")
set(package "${mime_dir}/packages/${APP_ID}.xml")
set(app_icon "${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg")
set(type_icon "${PREFIX}/${DATADIR}/icons/hicolor/scalable/mimetypes/${MIME_ICON}.svg")
foreach(file IN ITEMS "${program}" "${entry}" "${package}" "${app_icon}" "${type_icon}")
  if(NOT EXISTS "${file}")
    problem("not installed: ${file}")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "Installation incomplete:${problems}")
endif()

execute_process(COMMAND test -x "${program}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  problem("the program is not executable: ${program}")
endif()

# The desktop entry: valid, and the keys that start the program on a worksheet.
run_check("desktop-file-validate ${entry}" "${desktop_file_validate}" "${entry}")
file(STRINGS "${entry}" lines ENCODING UTF-8)
set(keys "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z]+)=(.*)$")
    set(key_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()
foreach(pair IN ITEMS
    "Type|Application"
    "Name|Матрицы"
    "Exec|${PROGRAM} %f"
    "Icon|${APP_ID}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 key)
  list(GET pair 1 value)
  if(NOT "${key_${key}}" STREQUAL "${value}")
    problem("${key}=${key_${key}} in the desktop entry, expected ${key}=${value}")
  endif()
endforeach()
foreach(item IN ITEMS "MimeType|${MIME_TYPE}" "Categories|Office" "Categories|Education")
  string(REPLACE "|" ";" item "${item}")
  list(GET item 0 key)
  list(GET item 1 value)
  string(REPLACE ";" "|" listed "${key_${key}}")
  if(NOT "|${listed}" MATCHES "\\|${value}\\|")
    problem("${key}=${key_${key}} in the desktop entry does not list ${value}")
  endif()
endforeach()
if(NOT key_Comment MATCHES "[А-Яа-я]")
  problem("the desktop entry has no Russian Comment")
endif()

# The file type: well-formed, accepted by the MIME database, and giving *.hws
# its own type with a Russian and an English description.
run_check("xmllint ${package}" "${xmllint}" --noout "${package}")
file(READ "${package}" package_text)
if(NOT package_text MATCHES "<comment xml:lang=\"ru\">Рабочий лист</comment>")
  problem("the file type has no Russian comment \"Рабочий лист\"")
endif()
if(NOT package_text MATCHES "<comment>[A-Za-z][^<]*</comment>")
  problem("the file type has no English comment")
endif()
run_check("update-mime-database ${mime_dir}" "${update_mime_database}" "${mime_dir}")
if(EXISTS "${mime_dir}/globs2")
  file(STRINGS "${mime_dir}/globs2" globs)
  set(typed FALSE)
  foreach(glob IN LISTS globs)
    if(glob MATCHES "^[0-9]+:${MIME_TYPE}:\\*\\.hws$")
      set(typed TRUE)
    endif()
  endforeach()
  if(NOT typed)
    problem("the MIME database does not give *.hws the type ${MIME_TYPE}: ${globs}")
  endif()
else()
  problem("update-mime-database wrote no globs2")
endif()

# The icons: SVG documents.
foreach(icon IN ITEMS "${app_icon}" "${type_icon}")
  execute_process(COMMAND "${xmllint}" --xpath "local-name(/*)" "${icon}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE root ERROR_VARIABLE err
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0 OR NOT root STREQUAL "svg")
    problem("not an SVG document: ${icon} ${err}")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "Installation checks failed:${problems}")
endif()
message(STATUS "installed and valid: ${entry}, ${package}, ${app_icon}")
