#include "TileEdits.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "ComputePaths.h"
#include "Errors.h"
#include "Matrix.h"
#include "MatrixFileKinds.h"
#include "MatrixReadings.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "Platform.h"
#include "Recording.h"
#include "TileFactory.h"
#include "Texts.h"
#include "UndoSteps.h"
#include "UndoHistory.h"
#include "Worksheet.h"

namespace {

const QString kDefaultCommentWord = QStringLiteral("Матрица ");

// A count answer: a decimal integer, below 1 taken as 1.
int32_t AskCount(TPlatform& platform, const QString& prompt, int current)
{
    const int32_t count = ReadWhole(platform.InputBox(QStringLiteral("Размер матрицы"), prompt, QString::number(current)));
    return std::max(count, 1);
}

// The tile's elements and sizes become `data`, as one step (inside an edit,
// a part of its step).
void PutItems(TSheetContext& context, int index, const QString& step, TSimpMatrix data)
{
    RecordedTileChange(context, index, step, [&] {
        context.Sheet.Change<TTileRecord>(index, TPart::Items, [&](TTileRecord& tile) {
            TSimpMatrix& now = tile.Matrix.Data;
            now.Items = std::move(data.Items);
            now.ColCount = data.ColCount;
            now.RowCount = data.RowCount;
            now.Exact = std::move(data.Exact);
        });
    });
}

// A tile's new elements, computed from a copy of its matrix as long work
// (an engine error there is shown and changes nothing), then put in as one
// step.
void ChangeItems(TSheetContext& context, int index, const QString& step, std::function<void(TMatrix&)> change)
{
    auto computed = Computed(context.Platform, step, context.Sheet.Tile(index).Matrix, [change](TMatrix& m) {
        change(m);
        return std::move(m.Data);
    });
    if (computed)
        PutItems(context, index, step, std::move(*computed));
}

} // namespace

QString BadCellMessage(const TBadCell& cell)
{
    return QStringLiteral("Строка %1, столбец %2: «%3» — не число.").arg(cell.Row + 1).arg(cell.Col + 1).arg(cell.Text);
}

namespace {

struct TTypedValue {
    int32_t Col;
    int32_t Row;
    double Value;
    std::optional<TFraction> Exact;   // in an exact matrix, the value typed
};

// The typed texts within the matrix as numbers, column after column; or the
// first that is not a number. A matrix that is exact, or that gets a typed
// fraction, takes every typed text exactly as written.
std::variant<std::vector<TTypedValue>, TBadCell> ReadTypedNumbers(const TMatrix& matrix, const TTypedCells& typed)
{
    // The keys sort column after column.
    QList<qint64> cells = typed.keys();
    std::sort(cells.begin(), cells.end());
    bool fractionTyped = false;
    for (const qint64 cell : cells)
        fractionTyped = fractionTyped || IsFractionText(typed.value(cell).toStdString());
    // A tile holding an infinity or NaN cannot become exact: a fraction typed
    // there is taken as its nearest number.
    const auto finite = [&matrix] {
        for (const auto& column : matrix.Data.Items)
            for (const double value : column)
                if (!std::isfinite(value))
                    return false;
        return true;
    };
    const bool exact = matrix.IsExact() || (fractionTyped && finite());
    std::vector<TTypedValue> values;
    values.reserve(size_t(cells.size()));
    for (const qint64 cell : cells) {
        const int32_t col = int32_t(cell >> 32);
        const int32_t row = int32_t(cell & 0xFFFFFFFF);
        if (col >= matrix.Data.ColCount || row >= matrix.Data.RowCount)
            continue;
        const QString text = typed.value(cell);
        try {
            if (exact || fractionTyped) {
                const TFraction value = ReadFraction(text);
                const double number = FractionToDouble(value);
                // Beyond the range of double is no number here, as it is not
                // for a plain cell.
                if (!std::isfinite(number))
                    return TBadCell{col, row, text};
                values.push_back({col, row, number, exact ? std::optional<TFraction>(value) : std::nullopt});
            } else {
                values.push_back({col, row, ReadNumber(text), std::nullopt});
            }
        } catch (const EConvertError&) {
            return TBadCell{col, row, text};
        }
    }
    return values;
}

void Put(TMatrix& matrix, const std::vector<TTypedValue>& values)
{
    for (const TTypedValue& cell : values) {
        if (cell.Exact)
            matrix.SetExactElement(cell.Col, cell.Row, *cell.Exact);
        else
            matrix.Data.Items[size_t(cell.Col)][size_t(cell.Row)] = cell.Value;
    }
}

} // namespace

