# Starts the real program under a virtual X server with a worksheet path given
# as two unquoted parameters, and checks the worksheet window's title. The
# program's MATRICES_PRINT_TITLE_AND_QUIT hook prints the title and quits.
#
# cmake -DAPP=<matrices> -DWORKDIR=<dir> -P tst_shell_smoke.cmake

set(expected "Файл - \"smoke sheet.hws\"")

# A path that names no file: an empty worksheet carrying that name.
file(REMOVE "${WORKDIR}/smoke sheet.hws")

set(ENV{MATRICES_PRINT_TITLE_AND_QUIT} 1)
set(ENV{QT_QPA_PLATFORM} xcb)
execute_process(
  COMMAND xvfb-run -a "${APP}" smoke sheet.hws
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 60
)
string(STRIP "${output}" title)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the program failed (${result}): ${errors}")
endif()
if(NOT title STREQUAL expected)
  message(FATAL_ERROR "window title: [${title}], expected [${expected}]\n${errors}")
endif()
message(STATUS "window title: ${title}")
