// Determinant, minors, cofactors and the inverse.
#include <algorithm>
#include <cmath>

#include "Checked.h"
#include "DeterminantMessages.h"
#include "Errors.h"
#include "ExactArithmetic.h"
#include "ExactElements.h"
#include "ExpansionTable.h"
#include "FromColumns.h"
#include "LuDecomposition.h"
#include "Matrix.h"

namespace {

// Determinant of a square n x n block by the cofactor expansion along column 0.
double ExpansionDeterminant(const TColumns& items, int32_t n)
{
    if (n == 0)
        return 1.0;
    if (n == 1)
        return items[0][0];
    std::vector<const double*> columns;
    for (int32_t c = 0; c < n; ++c)
        columns.push_back(items[size_t(c)].data());
    const TExpansionTable table(columns, n);
    return table.At((uint32_t(1) << n) - 1);
}

// Whether the stored doubles have exact determinant 0. Rounding can leave a
// small nonzero determinant, or a finite inverse, for a matrix that is
// exactly singular; its "inverse" would then be noise of 1e16. Elements that
// are not finite have no exact value and are left to the floating path.
bool ExactlyZeroDeterminant(const TColumns& items)
{
    bool singular = false;
    return ExactSingularityOf(items, singular) == TExactStatus::Ok && singular;
}

// Up to this order the exact test costs a fraction of a millisecond beside
// the inverse, and always runs; above it, only for a matrix that looks singular.
constexpr int32_t kAlwaysExactSingularityLimit = 40;

// Whether an LU inverse suggests a singular matrix: the reciprocal condition
// number 1 / (|A|_1 |A^-1|_1) of the computed inverse near the rounding level.
// A matrix that is exactly singular gives a computed inverse of about
// 1 / (n eps |A|), far below this threshold; one that is merely ill-conditioned
// is then settled by the exact test.
bool LooksSingular(const TColumns& a, const TColumns& inverse)
{
    if (int32_t(a.size()) <= kAlwaysExactSingularityLimit)
        return true;
    const auto norm1 = [](const TColumns& m) {
        double largest = 0.0;
        for (const auto& column : m) {
            double sum = 0.0;
            for (double v : column)
                sum += std::fabs(v);
            largest = std::max(largest, sum);
        }
        return largest;
    };
    return 1.0 / (norm1(a) * norm1(inverse)) < 1e-10;
}

double DeterminantOf(const TColumns& items, int32_t n)
{
    return n <= kExpansionDeterminantLimit ? ExpansionDeterminant(items, n) : LuDeterminant(items);
}

TColumns MinorItems(const TColumns& items, int32_t n, int32_t column, int32_t row)
{
    TColumns minor;
    minor.reserve(size_t(n - 1));
    for (int32_t c = 0; c < n; ++c) {
        if (c == column)
            continue;
        std::vector<double> kept;
        kept.reserve(size_t(n - 1));
        for (int32_t r = 0; r < n; ++r)
            if (r != row)
                kept.push_back(items[size_t(c)][size_t(r)]);
        minor.push_back(std::move(kept));
    }
    return minor;
}

// The matrix of cofactors, element (i, j) in result[i][j].
TColumns ExpansionCofactors(const TColumns& items, int32_t n)
{
    TColumns result(size_t(n), std::vector<double>(size_t(n), 0.0));
    if (n == 1) {
        result[0][0] = 1.0; // the minor of a 1 x 1 matrix is 0 x 0, determinant 1
        return result;
    }
    const uint32_t all = (uint32_t(1) << n) - 1;
    for (int32_t i = 0; i < n; ++i) {
        // One table per left-out column serves the minors of every row.
        std::vector<const double*> columns;
        for (int32_t c = 0; c < n; ++c)
            if (c != i)
                columns.push_back(items[size_t(c)].data());
        const TExpansionTable table(columns, n);
        for (int32_t j = 0; j < n; ++j) {
            const double sign = TMatrix::SignPower(-1, (i + 1) + (j + 1));
            result[size_t(i)][size_t(j)] = CheckedFinite(sign * table.At(all ^ (uint32_t(1) << j)));
        }
    }
    return result;
}

// Cofactors of a large matrix: det(A) * inverse transposed when A is regular
// (one decomposition), otherwise the LU determinant of each minor.
TColumns LuCofactors(const TColumns& items, int32_t n)
{
    TColumns result(size_t(n), std::vector<double>(size_t(n), 0.0));
    TColumns inverse;
    const double det = LuDeterminant(items);
    if (det != 0.0 && LuInverse(items, inverse)) {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                result[size_t(i)][size_t(j)] = CheckedFinite(det * inverse[size_t(j)][size_t(i)]);
        return result;
    }
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const double sign = TMatrix::SignPower(-1, (i + 1) + (j + 1));
            result[size_t(i)][size_t(j)] = CheckedFinite(sign * LuDeterminant(MinorItems(items, n, i, j)));
        }
    return result;
}

} // namespace