std::optional<TBadCell> ReadTypedCells(TMatrix& matrix, const TTypedCells& typed)
{
    auto read = ReadTypedNumbers(matrix, typed);
    if (const auto* bad = std::get_if<TBadCell>(&read))
        return *bad;
    Put(matrix, std::get<std::vector<TTypedValue>>(read));
    return std::nullopt;
}

std::optional<TBadCell> ApplyTypedCells(TSheetContext& context, int index, const TTypedCells& typed)
{
    // A bad cell leaves the record untouched and unannounced.
    auto read = ReadTypedNumbers(context.Sheet.Tile(index).Matrix, typed);
    if (const auto* bad = std::get_if<TBadCell>(&read))
        return *bad;
    const auto& values = std::get<std::vector<TTypedValue>>(read);
    if (!values.empty())
        context.Sheet.Change<TTileRecord>(index, TPart::Items, [&](TTileRecord& tile) { Put(tile.Matrix, values); });
    return std::nullopt;
}

void ResizeTile(TSheetContext& context, int index)
{
    const TMatrix& matrix = context.Sheet.MatrixOf(index);
    const int32_t cols = AskCount(context.Platform, QStringLiteral("Введите количество столбцов"), matrix.Data.ColCount);
    if (int64_t(cols) * int64_t(sizeof(double)) > kMaxMatrixBytes)
        throw EOutOfMemory();
    const int32_t rows = AskCount(context.Platform, QStringLiteral("Введите количество строк"), matrix.Data.RowCount);
    if (int64_t(cols) * int64_t(rows) * int64_t(sizeof(double)) > kMaxMatrixBytes)
        throw EOutOfMemory();
    if (cols == matrix.Data.ColCount && rows == matrix.Data.RowCount)
        return;
    context.Sheet.Change<TTileRecord>(index, TPart::Items, [&](TTileRecord& tile) { tile.Matrix.SetSize(cols, rows); });
}

void FillTile(TSheetContext& context, int index, const QString& step)
{
    const QString text =
        context.Platform.InputBox(QStringLiteral("Заполнение матрицы"), QStringLiteral("Элемент"), QStringLiteral("0"));
    // An exact tile is filled with the value as typed, a fraction or a decimal.
    if (context.Sheet.Tile(index).Matrix.IsExact()) {
        const TFraction value = ReadFraction(text);
        if (!std::isfinite(FractionToDouble(value)))
            throw EConvertError::NotAFloat(text.toStdString());
        ChangeItems(context, index, step, [value](TMatrix& matrix) {
            for (int32_t c = 0; c < matrix.Data.ColCount; ++c)
                for (int32_t r = 0; r < matrix.Data.RowCount; ++r)
                    matrix.SetExactElement(c, r, value);
        });
        return;
    }
    const double value = ReadNumber(text);
    ChangeItems(context, index, step, [value](TMatrix& matrix) { matrix.Fill(value); });
}

void MakeIdentityTile(TSheetContext& context, int index, const QString& step)
{
    ChangeItems(context, index, step, [](TMatrix& matrix) { matrix.MakeIdentity(); });
}

void ToggleExactTile(TSheetContext& context, int index, const QString& step)
{
    const bool exact = context.Sheet.Tile(index).Matrix.IsExact();
    ChangeItems(context, index, step, [exact](TMatrix& matrix) { exact ? matrix.MakePlain() : matrix.MakeExact(); });
}

void MakeZeroTile(TSheetContext& context, int index, const QString& step)
{
    ChangeItems(context, index, step, [](TMatrix& matrix) { matrix.Fill(0.0); });
}

