// Rows, columns, comparison, scaling, transposition, product, sum, difference.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "Checked.h"
#include "Errors.h"
#include "ExactElements.h"
#include "Matrix.h"
#include "ProductKernel.h"

namespace {

const char* const kNotAVector = "В матрицу можно добавлять только вектор - столбец или строку";
const char* const kProductSizes = "Перемножать можно только матрицы размеров MxN на NxK!";
const char* const kSumSizes = " Складывать можно только матрицы одинакового размера!";

// A result element beyond the range of double abandons the command before
// the operand is touched.
void CheckInRange(const TMatrix& result)
{
    for (const auto& column : result.Data.Items)
        for (double value : column)
            CheckedFinite(value);
}

std::unique_ptr<TMatrix> FreshMatrix(int32_t cols, int32_t rows)
{
    auto result = std::make_unique<TMatrix>();
    result->Init(cols, rows, 0);
    return result;
}

// An element of a plain record, read with the range check of an array.
double VectorElement(const TSimpMatrix& v, int32_t i, int32_t j)
{
    if (i < 1 || j < 1 || i > int32_t(v.Items.size()) || j > int32_t(v.Items[size_t(i - 1)].size()))
        throw ERangeError();
    return v.Items[size_t(i - 1)][size_t(j - 1)];
}

// An exact result, or the plain path's error for a value beyond the range of double.
std::unique_ptr<TMatrix> InRange(TExactStatus status, std::unique_ptr<TMatrix> result)
{
    if (status != TExactStatus::Ok)
        throw EOverflow();
    return result;
}

// The columns' storage, as the product kernel takes a matrix.
template <class Columns>
auto ColumnPointers(Columns& items)
{
    std::vector<decltype(items[0].data())> pointers(items.size());
    std::transform(items.begin(), items.end(), pointers.begin(), [](auto& column) { return column.data(); });
    return pointers;
}

template <class Op>
std::unique_ptr<TMatrix> ElementWise(const TMatrix& a, const TMatrix& b, Op op)
{
    auto result = FreshMatrix(a.Data.ColCount, a.Data.RowCount);
    for (size_t c = 0; c < a.Data.Items.size(); ++c) {
        const auto& x = a.Data.Items[c];
        const auto& y = b.Data.Items[c];
        auto& z = result->Data.Items[c];
        for (size_t r = 0; r < x.size(); ++r)
            z[r] = op(x[r], y[r]);
    }
    CheckInRange(*result);
    return result;
}

} // namespace

std::unique_ptr<TMatrix> TMatrix::GetRow(int32_t k)
{
    auto result = FreshMatrix(Data.ColCount, 1);
    for (int32_t i = 1; i <= Data.ColCount; ++i)
        result->SetElement(i, 1, GetElement(i, k));
    if (IsExact() && k >= 1 && k <= Data.RowCount)
        result->Data.Exact = RowRationals(*Data.Exact, k - 1);
    return result;
}

std::unique_ptr<TMatrix> TMatrix::GetColumn(int32_t k)
{
    auto result = FreshMatrix(1, Data.RowCount);
    for (int32_t j = 1; j <= Data.RowCount; ++j)
        result->SetElement(1, j, GetElement(k, j));
    if (IsExact() && k >= 1 && k <= Data.ColCount)
        result->Data.Exact = ColumnRationals(*Data.Exact, k - 1);
    return result;
}

TSimpMatrix TMatrix::ReplaceLine(const TSimpMatrix& vector, int32_t k, bool inPlace)
{
    TMatrix work;
    work.AssignSimp(GetSimp(), false, false);
    if (vector.ColCount == 1) {
        for (int32_t j = 1; j <= work.Data.RowCount; ++j)
            work.SetElement(k, j, VectorElement(vector, 1, j));
    } else if (vector.RowCount == 1) {
        for (int32_t i = 1; i <= work.Data.ColCount; ++i)
            work.SetElement(i, k, VectorElement(vector, i, 1));
    } else {
        ErrorText = kNotAVector;
        return TSimpMatrix();
    }
    // An exact line in an exact matrix goes in exactly; otherwise the
    // elements took the simplest rationals of the doubles (SetElement).
    if (work.IsExact() && vector.Exact && k >= 1
        && (vector.ColCount == 1 ? k <= work.Data.ColCount : k <= work.Data.RowCount))
        CopyLineRationals(work.Data, vector, k - 1);
    if (inPlace)
        Assign(work, true, false);
    return work.Data;
}

void TMatrix::SwapRows(int32_t a, int32_t b)
{
    if (IsExact() && a >= 1 && b >= 1 && a <= Data.RowCount && b <= Data.RowCount) {
        SwapExactRows(Data, a - 1, b - 1);
        return;
    }
    const auto ra = GetRow(a);
    const auto rb = GetRow(b);
    if (Data.ColCount == 1) {
        // A one-element row would count as a column vector in ReplaceLine.
        SetElement(1, a, rb->Data.Items[0][0]);
        SetElement(1, b, ra->Data.Items[0][0]);
        return;
    }
    ReplaceLine(rb->Data, a, true);
    ReplaceLine(ra->Data, b, true);
}

