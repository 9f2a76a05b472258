// The clipboard commands: a tile's matrix out as text, and text in as a new
// tile or into the cells of the grid being edited. The text itself is written
// and read by ClipboardText, the one place for its format.
#include "MainUnit.h"

#include <QClipboard>
#include <QGuiApplication>

#include "ClipboardText.h"
#include "GridIO.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "Platform.h"

namespace {

const QString kPasteCaption = QStringLiteral("Вставка");

// The clipboard's text read as a block of numbers; a text that is not one
// shows its message and gives nothing.
std::optional<TSimpMatrix> ReadClipboard(TPlatform& platform, TNonFinite nonFinite)
{
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    TClipboardRead read = [&] {
        TBusy busy(platform);
        return ReadClipboardText(text, GridDecimalSeparator(), nonFinite);
    }();
    if (!read.Ok()) {
        platform.MessageBox(QString::fromStdString(read.Error), kPasteCaption, TMsgIcon::Error);
        return std::nullopt;
    }
    return std::move(read.Block);
}

// The block goes into the grid's cells from its current cell on (the first
// cell when there is none), as typed texts: "Cохранить" reads them as it reads
// what the user types, and each one reads back to the number pasted.
// Grid cells hold no infinity, so a block with one is refused whole.
void PasteIntoCells(TPlatform& platform, TMatrixGrid* grid)
{
    const std::optional<TSimpMatrix> block = ReadClipboard(platform, TNonFinite::Refuse);
    if (!block)
        return;
    const QModelIndex current = grid->currentIndex();
    const int64_t firstCol = current.isValid() ? current.column() : 0;
    const int64_t firstRow = current.isValid() ? current.row() : 0;
    const char separator = GridDecimalSeparator();
    TMatrixGridModel& cells = *grid->Cells();
    int64_t leftOut = 0;
    for (int32_t i = 0; i < block->ColCount; ++i)
        for (int32_t j = 0; j < block->RowCount; ++j) {
            const int64_t col = firstCol + i;
            const int64_t row = firstRow + j;
            if (col >= cells.ColCount() || row >= cells.RowCount()) {
                ++leftOut;
                continue;
            }
            const double value = block->Items[size_t(i)][size_t(j)];
            cells.SetCellText(int(col), int(row), QString::fromStdString(ClipboardNumber(value, separator)));
        }
    if (leftOut > 0)
        platform.MessageBox(QStringLiteral("Вне матрицы оказалось и не вставлено чисел: %1.").arg(leftOut),
                            kPasteCaption, TMsgIcon::Information);
}

} // namespace

void TForm1::N58Click()
{
    const TMatrix* matrix = ActiveMatrix();
    std::string text;
    {
        TBusy busy(platform_);
        text = FormatClipboardText(matrix->Data, GridDecimalSeparator());
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TForm1::N60Click()
{
    // One Ctrl+V for both: the focused grid, found without failing when the
    // focus is elsewhere, decides.
    QWidget* focused = focusWidget();
    TMatrixGrid* grid = focused ? GridOf(focused) : nullptr;
    if (grid && grid->Editing()) {
        PasteIntoCells(platform_, grid);
        return;
    }
    std::optional<TSimpMatrix> block = ReadClipboard(platform_, TNonFinite::Accept);
    if (!block)
        return;
    // No name, no position: the name is asked and the tile goes to the mouse.
    TMatrix matrix;
    matrix.Data = std::move(*block);
    AddMatrixTile(&matrix, QString(), false);
}