void LoadTileFromText(TSheetContext& context, int index, const QString& step)
{
    const std::optional<QString> path = context.Platform.OpenFileName(MatrixFileFilter());
    if (!path) {
        // Shown again all the same: what was typed and not saved is gone.
        context.Sheet.Touched(index, TPart::Items);
        return;
    }
    // A text file goes through the import first, into a copy of the tile's
    // own matrix (an exact tile reads exactly), and whatever it reads
    // stands. What it refuses, and every other kind of file, the one reader
    // reads.
    struct TLoad {
        std::shared_ptr<TMatrix> Imported;   // a text file: the import's result, its message on it
        std::optional<TMatrixReading> Reading;
    };
    const QString caption = ReadingCaption(*path);
    const bool textFile = path->endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
    auto read = Computed(
        context.Platform, caption, context.Sheet.Tile(index).Matrix,
        [file = path->toStdString(), separator = DecimalSeparator(), textFile](TMatrix& m) {
            TLoad load;
            if (textFile) {
                m.LoadFromText(file);
                const bool imported = m.ErrorText.empty();
                load.Imported = std::make_shared<TMatrix>(std::move(m));
                if (imported)
                    return load;
                // A file the import could not open or read: its own message says why.
                try {
                    load.Reading = ReadMatrixFile(file, separator);
                } catch (const ERunError&) {
                }
                return load;
            }
            load.Reading = ReadMatrixFile(file, separator);
            return load;
        },
        false);
    if (!read)
        return;
    TLoad& load = *read;
    if (load.Reading && load.Reading->Kind != TReadingKind::Refusal) {
        std::optional<TMatrix> chosen = AcceptedMatrix(context.Platform, std::move(*load.Reading), caption);
        if (!chosen) {
            context.Sheet.Touched(index, TPart::Items);
            return;
        }
        context.Sheet.CheckEmptyBudget(*chosen, index);
        PutItems(context, index, step, std::move(chosen->Data));
        return;
    }
    if (!load.Imported) {
        // Refused, with its box; the tile stays as it was.
        AcceptedMatrix(context.Platform, std::move(*load.Reading), caption);
        context.Sheet.Touched(index, TPart::Items);
        return;
    }
    // The import zeroes the matrix when the text is no matrix, and says so:
    // its elements come in, then the reader's refusal, which names the row
    // and column, or the import's own message.
    TMatrix& imported = *load.Imported;
    // An empty result must fit the worksheet's budget of empty matrices.
    context.Sheet.CheckEmptyBudget(imported, index);
    const std::string error = imported.ErrorText;
    PutItems(context, index, step, std::move(imported.Data));
    if (load.Reading) {
        AcceptedMatrix(context.Platform, std::move(*load.Reading), caption);
    } else if (!error.empty()) {
        TMatrix& matrix = context.Sheet.MatrixOf(index);
        matrix.ErrorText = error;
        matrix.ShowError();
    }
}

void CommentTile(TSheetContext& context, int index, const QString& step)
{
    RecordedTileChange(context, index, step, [&] {
        const QString comment =
            context.Platform.InputBox(QStringLiteral("Новый комментарий"), QStringLiteral("Введите новый комментарий"),
                                      context.Sheet.Tile(index).Comment);
        context.Sheet.Change<TTileRecord>(index, TPart::Texts, [&](TTileRecord& tile) { tile.Comment = comment; });
        // The same comment again still counts as a change.
        context.History.MarkTouched();
    });
}

void RenameTile(TSheetContext& context, int index, const QString& step)
{
    RecordedTileChange(context, index, step, [&] {
        const QString name = AskTileName(context, QStringLiteral("Переименование"),
                                         QStringLiteral("Введите новое название"), context.Sheet.Tile(index).Name,
                                         index);
        context.Sheet.Change<TTileRecord>(index, TPart::Texts, [&](TTileRecord& tile) {
            tile.Name = name;
            // A comment that speaks of "Матрица " (as the file holds it)
            // follows the new name.
            if (QString::fromStdString(Limited(tile.Comment)).contains(kDefaultCommentWord))
                tile.Comment = (kDefaultCommentWord + u'"' + name + u'"').left(kTextLimit);
        });
        // The same name again still counts as a change.
        context.History.MarkTouched();
    });
}

void DeleteTile(TSheetContext& context, int index, const QString& step)
{
    std::vector<TItemSlot> removed;
    removed.push_back(TakeItem(context.Sheet, TItemKind::Tile, index));
    RecordRemoved(context, std::move(removed), step);
}
