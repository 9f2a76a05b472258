# Installation: `cmake --install` into a scratch prefix, then the installed
# program, desktop entry, file type and icons are checked with the desktop's
# own validators.
if(UNIX AND NOT APPLE)
  include(GNUInstallDirs)
  include(${PROJECT_SOURCE_DIR}/resources/DesktopIdentity.cmake)
  add_test(NAME tst_install
           COMMAND ${CMAKE_COMMAND}
                   -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DCONFIG=$<CONFIG>
                   -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-check
                   -DBINDIR=${CMAKE_INSTALL_BINDIR}
                   -DDATADIR=${CMAKE_INSTALL_DATADIR}
                   -DPROGRAM=$<TARGET_FILE_NAME:matrices>
                   -DAPP_ID=${MATRICES_APP_ID}
                   -DMIME_TYPE=${MATRICES_WORKSHEET_MIME_TYPE}
                   -DMIME_ICON=${MATRICES_WORKSHEET_ICON}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tst_install.cmake)
else()
  message(STATUS "Desktop installation is for freedesktop.org systems: its test is left out")
endif()
