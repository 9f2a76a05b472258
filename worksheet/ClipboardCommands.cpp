// The clipboard commands: a tile's matrix out as text, and text in as a new
// tile or into the cells of the grid being edited. The text itself is written
// and read by ClipboardText, the one place for its format.
#include "SheetCommands.h"

#include "MainUnit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>
#include <memory>

#include "ClipboardText.h"
#include "GridIO.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "NumberFormat.h"
#include "Platform.h"
#include "StepTexts.h"
#include "StepWindow.h"

namespace {

const QString kPasteCaption = QStringLiteral("Вставка");
const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
// Our own copy of an exact matrix: rows of fractions ("13/9\t-1/3"), one per
// line, as the plain text has its decimals. Our paste prefers it to the decimals of the plain text.
const QString kFractionsMime = QStringLiteral("application/x-matrices-fractions");

// The fractions of an exact matrix, a row to a line, tabs between.
QByteArray FractionRowsText(const TMatrix& matrix)
{
    const std::vector<std::string> texts = matrix.ExactTexts();
    const int32_t rows = matrix.Data.RowCount;
    QByteArray text;
    for (int32_t j = 0; j < rows; ++j) {
        for (int32_t i = 0; i < matrix.Data.ColCount; ++i) {
            if (i > 0)
                text += '\t';
            text += texts[size_t(i) * size_t(rows) + size_t(j)];
        }
        text += '\n';
    }
    return text;
}

// A text of rows of numbers some of which are fractions (or our own copy),
// cell by cell, row after row; nothing when it is not such a block.
std::optional<std::vector<QStringList>> FractionRows(const QByteArray& utf8, bool ours)
{
    const QString text = QString::fromUtf8(utf8);
    if (!ours && !text.contains(u'/'))
        return std::nullopt;
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    std::vector<QStringList> rows;
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList cells = line.split(u'\t');
        // Every cell a number within the range of double, or the text is
        // left to the decimal reader and its own rules.
        for (const QString& cell : cells) {
            const std::optional<TFraction> value = ParseFraction(cell.trimmed().toStdString());
            if (!value || !std::isfinite(FractionToDouble(*value)))
                return std::nullopt;
        }
        if (!rows.empty() && cells.size() != rows.front().size())
            return std::nullopt;
        rows.push_back(std::move(cells));
    }
    if (rows.empty() || int64_t(rows.size()) > kMaxRows || rows.front().size() > kMaxColumns)
        return std::nullopt;
    return rows;
}

// The clipboard's block of fractions, if it holds one.
std::optional<std::vector<QStringList>> ClipboardFractions()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    if (data->hasFormat(kFractionsMime))
        return FractionRows(data->data(kFractionsMime), true);
    return FractionRows(data->hasFormat(kUtf8Text) ? data->data(kUtf8Text) : data->text().toUtf8(), false);
}

// The block as an exact matrix.
TMatrix ExactMatrixOf(const std::vector<QStringList>& rows)
{
    TMatrix matrix;
    matrix.SetSize(int32_t(rows.front().size()), int32_t(rows.size()));
    for (size_t j = 0; j < rows.size(); ++j)
        for (qsizetype i = 0; i < rows[j].size(); ++i)
            matrix.SetExactElement(int32_t(i), int32_t(j), *ParseFraction(rows[j][i].trimmed().toStdString()));
    return matrix;
}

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

