/*
 * Turns matrix dimensions into pixel sizes for grids and tile panels using checked arithmetic,
 * shows a matrix in a grid, and reads typed cells back. ShowInGrid checks the sizes through
 * GridSize, shows the matrix, then calls FitGrid to cap the extent and set scroll bars.
 */
#include "GridIO.h"

#include "Checked.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "TileEdits.h"
#include "TilePanel.h"

QSize GridSize(int cols, int rows)
{
    // Each row is the default height plus one pixel of grid line, plus 2 for the frame. By the
    // header's numbers, 3 rows give 23 × 3 + 2 = 71.
    const int height = CheckedAdd(CheckedMul(CheckedAdd(TMatrixGrid::kDefaultRowHeight, 1), rows), 2);
    const int width = CheckedAdd(CheckedMul(CheckedAdd(TMatrixGrid::kDefaultColWidth, 1), cols), 2);
    return {width, height};
}

QSize FittedGridSize(const std::vector<int>& widths, int rows)
{
    // The 2 is the frame; the widths already include their grid lines.
    int width = 2;
    for (const int w : widths)
        width = CheckedAdd(width, w);
    return {width, GridSize(0, rows).height()};
}

QSize TilePanelSize(QSize grid)
{
    return {grid.width(), CheckedAdd(grid.height(), 24)};
}

void ShowInGrid(const TMatrix& matrix, TMatrixGrid* grid)
{
    if (!grid)
        return;
    // The sizes are checked before anything changes.
    GridSize(matrix.Data.ColCount, matrix.Data.RowCount);
    grid->Cells()->Show(&matrix);
    FitGrid(grid);
}

void FitGrid(TMatrixGrid* grid)
{
    grid->FitColumns();
    // Past kMaxTileExtent a grid scrolls inside its tile: no widget may be
    // that large, and no one reads a million rows at once.
    const QSize fitted = grid->FittedSize();
    // A fitted width of 2,000,000 becomes 1,000,000, with its horizontal bar always on.
    const QSize gridSize = fitted.boundedTo(QSize(kMaxTileExtent, kMaxTileExtent));
    grid->setHorizontalScrollBarPolicy(fitted.width() > kMaxTileExtent ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(fitted.height() > kMaxTileExtent ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    grid->resize(gridSize);
    // The panel follows only when the grid sits in a TTilePanel.
    if (auto* panel = qobject_cast<TTilePanel*>(grid->parentWidget()))
        panel->resize(TilePanelSize(gridSize));
    grid->viewport()->update();
}

std::optional<TBadCell> ReadFromGrid(TMatrix& matrix, TMatrixGrid* grid)
{
    // Without a grid nothing is read, and no bad cell comes back.
    return grid ? ReadTypedCells(matrix, grid->Cells()->Typed()) : std::nullopt;
}
