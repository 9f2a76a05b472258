// Exact forms of a matrix with FLINT's rational matrices: characteristic
// polynomial, reduced row echelon form, kernel basis, powers and LU without
// pivoting (ExactForms.h).
#include "ExactForms.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <utility>

#include <flint/fmpq_poly.h>

#include "Cancel.h"
#include "DeterminantMessages.h"
#include "Errors.h"
#include "ExactMessages.h"
#include "FractionReading.h"
#include "NumberText.h"
#include "Rationals.h"

namespace {

const char* const kCharpolyNotSquare = "Характеристический многочлен вычисляется только для квадратных матриц!";
const char* const kPowerNotSquare = "Степень вычисляется только для квадратных матриц!";
// The words of LuFactors, whose fallback this factorisation is.
const char* const kLuNotSquare = "LU-разложение выполняется только для квадратных матриц!";
const char* const kPowerExponent = "Показатель степени по модулю не может превышать 2³¹!";
const char* const kPowerTooLong = "Точная степень слишком громоздка: её числители и знаменатели заняли бы больше 16 МиБ!";
const char* const kKernelZero = "Ядро матрицы нулевое: базиса нет.";

// About 16 MiB of numerator and denominator bits for an exact power: beyond
// it a command would fill the memory for minutes before showing anything.
constexpr double kMaxPowerBits = double(int64_t(1) << 27);

// Long element loops poll the cancel flag this often.
constexpr size_t kCancelStride = 65536;


bool AllFinite(const TSimpMatrix& data)
{
    for (const auto& column : data.Items)
        for (double v : column)
            if (!std::isfinite(v))
                return false;
    return true;
}

// The finite x exactly: its 53-bit mantissa times a power of two.
void DyadicRational(double x, fmpq_t out)
{
    int e = 0;
    const double fraction = std::frexp(x, &e); // x = fraction * 2^e, 0.5 <= |fraction| < 1
    fmpq_set_si(out, slong(std::ldexp(fraction, 53)), 1);
    if (e >= 53)
        fmpq_mul_2exp(out, out, flint_bitcnt_t(e - 53));
    else
        fmpq_div_2exp(out, out, flint_bitcnt_t(53 - e)); // puts it in lowest terms
}

std::shared_ptr<TRationals> IdentityRationals(int32_t n)
{
    auto e = NewRationals(n, n);
    fmpq_mat_one(e->M);
    return e;
}

// The echelon form of `from` (same shape) and its rank. FLINT is not asked
// about matrices without elements: they are their own echelon form.
slong EchelonOf(const TRationals& from, TRationals& echelon)
{
    if (from.Cols() == 0 || from.Rows() == 0)
        return 0;
    const slong rank = fmpq_mat_rref(echelon.M, from.M);
    CheckCancel();
    return rank;
}

// The largest numerator plus denominator bits of an element.
double MaxElementBits(const TRationals& r)
{
    flint_bitcnt_t largest = 0;
    for (int32_t c = 0; c < r.Cols(); ++c)
        for (int32_t j = 0; j < r.Rows(); ++j) {
            const fmpq* q = r.At(c, j);
            largest = std::max(largest, fmpz_bits(fmpq_numref(q)) + fmpz_bits(fmpq_denref(q)));
        }
    return double(largest);
}

// x * y into `out` (all n x n), unless the product's elements may take more
// than kMaxPowerBits together: each is a sum of n products, whose lengths add.
bool PowerStep(const TRationals& x, const TRationals& y, TRationals& out, TMatrix& a)
{
    const double n = double(x.Cols());
    if (n * n * (MaxElementBits(x) + MaxElementBits(y) + std::log2(n + 1.0)) > kMaxPowerBits) {
        a.ErrorText = kPowerTooLong;
        return false;
    }
    CheckCancel();
    fmpq_mat_mul(out.M, x.M, y.M);
    return true;
}

std::unique_ptr<TMatrix> ExactPower(TMatrix& a, int64_t k)
{
    const int32_t n = a.Data.ColCount;
    if (k == 0 || n == 0)
        return ExactMatrix(IdentityRationals(n));
    auto base = NewRationals(n, n);
    if (k > 0) {
        fmpq_mat_set(base->M, a.Data.Exact->M);
    } else if (!fmpq_mat_inv(base->M, a.Data.Exact->M)) {
        a.ErrorText = kSingular; // Inverse's words
        return nullptr;
    }
    const uint64_t m = k > 0 ? uint64_t(k) : uint64_t(-k);
    auto result = NewRationals(n, n);
    fmpq_mat_set(result->M, base->M);
    TRationals work(n, n);
    for (int bit = 62 - std::countl_zero(m); bit >= 0; --bit) {
        if (!PowerStep(*result, *result, work, a))
            return nullptr;
        fmpq_mat_swap(result->M, work.M);
        if ((m >> bit) & 1) {
            if (!PowerStep(*result, *base, work, a))
                return nullptr;
            fmpq_mat_swap(result->M, work.M);
        }
    }
    return ExactMatrix(std::move(result));
}

// The same order of factors as ExactPower, each product the engine's own.
// Repeated squaring groups the factors differently from k - 1 successive
// products A * A * ... * A, so its rounding differs from theirs.
std::unique_ptr<TMatrix> PlainPower(TMatrix& a, int64_t k)
{
    const int32_t n = a.Data.ColCount;
    auto identity = std::make_unique<TMatrix>();
    identity->Init(n, n, 0);
    if (k == 0) {
        identity->MakeIdentity();
        return identity;
    }
    std::unique_ptr<TMatrix> inverse;
    const TMatrix* base = &a;
    if (k < 0) {
        inverse = a.Inverse(false); // its message stays on `a`
        if (!inverse)
            return nullptr;
        base = inverse.get();
    }
    const uint64_t m = k > 0 ? uint64_t(k) : uint64_t(-k);
    auto result = std::move(identity);
    result->Data.Items = base->Data.Items;
    for (int bit = 62 - std::countl_zero(m); bit >= 0; --bit) {
        CheckCancel();
        result = result->Product(*result, false);
        if ((m >> bit) & 1) {
            CheckCancel();
            result = result->Product(*base, false);
        }
    }
    return result;
}

} // namespace

