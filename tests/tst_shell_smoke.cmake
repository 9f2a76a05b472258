# Starts the real program under a virtual X server with a worksheet path given
# as two unquoted parameters, and checks the worksheet window's title. The
# program's MATRICES_PRINT_TITLE_AND_QUIT hook prints the title and quits.
# A start-up load that fails shows a modal error box, so the program never
# prints and the case fails on its time limit.
#
# cmake -DAPP=<matrices> -DWORKDIR=<dir> -P tst_shell_smoke.cmake

set(ENV{MATRICES_PRINT_TITLE_AND_QUIT} 1)
set(ENV{QT_QPA_PLATFORM} xcb)

# Runs the program with the given parameters and compares the title.
function(smoke_case expected)
  execute_process(
    COMMAND xvfb-run -a "${APP}" ${ARGN}
    WORKING_DIRECTORY "${WORKDIR}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 60
  )
  string(STRIP "${output}" title)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN}: the program failed (${result}): ${errors}")
  endif()
  if(NOT title STREQUAL expected)
    message(FATAL_ERROR "${ARGN}: window title: [${title}], expected [${expected}]\n${errors}")
  endif()
  message(STATUS "${ARGN}: window title: ${title}")
endfunction()

# A path that names no file: an empty worksheet carrying that name.
file(REMOVE "${WORKDIR}/smoke sheet.hws")
smoke_case("Файл - \"smoke sheet.hws\"" smoke sheet.hws)

# A worksheet file named at start-up is loaded.
set(sample "${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/one.hws")
configure_file("${sample}" "${WORKDIR}/smoke one.hws" COPYONLY)
smoke_case("Файл - \"smoke one.hws\"" smoke one.hws)

# A start-up file of another extension: the worksheet file beside it is read.
file(WRITE "${WORKDIR}/smoke one.txt" "not a worksheet file\n")
smoke_case("Файл - \"smoke one.txt\"" smoke one.txt)
