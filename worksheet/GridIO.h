#pragma once
// Between a tile's matrix and its grid: the sizes that follow from the
// matrix's dimensions, showing the matrix, and reading typed cells back.

#include <QSize>

#include <optional>
#include <vector>

#include "NumberFormat.h"
#include "TileEdits.h"

class TMatrix;
class TMatrixGrid;

// The largest extent of a tile's grid, in pixels.
constexpr int kMaxTileExtent = 1000000;

// Grid (41 x cols + 2 by 23 x rows + 2) and its tile panel (24 higher).
// Overflow-tested.
QSize GridSize(int cols, int rows);
QSize TilePanelSize(QSize grid);
// The grid that shows columns of these widths (ColumnWidths, grid line
// included) and `rows` rows, its frame included.
QSize FittedGridSize(const std::vector<int>& widths, int rows);

// The grid shows the matrix (its own tile's, in the document), drops what
// was typed, and grid and tile take the matrix's size. Nothing happens
// without a grid.
void ShowInGrid(const TMatrix& matrix, TMatrixGrid* grid);

// Columns, grid and tile fitted again to the texts the grid shows, typed
// texts kept (after a change of the digit count).
void FitGrid(TMatrixGrid* grid);

// Reads the cells typed in this edit into the matrix when each is a number;
// every other element keeps its value bit for bit. Otherwise nothing changes
// and the first cell that is not a number comes back.
std::optional<TBadCell> ReadFromGrid(TMatrix& matrix, TMatrixGrid* grid);
