#pragma once
// Tile-menu commands on large tiles, each against the same engine call
// without the window, in the same run.

void CommandFigures();
