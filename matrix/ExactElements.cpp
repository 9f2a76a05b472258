// Exact matrices: the rationals beside the doubles, their copy-on-write
// sharing, and the exact computations with FLINT's rational matrices.
#include "ExactElements.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include <flint/fmpz_mat.h>

#include "Cancel.h"
#include "Checked.h"
#include "DeterminantMessages.h"
#include "Errors.h"
#include "Rationals.h"

// An allocation failure of the rationals becomes the engine's EOutOfMemory, as in CopyOf below.
std::shared_ptr<TRationals> NewRationals(int32_t cols, int32_t rows)
{
    try {
        return std::make_shared<TRationals>(cols, rows);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

std::shared_ptr<TRationals> CopyOf(const TRationals& from)
{
    try {
        return std::make_shared<TRationals>(from);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

namespace {

const char* const kNotExactable = "Матрица содержит бесконечность или NaN: точные дроби невозможны.";

// Long element loops poll the cancel flag this often.
constexpr size_t kCancelStride = 65536;


// Copies of a matrix share its rationals; the first write takes its own.
TRationals& Writable(TSimpMatrix& data)
{
    // When another matrix still shares these rationals, they are cloned before the write; with a
    // single owner they are written in place. Exact must not be null here.
    if (data.Exact.use_count() > 1)
        data.Exact = CopyOf(*data.Exact);
    return *data.Exact;
}

// A fresh exact matrix holding `r`, each double its rational rounded.
TExactStatus FromRationals(std::shared_ptr<TRationals> r, std::unique_ptr<TMatrix>& result)
{
    // The doubles are built from the rationals, so the two forms of the result agree element by
    // element. On TooLarge, `result` is left unchanged.
    auto m = std::make_unique<TMatrix>();
    const int32_t cols = r->Cols();
    const int32_t rows = r->Rows();
    m->Init(cols, rows, 0);
    size_t done = 0;
    for (int32_t c = 0; c < cols; ++c) {
        auto& column = m->Data.Items[size_t(c)];
        for (int32_t j = 0; j < rows; ++j) {
            // The counter is incremented first, so the cancel flag is polled at the 65536th
            // element and every 65536 after it.
            if (++done % kCancelStride == 0)
                CheckCancel();
            const double value = RoundRational(r->At(c, j));
            // Only rounding beyond the largest double is refused; a nonzero rational that rounds
            // to 0 is kept as 0 here.
            if (!std::isfinite(value))
                return TExactStatus::TooLarge;
            column[size_t(j)] = value;
        }
    }
    m->Data.Exact = std::move(r);
    result = std::move(m);
    return TExactStatus::Ok;
}

TRoundedRational Rounded(const fmpq_t q)
{
    // Zero records whether the rational itself is 0. Status needs it to tell a true 0 from one
    // that underflowed.
    return {RoundRational(q), bool(fmpq_is_zero(q))};
}

void DeterminantOf(const TRationals& a, fmpq_t det)
{
    if (a.Cols() == 0)
        fmpq_one(det); // the empty product
    else
        fmpq_mat_det(det, a.M);
}

void CofactorOf(const TRationals& a, int32_t i, int32_t j, fmpq_t value)
{
    // i is a column and j a row, both counted from 1 and checked before MinorRationals, which
    // takes them from 0. The sign is (-1)^(i+j), so i = 1, j = 2 negates.
    if (i < 1 || i > a.Cols() || j < 1 || j > a.Rows())
        throw ERangeError();
    DeterminantOf(*MinorRationals(a, i - 1, j - 1), value);
    if ((i + j) % 2 != 0)
        fmpq_neg(value, value);
}

// Every element must be finite to have a rational.
bool AllFinite(const TSimpMatrix& data)
{
    for (const auto& column : data.Items)
        for (double v : column)
            if (!std::isfinite(v))
                return false;
    return true;
}

// The decimal scientific form with `digits` significant digits, rounded to
// nearest with ties to even, written as ExactDeterminantTextOf writes its
// values ("-3.0030032292584791E+892").
std::string ScientificText(const fmpq_t q, int digits)
{
    if (fmpq_is_zero(q))
        return "0";
    // There is at least one digit, so low = 10^(digits - 1) is a whole power of ten.
    digits = std::max(digits, 1);
    TFmpz a;
    fmpz_abs(a.v, fmpq_numref(q));
    const fmpz* b = fmpq_denref(q);
    TFmpz low;
    TFmpz high;
    TenToThe(low.v, ulong(digits - 1));
    TenToThe(high.v, ulong(digits));
    // The decimal exponent p of the leading digit, first estimated from the
    // lengths in bits, then corrected until the rounded mantissa has `digits`
    // digits; rounding up to a power of ten moves p up once and stops there.
    slong p = slong(std::floor((double(fmpz_bits(a.v)) - double(fmpz_bits(b))) * 0.30102999566398120));
    TFmpz mantissa;
    bool movedUp = false;
    for (;;) {
        TFmpz num;
        TFmpz den;
        TFmpz scale;
        const slong k = slong(digits) - 1 - p;
        TenToThe(scale.v, ulong(k < 0 ? -k : k));
        if (k >= 0) {
            fmpz_mul(num.v, a.v, scale.v);
            fmpz_set(den.v, b);
        } else {
            fmpz_set(num.v, a.v);
            fmpz_mul(den.v, b, scale.v);
        }
        TFmpz rest;
        // The remainder is doubled and compared with den. Above half rounds up, and exactly half
        // rounds to the even mantissa.
        fmpz_fdiv_qr(mantissa.v, rest.v, num.v, den.v);
        fmpz_mul_2exp(rest.v, rest.v, 1);
        const int half = fmpz_cmp(rest.v, den.v);
        if (half > 0 || (half == 0 && fmpz_is_odd(mantissa.v)))
            fmpz_add_ui(mantissa.v, mantissa.v, 1);
        // A mantissa reaching 10^digits means p was too small, or rounding carried over, as 99.96
        // with 3 digits becoming 1000. p moves up, and movedUp stops it from moving back down, so
        // the loop cannot alternate.
        if (fmpz_cmp(mantissa.v, high.v) >= 0) {
            ++p;
            movedUp = true;
            continue;
        }
        if (fmpz_cmp(mantissa.v, low.v) < 0 && !movedUp) {
            --p;
            continue;
        }
        break;
    }
    char* written = fmpz_get_str(nullptr, 10, mantissa.v);
    std::string m(written);
    flint_free(written);
    // Trailing zeros are trimmed, so a mantissa 100 is written "1E+..." and not "1.00E+...".
    while (m.size() > 1 && m.back() == '0')
        m.pop_back();
    return std::string(fmpz_sgn(fmpq_numref(q)) < 0 ? "-" : "") + m.substr(0, 1)
           + (m.size() > 1 ? "." + m.substr(1) : std::string()) + "E" + (p < 0 ? "-" : "+")
           + std::to_string(p < 0 ? -p : p);
}

} // namespace

// ---- Keeping step ----------------------------------------------------------

std::shared_ptr<TRationals> ResizedRationals(const TRationals& from, int32_t cols, int32_t rows)
{
    // The overlap of the old and new shapes is copied. Added rows and columns keep what
    // NewRationals gives them, which FollowFill takes to be zero.
    auto r = NewRationals(cols, rows);
    const int32_t keptCols = std::min(cols, from.Cols());
    const int32_t keptRows = std::min(rows, from.Rows());
    for (int32_t c = 0; c < keptCols; ++c)
        for (int32_t j = 0; j < keptRows; ++j)
            fmpq_set(r->At(c, j), from.At(c, j));
    return r;
}

void FollowElement(TSimpMatrix& data, int32_t col, int32_t row, double value)
{
    // A non-finite value has no rational, so the matrix loses its exact form and becomes plain.
    // The double in Items is not written here.
    if (!std::isfinite(value)) {
        data.Exact.reset();
        return;
    }
    TFmpq q;
    SimplestRational(value, q.v);
    fmpq_set(Writable(data).At(col, row), q.v);
}

void FollowFill(TSimpMatrix& data, double value)
{
    if (!std::isfinite(value)) {
        data.Exact.reset();
        return;
    }
    TFmpq q;
    SimplestRational(value, q.v);
    // Every element changes: fresh rationals rather than a clone to overwrite.
    auto r = NewRationals(data.ColCount, data.RowCount);
    // A zero fill writes nothing, as the fresh rationals are taken to start at zero.
    if (!fmpq_is_zero(q.v))
        for (int32_t c = 0; c < data.ColCount; ++c)
            for (int32_t j = 0; j < data.RowCount; ++j)
                fmpq_set(r->At(c, j), q.v);
    data.Exact = std::move(r);
}

std::shared_ptr<TRationals> RowRationals(const TRationals& from, int32_t k)
{
    auto r = NewRationals(from.Cols(), 1);
    for (int32_t c = 0; c < from.Cols(); ++c)
        fmpq_set(r->At(c, 0), from.At(c, k));
    return r;
}

std::shared_ptr<TRationals> ColumnRationals(const TRationals& from, int32_t k)
{
    auto r = NewRationals(1, from.Rows());
    for (int32_t j = 0; j < from.Rows(); ++j)
        fmpq_set(r->At(0, j), from.At(k, j));
    return r;
}

void CopyLineRationals(TSimpMatrix& target, const TSimpMatrix& vector, int32_t k)
{
    TRationals& t = Writable(target);
    const TRationals& v = *vector.Exact;
    // A one-column vector is written into column k of target, and otherwise its single row into
    // row k. In each case the copy runs over the shorter of the two lengths, and both matrices
    // must be exact.
    if (vector.ColCount == 1) {
        for (int32_t j = 0; j < std::min(t.Rows(), v.Rows()); ++j)
            fmpq_set(t.At(k, j), v.At(0, j));
    } else {
        for (int32_t c = 0; c < std::min(t.Cols(), v.Cols()); ++c)
            fmpq_set(t.At(c, k), v.At(c, 0));
    }
}

std::shared_ptr<TRationals> MinorRationals(const TRationals& from, int32_t col, int32_t row)
{
    // col and row count from 0 and are the ones left out; `from` needs at least one column and one
    // row.
    auto r = NewRationals(from.Cols() - 1, from.Rows() - 1);
    for (int32_t c = 0, tc = 0; c < from.Cols(); ++c) {
        if (c == col)
            continue;
        for (int32_t j = 0, tj = 0; j < from.Rows(); ++j) {
            if (j == row)
                continue;
            fmpq_set(r->At(tc, tj), from.At(c, j));
            ++tj;
        }
        ++tc;
    }
    return r;
}

void SwapExactRows(TSimpMatrix& data, int32_t a, int32_t b)
{
    TRationals& r = Writable(data);
    for (int32_t c = 0; c < data.ColCount; ++c) {
        // Doubles and rationals are swapped together, so each rational stays beside its rounded
        // double.
        std::swap(data.Items[size_t(c)][size_t(a)], data.Items[size_t(c)][size_t(b)]);
        fmpq_swap(r.At(c, a), r.At(c, b));
    }
}

void SwapExactColumns(TSimpMatrix& data, int32_t a, int32_t b)
{
    TRationals& r = Writable(data);
    std::swap(data.Items[size_t(a)], data.Items[size_t(b)]);
    for (int32_t j = 0; j < data.RowCount; ++j)
        fmpq_swap(r.At(a, j), r.At(b, j));
}

// ---- Exact computations ----------------------------------------------------

TExactStatus TRoundedRational::Status() const
{
    // An infinite value means the rational rounded beyond the largest double; a 0 from a nonzero
    // rational means it underflowed.
    if (!std::isfinite(Value))
        return TExactStatus::TooLarge;
    if (Value == 0.0 && !Zero)
        return TExactStatus::TooSmall;
    return TExactStatus::Ok;
}

TRoundedRational RationalDeterminant(const TSimpMatrix& a, TFraction* exact)
{
    TFmpq det;
    DeterminantOf(*a.Exact, det.v);
    // `exact` is optional; with null, only the rounded value is returned.
    if (exact)
        *exact = FractionOfRational(det.v);
    return Rounded(det.v);
}

TRoundedRational RationalCofactor(const TSimpMatrix& a, int32_t i, int32_t j, TFraction* exact)
{
    TFmpq value;
    CofactorOf(*a.Exact, i, j, value.v);
    if (exact)
        *exact = FractionOfRational(value.v);
    return Rounded(value.v);
}

std::string RationalDeterminantText(const TSimpMatrix& a, int digits)
{
    TFmpq det;
    DeterminantOf(*a.Exact, det.v);
    return ScientificText(det.v, digits);
}

int32_t RationalRank(const TSimpMatrix& a)
{
    const TRationals& r = *a.Exact;
    // An empty matrix has rank 0 without calling FLINT.
    if (r.Cols() == 0 || r.Rows() == 0)
        return 0;
    // Each row times the common denominator of its elements: integers, same rank.
    fmpz_mat_t z;
    fmpz_mat_init(z, r.Rows(), r.Cols());
    fmpq_mat_get_fmpz_mat_rowwise(z, nullptr, r.M);
    const slong rank = fmpz_mat_rank(z);
    fmpz_mat_clear(z);
    return int32_t(rank);
}

TExactStatus RationalInverse(const TSimpMatrix& a, std::unique_ptr<TMatrix>& result)
{
    const TRationals& r = *a.Exact;
    auto inverse = NewRationals(r.Cols(), r.Rows());
    // A 0 x 0 matrix skips inversion, and its inverse is the empty matrix.
    if (r.Cols() > 0 && !fmpq_mat_inv(inverse->M, r.M))
        return TExactStatus::Singular;
    CheckCancel();
    return FromRationals(std::move(inverse), result);
}

TExactStatus RationalSolve(const TSimpMatrix& a, const TSimpMatrix& b, std::unique_ptr<TMatrix>& result)
{
    // X has b's columns and a's rows; with no rows it stays empty and is returned as is.
    auto x = NewRationals(b.ColCount, a.RowCount);
    if (a.RowCount > 0 && b.ColCount > 0 && !fmpq_mat_solve(x->M, a.Exact->M, b.Exact->M))
        return TExactStatus::Singular;
    if (a.RowCount > 0 && b.ColCount == 0) {
        // No right-hand side to solve for, but the system must still be regular.
        TFmpq det;
        DeterminantOf(*a.Exact, det.v);
        if (fmpq_is_zero(det.v))
            return TExactStatus::Singular;
    }
    CheckCancel();
    return FromRationals(std::move(x), result);
}

TExactStatus RationalCofactors(const TSimpMatrix& a, std::unique_ptr<TMatrix>& result)
{
    const TRationals& r = *a.Exact;
    const int32_t n = r.Cols();
    auto cofactors = NewRationals(n, n);
    // For n = 0 neither branch runs, and the result is the empty matrix.
    if (n == 1) {
        fmpq_one(cofactors->At(0, 0)); // the minor of a 1 x 1 matrix is 0 x 0, determinant 1
    } else if (n > 1) {
        TRationals inverse(n, n);
        // Example: columns (2, 0) and (0, 3). det = 6 and the inverse is diag(1/2, 1/3);
        // transposed and multiplied by 6 it gives diag(3, 2). The cofactor at (1, 1) is indeed the
        // minor 3.
        if (fmpq_mat_inv(inverse.M, r.M)) {
            // The cofactors are det(A) times the transposed inverse.
            TFmpq det;
            DeterminantOf(r, det.v);
            CheckCancel();
            fmpq_mat_transpose(cofactors->M, inverse.M);
            fmpq_mat_scalar_mul_fmpq(cofactors->M, cofactors->M, det.v);
        } else if (RationalRank(a) == n - 1) {
            // Singular with rank n - 1: some minors are regular, each computed
            // by itself. Below rank n - 1 every minor is singular: all 0.
            for (int32_t i = 1; i <= n; ++i)
                for (int32_t j = 1; j <= n; ++j) {
                    // Each of the n^2 minors is a determinant by itself, so cancellation is polled
                    // before each one.
                    CheckCancel();
                    CofactorOf(r, i, j, cofactors->At(i - 1, j - 1));
                }
        }
    }
    return FromRationals(std::move(cofactors), result);
}

TExactStatus RationalProduct(const TSimpMatrix& a, const TSimpMatrix& b, std::unique_ptr<TMatrix>& result)
{
    auto product = NewRationals(b.ColCount, a.RowCount);
    // With no columns in a, the product is all zeros, with b's columns and a's rows, and FLINT is
    // not called on empty factors.
    if (a.ColCount > 0)
        fmpq_mat_mul(product->M, a.Exact->M, b.Exact->M);
    CheckCancel();
    return FromRationals(std::move(product), result);
}

TExactStatus RationalSum(const TSimpMatrix& a, const TSimpMatrix& b, bool subtract, std::unique_ptr<TMatrix>& result)
{
    // a and b must have the same shape; the result takes a's.
    auto sum = NewRationals(a.ColCount, a.RowCount);
    if (subtract)
        fmpq_mat_sub(sum->M, a.Exact->M, b.Exact->M);
    else
        fmpq_mat_add(sum->M, a.Exact->M, b.Exact->M);
    return FromRationals(std::move(sum), result);
}

namespace {

TExactStatus ScaledBy(const TSimpMatrix& a, const fmpq_t x, std::unique_ptr<TMatrix>& result)
{
    auto scaled = NewRationals(a.ColCount, a.RowCount);
    fmpq_mat_scalar_mul_fmpq(scaled->M, a.Exact->M, x);
    return FromRationals(std::move(scaled), result);
}

} // namespace

TExactStatus RationalScaled(const TSimpMatrix& a, double x, std::unique_ptr<TMatrix>& result)
{
    TFmpq q;
    SimplestRational(x, q.v);
    return ScaledBy(a, q.v, result);
}

TExactStatus RationalScaled(const TSimpMatrix& a, const TFraction& x, std::unique_ptr<TMatrix>& result)
{
    TFmpq q;
    // A fraction that cannot be converted throws before anything is built.
    if (!RationalOfFraction(x, q.v))
        throw EConvertError::NotAFloat(FractionText(x));
    return ScaledBy(a, q.v, result);
}

std::unique_ptr<TMatrix> RationalTranspose(const TSimpMatrix& a)
{
    auto result = std::make_unique<TMatrix>();
    // The doubles are moved across directly rather than rounded again from the rationals, so they
    // stay bit for bit those of `a`.
    result->Init(a.RowCount, a.ColCount, 0);
    for (int32_t c = 0; c < a.ColCount; ++c)
        for (int32_t j = 0; j < a.RowCount; ++j)
            result->Data.Items[size_t(j)][size_t(c)] = a.Items[size_t(c)][size_t(j)];
    auto t = NewRationals(a.RowCount, a.ColCount);
    // FLINT is called only when both dimensions are nonzero; an empty transpose is the fresh empty
    // rationals.
    if (a.ColCount > 0 && a.RowCount > 0)
        fmpq_mat_transpose(t->M, a.Exact->M);
    result->Data.Exact = std::move(t);
    return result;
}

// ---- Text import -------------------------------------------------------------

TExactRead ReadExactFields(std::string_view text, int32_t columns, TSimpMatrix& data, size_t& bad, int64_t& rows)
{
    // Any byte up to 32 separates fields, tabs and line ends included. Lines are ignored, and the
    // fields fill the rows in order.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::vector<std::string_view> fields;
    for (size_t p = 0;;) {
        while (p < text.size() && isBlank(text[p]))
            ++p;
        if (p == text.size())
            break;
        size_t end = p;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        fields.emplace_back(text.data() + p, end - p);
        p = end;
    }
    // The count is rounded up: 7 fields in 3 columns make 3 rows, and the last two cells stay 0.
    // columns must be positive.
    rows = (int64_t(fields.size()) + columns - 1) / columns;
    // The size limit is checked before anything of that size is allocated.
    if (!SizeLimitMessage(columns, rows).empty())
        return TExactRead::TooLarge;
    const int32_t rowCount = CheckedNarrow(rows);
    auto r = NewRationals(columns, rowCount);
    TColumns items;
    try {
        items.assign(size_t(columns), std::vector<double>(size_t(rowCount), 0.0));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    for (size_t t = 0; t < fields.size(); ++t) {
        // The test comes before any increment, so the first poll is at field 0 and then every
        // 65536 fields.
        if (t % kCancelStride == 0)
            CheckCancel();
        const int32_t c = int32_t(t % size_t(columns));
        const int32_t j = int32_t(t / size_t(columns));
        fmpq* q = r->At(c, j);
        double value = 0.0;
        // On failure, `bad` holds the index of the field from 0, and `data` is untouched. A
        // rational that rounds beyond the largest double is refused like text that does not parse.
        if (!ParseRational(fields[t], q) || !std::isfinite(value = RoundRational(q))) {
            bad = t;
            return TExactRead::BadField;
        }
        items[size_t(c)][size_t(j)] = value;
    }
    data.Items = std::move(items);
    data.ColCount = columns;
    data.RowCount = rowCount;
    data.Exact = std::move(r);
    return TExactRead::Ok;
}

// ---- The matrix's own exact methods ------------------------------------------

void TMatrix::MakeExact()
{
    if (IsExact())
        return;
    // Infinite or NaN elements have no rational, so ErrorText is set and the matrix stays plain.
    if (!AllFinite(Data)) {
        ErrorText = kNotExactable;
        return;
    }
    auto r = NewRationals(Data.ColCount, Data.RowCount);
    size_t done = 0;
    for (int32_t c = 0; c < Data.ColCount; ++c) {
        const auto& column = Data.Items[size_t(c)];
        for (int32_t j = 0; j < Data.RowCount; ++j) {
            if (++done % kCancelStride == 0)
                CheckCancel();
            SimplestRational(column[size_t(j)], r->At(c, j));
        }
    }
    Data.Exact = std::move(r);
}

void TMatrix::MakePlain() { Data.Exact.reset(); }

TFraction TMatrix::ExactElement(int32_t col, int32_t row) const
{
    if (col < 0 || row < 0 || col >= Data.ColCount || row >= Data.RowCount)
        throw ERangeError();
    // A plain matrix answers with the simplest fraction of its stored double.
    if (!IsExact())
        return SimplestFraction(Data.Items[size_t(col)][size_t(row)]);
    return FractionOfRational(Data.Exact->At(col, row));
}

void TMatrix::SetExactElement(int32_t col, int32_t row, const TFraction& value)
{
    if (col < 0 || row < 0 || col >= Data.ColCount || row >= Data.RowCount)
        throw ERangeError();
    // The fraction is converted before the matrix turns exact, so a value that cannot be read
    // leaves a plain matrix plain.
    TFmpq q;
    if (!RationalOfFraction(value, q.v))
        throw EConvertError::NotAFloat(FractionText(value));
    if (!IsExact()) {
        MakeExact();
        // MakeExact fails on a non-finite element and sets ErrorText; the element is then not
        // written.
        if (!IsExact())
            return;
    }
    // Both forms are written, the double being the rational rounded, so they keep agreeing.
    fmpq_set(Writable(Data).At(col, row), q.v);
    Data.Items[size_t(col)][size_t(row)] = RoundRational(q.v);
}

std::optional<TFraction> TMatrix::DeterminantFraction()
{
    // A plain matrix gives nullopt without ErrorText; only a non-square one sets it.
    if (!IsExact())
        return std::nullopt;
    if (!IsSquare()) {
        ErrorText = kDeterminantNotSquare;
        return std::nullopt;
    }
    TFraction value;
    RationalDeterminant(Data, &value);
    return value;
}

std::optional<TFraction> TMatrix::CofactorFraction(int32_t i, int32_t j)
{
    if (!IsExact())
        return std::nullopt;
    if (!IsSquare()) {
        ErrorText = kCofactorNotSquare;
        return std::nullopt;
    }
    TFraction value;
    RationalCofactor(Data, i, j, &value);
    return value;
}

std::optional<TFraction> TMatrix::TraceFraction() const
{
    // The trace is the exact sum of the diagonal rationals, with nothing rounded before the sum.
    if (!IsExact() || !IsSquare())
        return std::nullopt;
    TFmpq sum;
    for (int32_t k = 0; k < Data.ColCount; ++k)
        fmpq_add(sum.v, sum.v, Data.Exact->At(k, k));
    return FractionOfRational(sum.v);
}

std::unique_ptr<TMatrix> TMatrix::MulFraction(bool inPlace, const TFraction& x)
{
    // A plain matrix falls back to multiplication by the fraction's double.
    if (!IsExact())
        return MulNumber(inPlace, FractionToDouble(x));
    std::unique_ptr<TMatrix> result;
    // The only failure that FromRationals returns is TooLarge, an element beyond the largest
    // double.
    if (RationalScaled(Data, x, result) != TExactStatus::Ok)
        throw EOverflow();
    return Deliver(std::move(result), inPlace);
}

std::vector<std::string> TMatrix::ExactTexts() const
{
    std::vector<std::string> texts;
    if (!IsExact())
        return texts;
    // The texts are in column-major order, the same order in which SetExactTexts reads them.
    texts.reserve(size_t(Data.ColCount) * size_t(Data.RowCount));
    for (int32_t c = 0; c < Data.ColCount; ++c)
        for (int32_t j = 0; j < Data.RowCount; ++j)
            texts.push_back(RationalText(Data.Exact->At(c, j)));
    return texts;
}

bool TMatrix::SetExactTexts(const std::vector<std::string>& texts)
{
    // On this or any later refusal, the current exact form stays as it was.
    if (texts.size() != size_t(Data.ColCount) * size_t(Data.RowCount))
        return false;
    auto r = NewRationals(Data.ColCount, Data.RowCount);
    size_t t = 0;
    for (int32_t c = 0; c < Data.ColCount; ++c)
        for (int32_t j = 0; j < Data.RowCount; ++j, ++t) {
            if (t % kCancelStride == 0)
                CheckCancel();
            fmpq* q = r->At(c, j);
            if (!ParseRational(texts[t], q))
                return false;
            // Each text must round to the double already stored, so the accepted rationals and the
            // elements agree.
            const double stored = Data.Items[size_t(c)][size_t(j)];
            const double rounded = RoundRational(q);
            // Bit for bit, except that 0 stands for a stored -0 as well.
            if (std::bit_cast<uint64_t>(rounded) != std::bit_cast<uint64_t>(stored)
                && !(rounded == 0.0 && stored == 0.0))
                return false;
        }
    Data.Exact = std::move(r);
    return true;
}