std::shared_ptr<const TRationals> ReadRationals(TMatrix& a, bool simplest, TFractionReading* reading)
{
    if (a.IsExact())
        return a.Data.Exact;
    if (!AllFinite(a.Data)) {
        a.ErrorText = kExactNotFinite;
        return nullptr;
    }
    auto r = NewRationals(a.Data.ColCount, a.Data.RowCount);
    size_t done = 0;
    for (int32_t c = 0; c < a.Data.ColCount; ++c)
        for (int32_t j = 0; j < a.Data.RowCount; ++j) {
            if (++done % kCancelStride == 0)
                CheckCancel();
            const double v = a.Data.Items[size_t(c)][size_t(j)];
            if (simplest)
                SimplestRational(v, r->At(c, j));
            else
                DyadicRational(v, r->At(c, j));
        }
    // Noted row by row, the order in which a student reads the matrix.
    if (reading && simplest)
        for (int32_t j = 0; j < a.Data.RowCount; ++j)
            for (int32_t c = 0; c < a.Data.ColCount; ++c)
                if (!fmpz_is_one(fmpq_denref(r->At(c, j))))
                    reading->Note(a.Data.Items[size_t(c)][size_t(j)], FractionOfRational(r->At(c, j)));
    return r;
}

std::unique_ptr<TMatrix> ExactMatrix(std::shared_ptr<TRationals> r)
{
    auto m = std::make_unique<TMatrix>();
    const int32_t cols = r->Cols();
    const int32_t rows = r->Rows();
    m->Init(cols, rows, 0);
    size_t done = 0;
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t j = 0; j < rows; ++j) {
            if (++done % kCancelStride == 0)
                CheckCancel();
            const double value = RoundRational(r->At(c, j));
            if (!std::isfinite(value))
                throw EOverflow();
            m->Data.Items[size_t(c)][size_t(j)] = value;
        }
    m->Data.Exact = std::move(r);
    return m;
}

std::optional<std::vector<TFraction>> CharacteristicPolynomial(TMatrix& a)
{
    if (!a.IsSquare()) {
        a.ErrorText = kCharpolyNotSquare;
        return std::nullopt;
    }
    const auto r = ReadRationals(a, true);
    if (!r)
        return std::nullopt;
    const int32_t n = r->Cols();
    std::vector<TFraction> coefficients(size_t(n) + 1);
    coefficients[size_t(n)] = TFraction{"1", "1"};
    if (n == 0)
        return coefficients; // det of the empty matrix: 1
    fmpq_poly_t p;
    fmpq_poly_init(p);
    fmpq_mat_charpoly(p, r->M);
    TFmpq q;
    for (int32_t k = 0; k < n; ++k) {
        fmpq_poly_get_coeff_fmpq(q.v, p, k);
        coefficients[size_t(k)] = FractionOfRational(q.v);
    }
    fmpq_poly_clear(p);
    return coefficients;
}

std::unique_ptr<TMatrix> CoefficientsRow(const std::vector<TFraction>& coefficients)
{
    auto row = std::make_unique<TMatrix>();
    const auto count = int32_t(coefficients.size());
    row->SetSize(count, 1);
    row->MakeExact();
    for (int32_t k = 0; k < count; ++k)
        row->SetExactElement(k, 0, coefficients[size_t(count - 1 - k)]);
    return row;
}

