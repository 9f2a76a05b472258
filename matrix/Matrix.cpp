// The matrix object: storage, element access, copying and the pending-error protocol.
#include "Matrix.h"

#include <algorithm>
#include <new>

#include "Errors.h"
#include "ExactElements.h"
#include "MessageHandler.h"

namespace {

const char* const kGetOutOfRange = "Ошибка получения значения элемента: выход за границы массива";
const char* const kSetOutOfRange = "Ошибка установки значения элемента: выход за границы массива";
const char* const kIdentityNotSquare = "Единичной может быть только квадратная матрица!";
// The first letter is a Latin capital O.
const char* const kErrorCaption = "Oшибка!";

// Refuses sizes that cannot be stored before anything is allocated, so a
// huge request fails cleanly instead of exhausting the machine.
void CheckStorageSize(int32_t cols, int32_t rows)
{
    // Negative sizes are refused first. The per-dimension limits come next, and the byte estimate
    // last.
    if (cols < 0 || rows < 0)
        throw ERangeError();
    if (const std::string problem = SizeLimitMessage(cols, rows); !problem.empty())
        throw ESizeLimit(problem);
    // One vector header per column plus eight bytes per element. Both factors are at most 2^31, so
    // each product fits in int64_t without overflow.
    const int64_t bytes = int64_t(cols) * int64_t(sizeof(std::vector<double>)) +
                          int64_t(cols) * int64_t(rows) * int64_t(sizeof(double));
    if (bytes > kMaxMatrixBytes)
        throw EOutOfMemory();
}

} // namespace

// An empty text means both dimensions are within the limits. The message names rows before
// columns.
std::string SizeLimitMessage(int64_t cols, int64_t rows)
{
    if (cols <= kMaxColumns && rows <= kMaxRows)
        return {};
    return "Матрица из " + std::to_string(rows) + " строк и " + std::to_string(cols)
           + " столбцов слишком велика: в матрице может быть не больше " + std::to_string(kMaxRows) + " строк и "
           + std::to_string(kMaxColumns) + " столбцов.";
}

bool TMatrix::SameSize(const TMatrix& other) const
{
    return Data.ColCount == other.Data.ColCount && Data.RowCount == other.Data.RowCount;
}

bool TMatrix::IsSquare() const { return Data.ColCount == Data.RowCount; }

bool TMatrix::IsSingle() const { return Data.ColCount == 1 && Data.RowCount == 1; }

// The overlapping top-left block is kept and new cells are zero. For example, resizing 3 columns ×
// 2 rows to 2 × 4 keeps columns 1–2, rows 1–2, and rows 3–4 start at 0.0.
void TMatrix::SetSize(int32_t cols, int32_t rows)
{
    CheckStorageSize(cols, rows);
    // Build the new storage aside, so a failed allocation leaves the matrix as it was.
    std::vector<std::vector<double>> items;
    std::shared_ptr<TRationals> exact;
    // The rationals are resized before the doubles. If that throws, Data has not been touched yet.
    if (IsExact())
        exact = ResizedRationals(*Data.Exact, cols, rows);
    try {
        items.resize(size_t(cols));
        const int32_t keptCols = std::min(cols, Data.ColCount);
        const int32_t keptRows = std::min(rows, Data.RowCount);
        for (int32_t c = 0; c < cols; ++c) {
            auto& column = items[size_t(c)];
            column.resize(size_t(rows), 0.0);
            if (c < keptCols) {
                const auto& old = Data.Items[size_t(c)];
                std::copy(old.begin(), old.begin() + keptRows, column.begin());
            }
        }
    } catch (const std::bad_alloc&) {
        // `items` is local, so a failed allocation leaves the current size and elements in place.
        throw EOutOfMemory();
    }
    Data.Items = std::move(items);
    Data.ColCount = cols;
    Data.RowCount = rows;
    if (exact)
        Data.Exact = std::move(exact);
}

