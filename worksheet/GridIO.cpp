#include "GridIO.h"

#include <QLocale>

#include "Checked.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "NumberText.h"
#include "TilePanel.h"

char GridDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // The number texts take one byte; a separator outside ASCII falls back to the period.
    if (point.size() == 1 && point[0].unicode() < 128)
        return char(point[0].unicode());
    return '.';
}

QString CellText(double value)
{
    return QString::fromStdString(FormatGeneral(value, 3, GridDecimalSeparator()));
}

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

void ShowInGrid(TMatrix& matrix, TMatrixGrid* grid)
{
    if (!grid)
        return;
    grid->Cells()->ShowValues(matrix);
    const QSize gridSize = GridSize(grid->ColCount(), grid->RowCount());
    grid->resize(gridSize);
    if (auto* panel = qobject_cast<TTilePanel*>(grid->parentWidget())) {
        panel->resize(TilePanelSize(gridSize));
        panel->SetTitle(QString::fromStdString(matrix.Data.Name));
    }
}

void ReadFromGrid(TMatrix& matrix, TMatrixGrid* grid)
{
    if (!grid)
        return;
    const char separator = GridDecimalSeparator();
    const TMatrixGridModel& cells = *grid->Cells();
    for (int32_t i = 1; i <= matrix.Data.ColCount; ++i)
        for (int32_t j = 1; j <= matrix.Data.RowCount; ++j)
            matrix.SetElement(i, j, ReadReal(cells.CellTextUtf8(i - 1, j - 1), separator));
}
