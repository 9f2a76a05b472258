#pragma once
// The program's own icon, compiled into the executable.

#include <QIcon>

// Drawn from SVG: rendering it needs Qt's SVG icon engine plugin at run time.
QIcon ProgramIcon();
