// The clipboard commands: a tile's matrix out as text, and text in as a new
// tile or into the cells of the grid being edited. The text itself is written
// and read by ClipboardText, the one place for its format.
#include "MainUnit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

#include "ClipboardText.h"
#include "GridIO.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "Platform.h"

namespace {

const QString kPasteCaption = QStringLiteral("Вставка");
const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");

// The clipboard's text in UTF-8. Text offered as UTF-8 (our own copies and
// those of most programs) is taken as it is: a large matrix is some 20 MB,
// and a detour through a QString would cost more than reading it.
QByteArray ClipboardUtf8()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    if (data->hasFormat(kUtf8Text))
        return data->data(kUtf8Text);
    return data->text().toUtf8();
}

// The clipboard's text read as a block of numbers; a text that is not one
// shows its message and gives nothing.
std::optional<TSimpMatrix> ReadClipboard(TPlatform& platform, TNonFinite nonFinite)
{
    TClipboardRead read = [&] {
        TBusy busy(platform);
        const QByteArray text = ClipboardUtf8();
        return ReadClipboardText(std::string_view(text.constData(), size_t(text.size())), DecimalSeparator(),
                                 nonFinite);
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
    const char separator = DecimalSeparator();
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

void TForm1::CopyMatrixClick()
{
    const TMatrix* matrix = ActiveMatrix();
    auto data = std::make_unique<QMimeData>();
    {
        TBusy busy(platform_);
        QByteArray text;
        AppendClipboardText(matrix->Data, DecimalSeparator(), text);
        // The same bytes under both names: "text/plain" is what other programs
        // ask for, and the charset says how to read it.
        data->setData(kPlainText, text);
        data->setData(kUtf8Text, text);
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void TForm1::PasteMatrixClick()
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
