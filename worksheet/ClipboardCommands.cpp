// The clipboard commands: a tile's matrix out as text (and as a table of
// values for spreadsheets), and a matrix in as a new tile or into the cells
// of the grid being edited. The text is written by ClipboardText, the one
// place for its format, and read by the one reader of matrix text.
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
#include "MatrixReadings.h"
#include "MatrixWriting.h"
#include "NumberFormat.h"
#include "Platform.h"
#include "StepTexts.h"
#include "StepWindow.h"

namespace {

const QString kPasteCaption = QStringLiteral("Вставка");
const QString kPlainText = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");
// A spreadsheet's HTML gives each cell's value in this attribute.
const QByteArray kSpreadsheetValue = QByteArrayLiteral("sdval");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
// Our own copy of an exact matrix: rows of fractions ("13/9\t-1/3"), one per
// line, as the plain text has its decimals. Our paste prefers it to the
// decimals of the plain text and the values of the HTML.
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

std::string_view View(const QByteArray& bytes) { return std::string_view(bytes.constData(), size_t(bytes.size())); }

// What the clipboard holds, read by the one reader: our own fractions first
// (they are exact), then a spreadsheet's values (its HTML carries each
// cell's value, not the digits it shows), then the text.
TMatrixReading ReadClipboard(TNonFinite nonFinite)
{
    const char separator = DecimalSeparator();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasFormat(kFractionsMime))
        return ReadMatrixText(View(data->data(kFractionsMime)), separator, nonFinite);
    if (data && data->hasHtml()) {
        const QByteArray html = data->html().toUtf8();
        if (html.contains(kSpreadsheetValue)) {
            TMatrixReading reading = ReadSpreadsheetHtml(View(html), separator, nonFinite);
            if (reading.Kind != TReadingKind::Refusal)
                return reading;
        }
    }
    const QByteArray text = ClipboardUtf8();
    TMatrixReading reading = ReadMatrixText(View(text), separator, nonFinite);
    // An empty clipboard is said in the clipboard's own words.
    if (reading.Kind == TReadingKind::Refusal && text.trimmed().isEmpty())
        reading.Refusal = ReadClipboardText(View(text), separator, nonFinite).Error;
    return reading;
}

// The clipboard's matrix as the user takes it (MatrixReadings.h); none when
// the user cancels or the text is refused, its box shown.
std::optional<TMatrix> ClipboardMatrix(TPlatform& platform, TNonFinite nonFinite)
{
    TMatrixReading reading = [&] {
        TBusy busy(platform);
        return ReadClipboard(nonFinite);
    }();
    return AcceptedMatrix(platform, std::move(reading), kPasteCaption);
}

// The block goes into the edited cells from the grid's current cell on (the
// first cell when there is none), as typed texts: "Cохранить" reads them as
// it reads what the user types, and each one reads back to the number pasted.
// Grid cells hold no infinity, so a block with one is refused whole.
void PasteIntoCells(TPlatform& platform, TMatrixGrid* grid, TEditSession& edit)
{
    const std::optional<TMatrix> block = ClipboardMatrix(platform, TNonFinite::Refuse);
    if (!block)
        return;
    // Fractions go in as they are written; "Cохранить" reads them exactly.
    const std::vector<std::string> exactTexts = block->IsExact() ? block->ExactTexts() : std::vector<std::string>();
    const QModelIndex current = grid->currentIndex();
    const int64_t firstCol = current.isValid() ? current.column() : 0;
    const int64_t firstRow = current.isValid() ? current.row() : 0;
    const char separator = DecimalSeparator();
    int64_t leftOut = 0;
    for (int32_t i = 0; i < block->Data.ColCount; ++i)
        for (int32_t j = 0; j < block->Data.RowCount; ++j) {
            const int64_t col = firstCol + i;
            const int64_t row = firstRow + j;
            if (col >= grid->ColCount() || row >= grid->RowCount()) {
                ++leftOut;
                continue;
            }
            const double value = block->Data.Items[size_t(i)][size_t(j)];
            edit.Type(int(col), int(row),
                      QString::fromStdString(exactTexts.empty()
                                                 ? ClipboardNumber(value, separator)
                                                 : exactTexts[size_t(i) * size_t(block->Data.RowCount) + size_t(j)]));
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
        // Spreadsheets paste a table of values as numbers at once, with no
        // import dialog and no digit lost.
        data->setData(kHtml, QByteArray::fromStdString(MatrixHtml(*matrix, DecimalSeparator())));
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
    // No name, no position: the name is asked and the tile goes to free
    // room at the mouse; the keyboard goes to it.
    std::optional<TMatrix> matrix = ClipboardMatrix(view_.Platform(), TNonFinite::Accept);
    if (!matrix)
        return;
    const int tiles = doc_.Sheet.TileCount();
    view_.AddMatrixTile(&*matrix, QString(), false);
    view_.FocusMadeTile(tiles);
}