void TMatrix::SwapColumns(int32_t a, int32_t b)
{
    if (IsExact() && a >= 1 && b >= 1 && a <= Data.ColCount && b <= Data.ColCount) {
        SwapExactColumns(Data, a - 1, b - 1);
        return;
    }
    const auto ca = GetColumn(a);
    const auto cb = GetColumn(b);
    ReplaceLine(cb->Data, a, true);
    ReplaceLine(ca->Data, b, true);
}

bool TMatrix::IsEqual(const TMatrix& other) const
{
    if (!SameSize(other))
        return false;
    bool equal = true;
    for (size_t c = 0; c < Data.Items.size(); ++c)
        for (size_t r = 0; r < Data.Items[c].size(); ++r)
            equal = (Data.Items[c][r] == other.Data.Items[c][r]) && equal;
    return equal;
}

std::unique_ptr<TMatrix> TMatrix::MulNumber(bool inPlace, double x)
{
    // An exact matrix takes the factor as typed: the simplest rational that
    // rounds to x (0.1 is 1/10, not the double's binary value). A factor that
    // is not finite has no rational and takes the plain path.
    if (IsExact() && std::isfinite(x)) {
        std::unique_ptr<TMatrix> result;
        const TExactStatus status = RationalScaled(Data, x, result);
        return Deliver(InRange(status, std::move(result)), inPlace);
    }
    auto result = FreshMatrix(Data.ColCount, Data.RowCount);
    for (size_t c = 0; c < Data.Items.size(); ++c) {
        const auto& source = Data.Items[c];
        auto& target = result->Data.Items[c];
        for (size_t r = 0; r < source.size(); ++r)
            target[r] = source[r] * x;
    }
    CheckInRange(*result);
    return Deliver(std::move(result), inPlace);
}

std::unique_ptr<TMatrix> TMatrix::Transpose(bool inPlace)
{
    if (IsExact())
        return Deliver(RationalTranspose(Data), inPlace);
    auto result = FreshMatrix(Data.RowCount, Data.ColCount);
    // Blocks keep both the reads and the writes within the cache.
    constexpr size_t kBlock = 32;
    const size_t cols = size_t(Data.ColCount);
    const size_t rows = size_t(Data.RowCount);
    for (size_t c0 = 0; c0 < cols; c0 += kBlock)
        for (size_t r0 = 0; r0 < rows; r0 += kBlock)
            for (size_t c = c0; c < std::min(cols, c0 + kBlock); ++c)
                for (size_t r = r0; r < std::min(rows, r0 + kBlock); ++r)
                    result->Data.Items[r][c] = Data.Items[c][r];
    return Deliver(std::move(result), inPlace);
}

std::unique_ptr<TMatrix> TMatrix::Product(const TMatrix& right, bool inPlace)
{
    if (Data.ColCount != right.Data.RowCount) {
        ErrorText = kProductSizes;
        return nullptr;
    }
    if (IsExact() && right.IsExact()) {
        std::unique_ptr<TMatrix> result;
        const TExactStatus status = RationalProduct(Data, right.Data, result);
        return Deliver(InRange(status, std::move(result)), inPlace);
    }
    auto result = FreshMatrix(right.Data.ColCount, Data.RowCount);
    // Each element sums its terms in ascending k from +0.0, one multiply and
    // one add per term, as the plain triple loop does (ProductKernel.h).
    try {
        const auto left = ColumnPointers(Data.Items);
        const auto factors = ColumnPointers(right.Data.Items);
        const auto target = ColumnPointers(result->Data.Items);
        MultiplyColumns(left.data(), factors.data(), target.data(), size_t(Data.RowCount), size_t(Data.ColCount),
                        size_t(right.Data.ColCount));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    CheckInRange(*result);
    return Deliver(std::move(result), inPlace);
}

std::unique_ptr<TMatrix> TMatrix::Sum(const TMatrix& other, bool inPlace)
{
    if (!SameSize(other)) {
        ErrorText = kSumSizes;
        return nullptr;
    }
    if (IsExact() && other.IsExact()) {
        std::unique_ptr<TMatrix> result;
        const TExactStatus status = RationalSum(Data, other.Data, false, result);
        return Deliver(InRange(status, std::move(result)), inPlace);
    }
    return Deliver(ElementWise(*this, other, [](double x, double y) { return x + y; }), inPlace);
}

std::unique_ptr<TMatrix> TMatrix::Difference(const TMatrix& subtrahend, bool inPlace)
{
    if (!SameSize(subtrahend)) {
        ErrorText = kSumSizes;
        return nullptr;
    }
    if (IsExact() && subtrahend.IsExact()) {
        std::unique_ptr<TMatrix> result;
        const TExactStatus status = RationalSum(Data, subtrahend.Data, true, result);
        return Deliver(InRange(status, std::move(result)), inPlace);
    }
    return Deliver(ElementWise(*this, subtrahend, [](double x, double y) { return x - y; }), inPlace);
}