std::string PolynomialText(const std::vector<TFraction>& coefficients)
{
    std::string text;
    for (size_t k = coefficients.size(); k-- > 0;) {
        const TFraction& c = coefficients[k];
        if (c.Numerator == "0" || c.Numerator == "-0" || c.Numerator.empty())
            continue;
        const bool negative = c.Numerator[0] == '-';
        TFraction magnitude = c;
        if (negative || magnitude.Numerator[0] == '+')
            magnitude.Numerator.erase(0, 1);
        if (text.empty())
            text = negative ? "−" : "";
        else
            text += negative ? " − " : " + ";
        const bool one = magnitude.Numerator == "1" && magnitude.Denominator == "1";
        if (k == 0 || !one)
            text += FractionText(magnitude);
        if (k == 0)
            continue;
        if (!one && magnitude.Denominator != "1")
            text += "·";
        text += "λ";
        if (k > 1)
            text += SuperscriptDigits(k);
    }
    return text.empty() ? "0" : text;
}

std::unique_ptr<TMatrix> ReducedRowEchelon(TMatrix& a)
{
    const auto r = ReadRationals(a, false);
    if (!r)
        return nullptr;
    auto echelon = NewRationals(r->Cols(), r->Rows());
    EchelonOf(*r, *echelon);
    return ExactMatrix(std::move(echelon));
}

std::shared_ptr<TRationals> KernelRationals(const TRationals& r)
{
    const int32_t n = r.Cols();
    TRationals echelon(n, r.Rows());
    const int32_t rank = int32_t(EchelonOf(r, echelon));
    // The pivot column of each nonzero row of the echelon form, left to right.
    std::vector<int32_t> pivots;
    std::vector<bool> isPivot(size_t(n), false);
    for (int32_t row = 0, c = 0; row < rank; ++row) {
        while (fmpq_is_zero(echelon.At(c, row)))
            ++c;
        pivots.push_back(c);
        isPivot[size_t(c)] = true;
    }
    auto basis = NewRationals(n - rank, n);
    int32_t t = 0;
    for (int32_t f = 0; f < n; ++f) {
        if (isPivot[size_t(f)])
            continue;
        // x_f = 1, the other free variables 0; row i of the echelon form then
        // gives its pivot variable as -echelon(f, i).
        fmpq_one(basis->At(t, f));
        for (int32_t row = 0; row < rank; ++row)
            fmpq_neg(basis->At(t, pivots[size_t(row)]), echelon.At(f, row));
        ++t;
    }
    return basis;
}

std::unique_ptr<TMatrix> NullSpaceBasis(TMatrix& a)
{
    const auto r = ReadRationals(a, false);
    if (!r)
        return nullptr;
    auto basis = KernelRationals(*r);
    if (basis->Cols() == 0) {
        a.ErrorText = kKernelZero;
        return nullptr;
    }
    return ExactMatrix(std::move(basis));
}

std::unique_ptr<TMatrix> Power(TMatrix& a, int64_t k)
{
    if (!a.IsSquare()) {
        a.ErrorText = kPowerNotSquare;
        return nullptr;
    }
    if (k > kMaxPowerExponent || k < -kMaxPowerExponent) {
        a.ErrorText = kPowerExponent;
        return nullptr;
    }
    return a.IsExact() ? ExactPower(a, k) : PlainPower(a, k);
}

std::optional<TLuFactors> ExactLuWithoutPivoting(TMatrix& a)
{
    if (!a.IsSquare()) {
        a.ErrorText = kLuNotSquare;
        return std::nullopt;
    }
    const auto r = ReadRationals(a, false);
    if (!r)
        return std::nullopt;
    const int32_t n = r->Cols();
    auto u = NewRationals(n, n);
    fmpq_mat_set(u->M, r->M);
    auto l = IdentityRationals(n);
    TFmpq factor;
    TFmpq term;
    // Gaussian elimination in place, column by column: each multiplier goes to
    // L, and U keeps what remains, with exact zeros below the diagonal.
    for (int32_t k = 0; k < n; ++k) {
        CheckCancel();
        const fmpq* pivot = u->At(k, k);
        if (fmpq_is_zero(pivot) && k + 1 < n)
            return std::nullopt; // a leading principal minor is 0: no message
        for (int32_t i = k + 1; i < n; ++i) {
            if (fmpq_is_zero(u->At(k, i)))
                continue;
            fmpq_div(factor.v, u->At(k, i), pivot);
            fmpq_set(l->At(k, i), factor.v);
            fmpq_zero(u->At(k, i));
            for (int32_t c = k + 1; c < n; ++c) {
                fmpq_mul(term.v, factor.v, u->At(c, k));
                fmpq_sub(u->At(c, i), u->At(c, i), term.v);
            }
        }
    }
    TLuFactors factors;
    factors.P = std::move(*ExactMatrix(IdentityRationals(n)));
    factors.L = std::move(*ExactMatrix(std::move(l)));
    factors.U = std::move(*ExactMatrix(std::move(u)));
    return factors;
}