TSimpMatrix TMatrix::Minor(int32_t k, int32_t l, bool inPlace)
{
    // A line outside the matrix would leave one column or row too many to copy.
    if (k < 1 || k > Data.ColCount || l < 1 || l > Data.RowCount)
        throw ERangeError();
    TMatrix result;
    result.Init(CheckedSub(Data.ColCount, 1), CheckedSub(Data.RowCount, 1), 0);
    int32_t target = 0;
    for (int32_t c = 1; c <= Data.ColCount; ++c) {
        if (c == k)
            continue;
        int32_t row = 0;
        for (int32_t r = 1; r <= Data.RowCount; ++r) {
            if (r == l)
                continue;
            result.Data.Items[size_t(target)][size_t(row)] = Data.Items[size_t(c - 1)][size_t(r - 1)];
            ++row;
        }
        ++target;
    }
    if (IsExact())
        result.Data.Exact = MinorRationals(*Data.Exact, k - 1, l - 1);
    if (inPlace)
        Assign(result, true, false);
    return result.Data;
}

int32_t TMatrix::SignPower(int32_t base, int32_t exponent)
{
    int32_t result = 1;
    for (int32_t k = 1; k <= exponent; ++k)
        result = CheckedMul(result, base);
    return result;
}

double TMatrix::Determinant()
{
    if (!IsSquare()) {
        ErrorText = kDeterminantNotSquare;
        return 0.0;
    }
    if (IsExact())
        return CheckedFinite(RationalDeterminant(Data).Value);
    return CheckedFinite(DeterminantOf(Data.Items, Data.ColCount));
}

double TMatrix::Cofactor(int32_t i, int32_t j)
{
    if (!IsSquare()) {
        ErrorText = kCofactorNotSquare;
        return 0.0;
    }
    if (IsExact())
        return CheckedFinite(RationalCofactor(Data, i, j).Value);
    TMatrix minor;
    minor.AssignSimp(Minor(i, j, false), false, false);
    const double sign = SignPower(-1, CheckedAdd(i, j));
    return CheckedFinite(sign * minor.Determinant());
}

std::unique_ptr<TMatrix> TMatrix::CofactorMatrix(bool inPlace)
{
    if (!IsSquare()) {
        ErrorText = kCofactorMatrixNotSquare;
        return nullptr;
    }
    if (IsExact()) {
        std::unique_ptr<TMatrix> result;
        if (RationalCofactors(Data, result) != TExactStatus::Ok)
            throw EOverflow();
        return Deliver(std::move(result), inPlace);
    }
    const int32_t n = Data.ColCount;
    TColumns cofactors = n <= kExpansionInverseLimit ? ExpansionCofactors(Data.Items, n) : LuCofactors(Data.Items, n);
    return Deliver(FromColumns(std::move(cofactors), n, n), inPlace);
}

std::unique_ptr<TMatrix> TMatrix::Inverse(bool inPlace)
{
    if (IsExact()) {
        if (!IsSquare()) {
            ErrorText = kInverseNotSquare;
            return nullptr;
        }
        std::unique_ptr<TMatrix> result;
        const TExactStatus status = RationalInverse(Data, result);
        if (status == TExactStatus::Singular) {
            ErrorText = kSingular;
            return nullptr;
        }
        if (status != TExactStatus::Ok)
            throw EOverflow();
        return Deliver(std::move(result), inPlace);
    }
    const int32_t n = Data.ColCount;
    std::unique_ptr<TMatrix> w;
    if (!IsSquare() || n <= kExpansionInverseLimit) {
        // The adjugate (transposed matrix of cofactors) scaled by 1 / det.
        std::unique_ptr<TMatrix> q = CofactorMatrix(false);
        if (HasError(false)) {
            ErrorText = kInverseNotSquare;
            return nullptr;
        }
        w = std::make_unique<TMatrix>();
        w->Assign(*q, false, false);
        q.reset();
        w->Transpose(true);
        const double d = Determinant();
        if (d == 0.0 || ExactlyZeroDeterminant(Data.Items)) {
            ErrorText = kSingular;
            return nullptr;
        }
        const double r = CheckedFinite(1.0 / d);
        std::unique_ptr<TMatrix> scaled = w->MulNumber(false, r);
        w->Assign(*scaled, false, false);
    } else {
        if (HasError(false)) {
            ErrorText = kInverseNotSquare;
            return nullptr;
        }
        TColumns inverse;
        if (!LuInverse(Data.Items, inverse) || (LooksSingular(Data.Items, inverse) && ExactlyZeroDeterminant(Data.Items))) {
            ErrorText = kSingular;
            return nullptr;
        }
        w = FromColumns(std::move(inverse), n, n);
    }
    return Deliver(std::move(w), inPlace);
}
