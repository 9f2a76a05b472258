#include "GridIO.h"

#include "Checked.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "TileEdits.h"
#include "TilePanel.h"

QSize GridSize(int cols, int rows)
{
    const int height = CheckedAdd(CheckedMul(CheckedAdd(TMatrixGrid::kDefaultRowHeight, 1), rows), 2);
    const int width = CheckedAdd(CheckedMul(CheckedAdd(TMatrixGrid::kDefaultColWidth, 1), cols), 2);
    return {width, height};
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
    grid->FitColumns();
    const QSize gridSize = grid->FittedSize();
    const QSize panelSize = TilePanelSize(gridSize);
    grid->resize(gridSize);
    if (auto* panel = qobject_cast<TTilePanel*>(grid->parentWidget()))
        panel->resize(panelSize);
}

std::optional<TBadCell> ReadFromGrid(TMatrix& matrix, TMatrixGrid* grid)
{
    return grid ? ReadTypedCells(matrix, grid->Cells()->Typed()) : std::nullopt;
}