// The block goes into the edited cells from the grid's current cell on (the
// first cell when there is none), as typed texts: "Cохранить" reads them as
// it reads what the user types, and each one reads back to the number pasted.
// Grid cells hold no infinity, so a block with one is refused whole.
void PasteIntoCells(TPlatform& platform, TMatrixGrid* grid, TEditSession& edit)
{
    // Fractions go in as they are written; "Cохранить" reads them exactly.
    std::optional<TSimpMatrix> block;
    std::vector<std::string> exactTexts;
    if (const auto rows = ClipboardFractions()) {
        TMatrix exact = ExactMatrixOf(*rows);
        exactTexts = exact.ExactTexts();
        block = std::move(exact.Data);
    } else {
        block = ReadClipboard(platform, TNonFinite::Refuse);
    }
    if (!block)
        return;
    const QModelIndex current = grid->currentIndex();
    const int64_t firstCol = current.isValid() ? current.column() : 0;
    const int64_t firstRow = current.isValid() ? current.row() : 0;
    const char separator = DecimalSeparator();
    int64_t leftOut = 0;
    for (int32_t i = 0; i < block->ColCount; ++i)
        for (int32_t j = 0; j < block->RowCount; ++j) {
            const int64_t col = firstCol + i;
            const int64_t row = firstRow + j;
            if (col >= grid->ColCount() || row >= grid->RowCount()) {
                ++leftOut;
                continue;
            }
            const double value = block->Items[size_t(i)][size_t(j)];
            edit.Type(int(col), int(row),
                      QString::fromStdString(exactTexts.empty()
                                                 ? ClipboardNumber(value, separator)
                                                 : exactTexts[size_t(i) * size_t(block->RowCount) + size_t(j)]));
        }
    if (leftOut > 0)
        platform.MessageBox(QStringLiteral("Вне матрицы оказалось и не вставлено чисел: %1.").arg(leftOut),
                            kPasteCaption, TMsgIcon::Information);
}

} // namespace

void TSheetCommands::CopyMatrixClick()
{
    const TMatrix* matrix = view_.ActiveMatrix();
    auto data = std::make_unique<QMimeData>();
    {
        TBusy busy(view_.Platform());
        QByteArray text;
        AppendClipboardText(matrix->Data, DecimalSeparator(), text);
        // The same bytes under both names: "text/plain" is what other programs
        // ask for, and the charset says how to read it.
        data->setData(kPlainText, text);
        data->setData(kUtf8Text, text);
        if (matrix->IsExact())
            data->setData(kFractionsMime, FractionRowsText(*matrix));
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void TSheetCommands::CopyLatexClick()
{
    const TMatrix* matrix = view_.ActiveMatrix();
    QByteArray latex;
    {
        TBusy busy(view_.Platform());
        // The numbers as the cells show them, at the chosen digits: what the
        // user sees is what the document gets.
        std::vector<std::vector<std::string>> rows(size_t(matrix->Data.RowCount));
        for (int row = 0; row < matrix->Data.RowCount; ++row) {
            rows[size_t(row)].reserve(size_t(matrix->Data.ColCount));
            for (int col = 0; col < matrix->Data.ColCount; ++col)
                rows[size_t(row)].push_back(ElementText(*matrix, col, row).toStdString());
        }
        latex = QByteArray::fromStdString(LatexMatrix(rows));
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(kPlainText, latex);
    data->setData(kUtf8Text, latex);
    data->setData(QString::fromLatin1(kTexMime), latex);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void TSheetCommands::PasteMatrixClick()
{
    // One Ctrl+V for both: the focused grid, found without failing when the
    // focus is elsewhere, decides.
    QWidget* focused = view_.focusWidget();
    TMatrixGrid* grid = focused ? GridOf(focused) : nullptr;
    if (grid && grid->Editing()) {
        PasteIntoCells(view_.Platform(), grid, doc_.Edit);
        return;
    }
    // No name, no position: the name is asked and the tile goes to the mouse.
    if (const auto rows = ClipboardFractions()) {
        TMatrix matrix = ExactMatrixOf(*rows);
        view_.AddMatrixTile(&matrix, QString(), false);
        return;
    }
    std::optional<TSimpMatrix> block = ReadClipboard(view_.Platform(), TNonFinite::Accept);
    if (!block)
        return;
    TMatrix matrix;
    matrix.Data = std::move(*block);
    view_.AddMatrixTile(&matrix, QString(), false);
}