double TMatrix::GetElement(int32_t i, int32_t j)
{
    // i is the column and j the row, both counted from 1. An index past the end records the
    // message and shows it at once, then returns 0.0 instead of throwing.
    if (j > Data.RowCount || i > Data.ColCount) {
        ErrorText = kGetOutOfRange;
        ShowError();
        return 0.0;
    }
    // Zero or negative indices throw rather than showing a message.
    if (i < 1 || j < 1)
        throw ERangeError();
    return Data.Items[size_t(i - 1)][size_t(j - 1)];
}

void TMatrix::SetElement(int32_t i, int32_t j, double value)
{
    if (j > Data.RowCount || i > Data.ColCount) {
        ErrorText = kSetOutOfRange;
        ShowError();
        return;
    }
    if (i < 1 || j < 1)
        throw ERangeError();
    Data.Items[size_t(i - 1)][size_t(j - 1)] = value;
    // Keeps the exact copy of this element in step with the double just stored.
    if (IsExact())
        FollowElement(Data, i - 1, j - 1, value);
}

void TMatrix::Fill(double value)
{
    for (auto& column : Data.Items)
        std::fill(column.begin(), column.end(), value);
    if (IsExact())
        FollowFill(Data, value);
}

void TMatrix::Init(int32_t cols, int32_t rows, int32_t value)
{
    // SetSize keeps the old overlap, and Fill then overwrites every element, so the result is
    // uniform.
    SetSize(cols, rows);
    Fill(double(value));
}

void TMatrix::MakeIdentity()
{
    if (!IsSquare()) {
        ErrorText = kIdentityNotSquare;
        // Only recorded, not shown: the caller sees it through HasError or ShowError. The matrix
        // is left unchanged.
        return;
    }
    Fill(0.0);
    for (int32_t k = 0; k < Data.ColCount; ++k) {
        // Fill has already zeroed the exact copy, so only the diagonal needs following.
        Data.Items[size_t(k)][size_t(k)] = 1.0;
        if (IsExact())
            FollowElement(Data, k, k, 1.0);
    }
}

TSimpMatrix TMatrix::GetSimp() const
{
    try {
        // The copy includes the Exact pointer, so the returned record shares the rationals rather
        // than duplicating them.
        return Data;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

void TMatrix::AssignSimp(const TSimpMatrix& source, bool keepNameComment, bool keepPosition)
{
    // Copy the elements first: if that fails, nothing else has changed.
    std::vector<std::vector<double>> items;
    try {
        items = source.Items;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    // Reached only after the element copy succeeded, so the sizes never disagree with Items.
    Data.ColCount = source.ColCount;
    Data.RowCount = source.RowCount;
    // Shared, not copied: whichever writes first takes its own rationals.
    Data.Exact = source.Exact;
    if (!keepPosition) {
        Data.Left = source.Left;
        Data.Top = source.Top;
    }
    if (!keepNameComment) {
        Data.Name = source.Name;
        Data.Comment = source.Comment;
    }
    Data.Items = std::move(items);
}

void TMatrix::Assign(const TMatrix& source, bool keepNameComment, bool keepPosition)
{
    AssignSimp(source.Data, keepNameComment, keepPosition);
}

bool TMatrix::HasError(bool clear)
{
    const bool pending = !ErrorText.empty();
    // Returns whether a message was pending before any clearing happens.
    if (clear)
        ErrorText.clear();
    return pending;
}

bool TMatrix::ShowError()
{
    if (!HasError(false))
        return false;
    ShowEngineMessage(ErrorText, kErrorCaption);
    // Clearing after display means a later ShowError does not repeat the same message.
    HasError(true);
    return true;
}

// When inPlace is set, the result's elements, sizes, rationals and position replace this matrix's,
// while the name and comment are kept. The caller then gets nullptr instead of a new matrix.
std::unique_ptr<TMatrix> TMatrix::Deliver(std::unique_ptr<TMatrix> result, bool inPlace)
{
    if (!inPlace)
        return result;
    Assign(*result, true, false);
    return nullptr;
}
