#pragma once
// Between a tile matrix and its grid: the cell texts, the sizes that follow
// from the matrix's dimensions, and reading typed cells back.

#include <QSize>
#include <QString>

class TMatrix;
class TMatrixGrid;

// The regional decimal separator used for every cell, shown or read: that
// of the default locale (the system's unless a test sets another).
char GridDecimalSeparator();

// A cell's text: three significant digits, regional separator.
QString CellText(double value);

// Grid (41 x cols + 2 by 23 x rows + 2) and its tile panel (24 higher).
// Overflow-tested.
QSize GridSize(int cols, int rows);
QSize TilePanelSize(QSize grid);

// Fills the grid with the matrix, sizes grid and tile, sets the name label.
// Nothing happens without a grid.
void ShowInGrid(TMatrix& matrix, TMatrixGrid* grid);

// Reads every cell of the matrix's size back, column by column; the first
// cell that is not a number throws EConvertError, the cells before it stay read.
void ReadFromGrid(TMatrix& matrix, TMatrixGrid* grid);
