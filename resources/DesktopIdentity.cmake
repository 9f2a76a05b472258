# How desktops know the program: one name for its desktop entry, its icon and
# its file-type package, and the type it gives worksheet files. The install
# rules and the install test both read it.
set(MATRICES_APP_ID matrices)
set(MATRICES_WORKSHEET_MIME_TYPE application/x-matrices-worksheet)
# Icon themes name a file type's icon after the type, "/" becoming "-".
string(REPLACE "/" "-" MATRICES_WORKSHEET_ICON ${MATRICES_WORKSHEET_MIME_TYPE})
