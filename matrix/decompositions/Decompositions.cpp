// Floating-point decompositions through LAPACK: LAPACKE on the OpenBLAS the
// engine links, the routines NumPy calls for the same work, on one thread
// (BlasThreads.h). Elements are copied into a column-major array, the routine
// works on it in place, and the results are copied back into fresh TMatrix
// objects.
//
//   LU                                            dgetrf
//   QR                                            dgeqrf, then dorgqr forms Q
//   Cholesky                                      dpotrf
//   SVD, singular values, 2-norm, condition
//   number, pseudo-inverse                        dgesdd (divide and conquer)
//   eigenproblem of a symmetric matrix            dsyevd (divide and conquer)
//   eigenproblem of any other matrix              dgeevx (balancing, then the
//                                                 real Schur form; dgeev but
//                                                 for the choice of balancing)
//   least squares                                 dgelsd (through the SVD)
//
// Eigen keeps no function here. LU, Cholesky, QR and the symmetric and Schur
// steps already ran on these LAPACK routines under it (its LAPACKE bindings),
// so it only added copies. Its own SVD (BDCSVD, compiled for generic x86-64)
// took 1.7 times NumPy's time for the SVD of 500 x 500 and 3 times for the
// singular values, and its symmetric solver (dsyev beneath) 1.4 times. Its
// complete orthogonal decomposition solved least squares in 0.42 of NumPy's
// time, where dgelsd takes NumPy's own; but it decided the rank by the
// pivots of a QR with column pivoting, which can miss a rank deficiency that
// the singular values show, while dgelsd decides it by the singular values,
// as the pseudo-inverse does, so the two agree.
//
// Every argument is checked before LAPACKE sees it: an infinite or NaN element
// is refused with its message (LAPACKE would answer a NaN with an argument
// error of its own), shapes without elements get their answers here (LAPACK
// refuses a leading dimension of 0), and LAPACK's info codes become the
// engine's messages and run-time errors (CheckCall and each caller).

#include "Decompositions.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

#include <cblas.h>
#include <lapacke.h>

#include "BlasThreads.h"
#include "Checked.h"
#include "DeterminantMessages.h"
#include "Errors.h"
#include "FromColumns.h"
#include "LuDecomposition.h"

namespace {

using TComplex = std::complex<double>;

const char* const kNotFinite = "Среди элементов матрицы есть бесконечность или не-число!";
const char* const kRightSideNotFinite = "Среди элементов правой части есть бесконечность или не-число!";
const char* const kTraceNotSquare = "След вычисляется только для квадратных матриц!";
const char* const kLuNotSquare = "LU-разложение выполняется только для квадратных матриц!";
const char* const kCholeskyNotSquare = "Разложение Холецкого выполняется только для квадратных матриц!";
const char* const kNotSymmetric = "Матрица не симметрична; разложение Холецкого невозможно!";
const char* const kNotPositiveDefinite =
    "Матрица не является положительно определенной; разложение Холецкого невозможно!";
const char* const kEigenNotSquare = "Собственные значения и векторы существуют только для квадратных матриц!";
const char* const kEigenNoConvergence = "Вычисление собственных значений не сошлось!";
const char* const kSvdNoConvergence = "Сингулярное разложение не сошлось!";
const char* const kNoElements = "Матрица не содержит элементов!";
// The same words as the exact solution of A * X = B, for the same fault.
const char* const kSolveRowCount = "Число строк правой части не совпадает с числом строк матрицы системы!";

// Every computation with LAPACK runs through here.
// - OpenBLAS works on one thread (BlasThreads.h).
// - A failed allocation of a working array is the engine's run-time error.
template <class Work>
auto RunLapack(Work work) -> decltype(work())
{
    UseOneBlasThread();
    try {
        return work();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

// LAPACKE's own failures: no memory for its work arrays, or an argument out of
// range, which the callers never pass (so a fault of ours, and no result beats
// a wrong one). A positive info is the routine's answer, left to the caller.
lapack_int CheckCall(lapack_int info)
{
    if (info == LAPACK_WORK_MEMORY_ERROR || info == LAPACK_TRANSPOSE_MEMORY_ERROR)
        throw EOutOfMemory();
    if (info < 0)
        throw EInvalidOp();
    return info;
}

// A column-major array as LAPACK takes it: element (r, c) at r + c * Rows.
// Its elements start unset, sparing a pass over the memory: every caller
// writes them all before they are read (ToDense, or LAPACK's outputs). No
// working array may be larger than a matrix may (Matrix.h): beyond that the
// result could not be kept anyway, and the allocation is refused first.
class TDense {
public:
    TDense(lapack_int rows, lapack_int cols) : Rows(rows), Cols(cols)
    {
        if (int64_t(rows) * int64_t(cols) > kMaxMatrixBytes / int64_t(sizeof(double)))
            throw EOutOfMemory();
        items_ = std::make_unique_for_overwrite<double[]>(Count());
    }
    TDense(const TDense& other) : TDense(other.Rows, other.Cols)
    {
        std::copy(other.begin(), other.end(), items_.get());
    }
    TDense& operator=(const TDense&) = delete;
    TDense(TDense&&) = default;
    TDense& operator=(TDense&&) = default;

    size_t Count() const { return size_t(Rows) * size_t(Cols); }
    double* Data() { return items_.get(); }
    const double* begin() const { return items_.get(); }
    const double* end() const { return items_.get() + Count(); }
    double& operator()(lapack_int r, lapack_int c) { return items_[size_t(r) + size_t(c) * size_t(Rows)]; }
    double operator()(lapack_int r, lapack_int c) const { return items_[size_t(r) + size_t(c) * size_t(Rows)]; }
    lapack_int Lead() const { return std::max<lapack_int>(1, Rows); } // LAPACK's leading dimension

    lapack_int Rows = 0;
    lapack_int Cols = 0;

private:
    std::unique_ptr<double[]> items_;
};

// LAPACK refuses shapes without elements (a leading dimension of 0 is an
// illegal argument), so these get their obvious answers before any call.
bool NoElements(const TMatrix& m) { return m.Data.ColCount == 0 || m.Data.RowCount == 0; }

bool AllFinite(const TMatrix& m)
{
    for (const auto& column : m.Data.Items)
        for (double v : column)
            if (!std::isfinite(v))
                return false;
    return true;
}

// False, with the message on `a`, when `a` has an element no algorithm can use.
bool AcceptsElements(TMatrix& a)
{
    if (AllFinite(a))
        return true;
    a.ErrorText = kNotFinite;
    return false;
}

bool AcceptsSquare(TMatrix& a, const char* notSquare)
{
    if (!a.IsSquare()) {
        a.ErrorText = notSquare;
        return false;
    }
    return AcceptsElements(a);
}

// The elements of `m` in the top left corner of a rows x cols array (at
// least m's size), zeros in the rest.
TDense ToDense(const TMatrix& m, lapack_int rows, lapack_int cols)
{
    TDense d(rows, cols);
    for (lapack_int c = 0; c < cols; ++c) {
        double* column = &d(0, c);
        lapack_int filled = 0;
        if (c < m.Data.ColCount) {
            const std::vector<double>& source = m.Data.Items[size_t(c)];
            std::copy(source.begin(), source.end(), column);
            filled = lapack_int(source.size());
        }
        std::fill(column + filled, column + rows, 0.0);
    }
    return d;
}

TDense ToDense(const TMatrix& m) { return ToDense(m, m.Data.RowCount, m.Data.ColCount); }

// Which elements of a compact factorisation a factor takes; the others are 0
// (and 1 on the diagonal of a unit triangle).
enum class TPart { Whole, Upper, Lower, UnitLower };

// A fresh matrix of the top left rows x cols corner of `d` (or part of it); an
// element beyond the range of double, made from finite elements, is the
// overflow error.
TMatrix FromDense(const TDense& d, lapack_int rows, lapack_int cols, TPart part = TPart::Whole)
{
    TMatrix m;
    m.Init(cols, rows, 0);
    for (lapack_int c = 0; c < cols; ++c) {
        double* column = m.Data.Items[size_t(c)].data();
        lapack_int from = 0;
        lapack_int to = rows; // rows [from, to) are copied
        switch (part) {
        case TPart::Whole:
            break;
        case TPart::Upper:
            to = std::min(c + 1, rows);
            break;
        case TPart::Lower:
            from = std::min(c, rows);
            break;
        case TPart::UnitLower:
            from = std::min(c + 1, rows);
            if (c < rows)
                column[c] = 1.0;
            break;
        }
        for (lapack_int r = from; r < to; ++r)
            column[r] = CheckedFinite(d(r, c));
    }
    return m;
}

TMatrix FromDense(const TDense& d, TPart part = TPart::Whole) { return FromDense(d, d.Rows, d.Cols, part); }

// A fresh matrix of the transpose of `d` (the V of the SVD from LAPACK's V^T).
TMatrix TransposedFromDense(const TDense& d)
{
    TMatrix m;
    m.Init(d.Rows, d.Cols, 0);
    for (lapack_int c = 0; c < d.Rows; ++c)
        for (lapack_int r = 0; r < d.Cols; ++r)
            m.Data.Items[size_t(c)][size_t(r)] = CheckedFinite(d(c, r));
    return m;
}

// Fresh matrices of zeros and the identity, for the shapes without elements.
TMatrix Zero(int32_t rows, int32_t cols)
{
    TMatrix m;
    m.Init(cols, rows, 0);
    return m;
}

std::unique_ptr<TMatrix> NewZero(int32_t rows, int32_t cols) { return std::make_unique<TMatrix>(Zero(rows, cols)); }

TMatrix Identity(int32_t n)
{
    TMatrix m;
    m.Init(n, n, 0);
    m.MakeIdentity();
    return m;
}

// x * 2^-exponent, rounded exactly as std::ldexp(x, -exponent) rounds it (a
// product with a power of two is correctly rounded too) but by one
// multiplication instead of a call per element. A power beyond the range of
// double (a matrix of subnormal elements only) goes through ldexp.
class TPowerOfTwoScale {
public:
    // The power of two of `largest`, so that every scaled element is below 1.
    explicit TPowerOfTwoScale(double largest)
    {
        std::frexp(largest, &exponent_);
        factor_ = std::ldexp(1.0, -exponent_);
    }
    double operator()(double x) const { return std::isfinite(factor_) ? x * factor_ : std::ldexp(x, -exponent_); }
    int Exponent() const { return exponent_; }

private:
    int exponent_ = 0;
    double factor_ = 1.0;
};

// The square root of the sum of squares of the values `forEach` visits, taken
// in units of a power of two near the largest modulus (which is exact), so
// that neither huge nor tiny values overflow or vanish when squared.
template <class ForEach>
double ScaledLength(ForEach forEach)
{
    double largest = 0.0;
    forEach([&](double v) { largest = std::max(largest, std::fabs(v)); });
    if (largest == 0.0)
        return 0.0;
    const TPowerOfTwoScale scale(largest);
    double sum = 0.0;
    forEach([&](double v) {
        const double scaled = scale(v);
        sum = sum + scaled * scaled;
    });
    return std::ldexp(std::sqrt(sum), scale.Exponent());
}

double Frobenius(const TDense& d)
{
    return ScaledLength([&](auto visit) {
        for (const double v : d)
            visit(v);
    });
}

// Symmetric but for rounding: |A - A^T| <= n * eps * |A| in the Frobenius norm.
// Both sums of squares are taken in units of a power of two near the largest
// element, as in ScaledLength.
bool NearlySymmetric(const TDense& a)
{
    const lapack_int n = a.Rows;
    double largest = 0.0;
    for (const double v : a)
        largest = std::max(largest, std::fabs(v));
    if (largest == 0.0)
        return true;
    const TPowerOfTwoScale scale(largest);
    double norm = 0.0;
    double skew = 0.0;
    for (lapack_int c = 0; c < n; ++c)
        for (lapack_int r = 0; r < n; ++r) {
            const double element = scale(a(r, c));
            const double difference = scale(a(r, c) - a(c, r));
            norm = norm + element * element;
            skew = skew + difference * difference;
        }
    return std::sqrt(skew) <= double(n) * std::numeric_limits<double>::epsilon() * std::sqrt(norm);
}

// Replaces `a` by (A + A^T) / 2, the symmetric matrix nearest it. Equal mirror
// elements stay as they are, so an exactly symmetric A is used unchanged.
void MakeSymmetric(TDense& a)
{
    const lapack_int n = a.Rows;
    for (lapack_int c = 0; c < n; ++c)
        for (lapack_int r = c + 1; r < n; ++r) {
            const double x = a(r, c);
            const double y = a(c, r);
            const double mean = x == y ? x : x + 0.5 * (y - x);
            a(r, c) = mean;
            a(c, r) = mean;
        }
}

// Singular values, descending; false with the message when the iteration failed.
bool SingularValuesOf(TMatrix& a, std::vector<double>& values)
{
    values.clear();
    if (NoElements(a))
        return true;
    TDense work = ToDense(a);
    values.assign(size_t(std::min(work.Rows, work.Cols)), 0.0);
    double noU = 0.0; // not referenced without vectors, but LAPACK wants a leading dimension >= 1
    double noVt = 0.0;
    if (CheckCall(LAPACKE_dgesdd(LAPACK_COL_MAJOR, 'N', work.Rows, work.Cols, work.Data(), work.Lead(), values.data(),
                                 &noU, 1, &noVt, 1)) > 0) {
        a.ErrorText = kSvdNoConvergence;
        return false;
    }
    return true;
}

// --- Eigenvalues -------------------------------------------------------------

// A real eigenvalue, or the member a + ib (b > 0) standing for a conjugate pair.
struct TEigenEntry {
    double Re = 0.0;
    double Im = 0.0;        // 0 for a real eigenvalue, > 0 for a pair
    lapack_int Source = 0; // its index in the solver's answer
};

// Sorted as Decompositions.h says; stable, so exact ties keep the solver's order.
void SortEntries(std::vector<TEigenEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const TEigenEntry& x, const TEigenEntry& y) {
        if (x.Re != y.Re)
            return x.Re < y.Re;
        return x.Im < y.Im;
    });
}

// The general solver's eigenvalues as entries. It returns the members of a pair next to each
// other as exact conjugates, the one with the positive imaginary part first,
// and real eigenvalues with imaginary part exactly 0.
std::vector<TEigenEntry> EntriesOf(const std::vector<double>& re, const std::vector<double>& im)
{
    std::vector<TEigenEntry> entries;
    for (size_t k = 0; k < re.size(); ++k)
        if (im[k] >= 0.0)
            entries.push_back({re[k], im[k], lapack_int(k)});
    SortEntries(entries);
    return entries;
}

lapack_int RowsOf(const std::vector<TEigenEntry>& entries)
{
    lapack_int rows = 0;
    for (const TEigenEntry& e : entries)
        rows += e.Im == 0.0 ? 1 : 2;
    return rows;
}

// n x 1 when every eigenvalue is real, else n x 2 (real part, imaginary part).
TMatrix ValuesMatrix(const std::vector<TEigenEntry>& entries, lapack_int n)
{
    // The pair count follows from the solver's guarantee above; a mismatch would
    // be the solver's fault, and no result beats a wrong one.
    if (RowsOf(entries) != n)
        throw EInvalidOp();
    const bool allReal = std::all_of(entries.begin(), entries.end(), [](const TEigenEntry& e) { return e.Im == 0.0; });
    TMatrix values;
    values.Init(allReal ? 1 : 2, n, 0);
    auto& items = values.Data.Items;
    size_t row = 0;
    for (const TEigenEntry& e : entries) {
        items[0][row++] = e.Re;
        if (e.Im == 0.0)
            continue;
        items[1][row - 1] = -e.Im;
        items[0][row] = e.Re;
        items[1][row++] = e.Im;
    }
    return values;
}

// Unit length, and the first largest component real and positive (see the header).
void FixPhase(std::vector<TComplex>& v)
{
    double squares = 0.0;
    for (const TComplex& x : v)
        squares += std::norm(x);
    const double length = std::sqrt(squares);
    if (length == 0.0)
        return;
    double largest = 0.0;
    for (TComplex& x : v) {
        x /= length;
        largest = std::max(largest, std::abs(x));
    }
    size_t pivot = 0;
    while (std::abs(v[pivot]) < (1.0 - 1e-6) * largest)
        ++pivot;
    const double modulus = std::abs(v[pivot]);
    const TComplex turn = std::conj(v[pivot]) / modulus;
    for (TComplex& x : v)
        x *= turn;
    v[pivot] = modulus; // real exactly, not just to rounding
}

// Column `k` of `vectors` (plus i times column k + 1, for a pair) with its phase fixed.
std::vector<TComplex> FixedVector(const TDense& vectors, lapack_int k, bool pair)
{
    std::vector<TComplex> v(size_t(vectors.Rows));
    for (lapack_int r = 0; r < vectors.Rows; ++r)
        v[size_t(r)] = {vectors(r, k), pair ? vectors(r, k + 1) : 0.0};
    FixPhase(v);
    return v;
}

// Columns as Decompositions.h says, from the general solver's right eigenvectors: column j
// for a real eigenvalue, columns j and j + 1 the real and imaginary part of
// the vector of the pair's member with the positive imaginary part.
TMatrix VectorsMatrix(const std::vector<TEigenEntry>& entries, const TDense& vectors)
{
    const lapack_int n = vectors.Rows;
    TMatrix result;
    result.Init(n, n, 0);
    size_t col = 0;
    for (const TEigenEntry& e : entries) {
        const std::vector<TComplex> v = FixedVector(vectors, e.Source, e.Im != 0.0);
        for (size_t r = 0; r < v.size(); ++r)
            result.Data.Items[col][r] = v[r].real();
        ++col;
        if (e.Im == 0.0)
            continue;
        for (size_t r = 0; r < v.size(); ++r)
            result.Data.Items[col][r] = v[r].imag();
        ++col;
    }
    return result;
}

// How the general solver balances the square `a` (column-major): 'B', with
// the permutations that isolate eigenvalues and the diagonal scaling, when
// the scaling at least halves the Frobenius norm; else 'P', the permutations
// alone. NumPy's eig (dgeev) always scales. The error of every eigenvalue is
// of the order of eps times the norm of the matrix the Schur form is computed
// from, so the scaling pays where it shrinks that norm, by orders of
// magnitude for a badly scaled matrix. Where it leaves the norm nearly as it
// was, it only rounds differently, and sometimes worse: on the Frank matrix of
// order 12 it shrinks the norm by 1 % and multiplies the error of the small,
// ill-conditioned eigenvalues by 3.7. Balancing costs a few passes over a copy.
char Balancing(const TDense& a)
{
    TDense trial = a;
    lapack_int low = 0;
    lapack_int high = 0;
    std::vector<double> scale(static_cast<size_t>(a.Rows));
    CheckCall(LAPACKE_dgebal(LAPACK_COL_MAJOR, 'B', trial.Rows, trial.Data(), trial.Lead(), &low, &high, scale.data()));
    return Frobenius(trial) <= 0.5 * Frobenius(a) ? 'B' : 'P';
}

// Eigenvalues and, when asked for, eigenvectors of the square finite `a`.
std::optional<TEigenDecomposition> SolveEigen(TMatrix& a, bool withVectors)
{
    const lapack_int n = a.Data.ColCount;
    TEigenDecomposition result;
    if (n == 0) {
        result.Values.Init(1, 0, 0);
        return result;
    }
    TDense work = ToDense(a);
    if (NearlySymmetric(work)) {
        MakeSymmetric(work);
        std::vector<double> values(static_cast<size_t>(n));
        if (CheckCall(LAPACKE_dsyevd(LAPACK_COL_MAJOR, withVectors ? 'V' : 'N', 'L', n, work.Data(), work.Lead(),
                                     values.data())) > 0) {
            a.ErrorText = kEigenNoConvergence;
            return std::nullopt;
        }
        // Ascending and real already; the vectors orthonormal, their signs fixed here.
        result.Values.Init(1, n, 0);
        result.Values.Data.Items[0] = std::move(values);
        if (withVectors) {
            result.Vectors.Init(n, n, 0);
            for (lapack_int k = 0; k < n; ++k) {
                const std::vector<TComplex> v = FixedVector(work, k, false);
                for (lapack_int r = 0; r < n; ++r)
                    result.Vectors.Data.Items[size_t(k)][size_t(r)] = v[size_t(r)].real();
            }
        }
        return result;
    }
    const char balancing = Balancing(work);
    std::vector<double> re(static_cast<size_t>(n));
    std::vector<double> im(static_cast<size_t>(n));
    TDense vectors(withVectors ? n : 1, withVectors ? n : 1);
    double noLeft = 0.0; // left eigenvectors are not computed
    lapack_int low = 0;
    lapack_int high = 0;
    std::vector<double> scale(static_cast<size_t>(n));
    double balancedNorm = 0.0;
    std::vector<double> noConditionOfValues(static_cast<size_t>(n)); // condition numbers are not computed
    std::vector<double> noConditionOfVectors(static_cast<size_t>(n));
    if (CheckCall(LAPACKE_dgeevx(LAPACK_COL_MAJOR, balancing, 'N', withVectors ? 'V' : 'N', 'N', n, work.Data(),
                                 work.Lead(), re.data(), im.data(), &noLeft, 1, vectors.Data(), vectors.Lead(), &low,
                                 &high, scale.data(), &balancedNorm, noConditionOfValues.data(),
                                 noConditionOfVectors.data())) > 0) {
        a.ErrorText = kEigenNoConvergence;
        return std::nullopt;
    }
    const std::vector<TEigenEntry> entries = EntriesOf(re, im);
    result.Values = ValuesMatrix(entries, n);
    if (withVectors)
        result.Vectors = VectorsMatrix(entries, vectors);
    return result;
}

} // namespace

double Trace(TMatrix& a)
{
    if (!AcceptsSquare(a, kTraceNotSquare))
        return 0.0;
    double sum = 0.0;
    for (size_t k = 0; k < a.Data.Items.size(); ++k)
        sum = sum + a.Data.Items[k][k];
    return CheckedFinite(sum);
}

double Norm(TMatrix& a, TNorm kind)
{
    if (!AcceptsElements(a))
        return 0.0;
    const auto& items = a.Data.Items;
    const size_t rows = size_t(a.Data.RowCount);
    switch (kind) {
    case TNorm::One: {
        double largest = 0.0;
        for (const auto& column : items) {
            double sum = 0.0;
            for (double v : column)
                sum = sum + std::fabs(v);
            largest = std::max(largest, sum);
        }
        return CheckedFinite(largest);
    }
    case TNorm::Infinity: {
        std::vector<double> sums(rows, 0.0);
        for (const auto& column : items)
            for (size_t r = 0; r < rows; ++r)
                sums[r] = sums[r] + std::fabs(column[r]);
        double largest = 0.0;
        for (double s : sums)
            largest = std::max(largest, s);
        return CheckedFinite(largest);
    }
    case TNorm::Frobenius:
        return CheckedFinite(ScaledLength([&](auto visit) {
            for (const auto& column : items)
                for (const double v : column)
                    visit(v);
        }));
    case TNorm::Two:
        break;
    }
    if (NoElements(a))
        return 0.0;
    return RunLapack([&]() -> double {
        std::vector<double> values;
        if (!SingularValuesOf(a, values))
            return 0.0;
        return CheckedFinite(values[0]);
    });
}

double ConditionNumber2(TMatrix& a)
{
    if (!AcceptsElements(a))
        return 0.0;
    if (NoElements(a)) { // no singular values
        a.ErrorText = kNoElements;
        return 0.0;
    }
    return RunLapack([&]() -> double {
        std::vector<double> values;
        if (!SingularValuesOf(a, values))
            return 0.0;
        const double smallest = values.back();
        if (smallest == 0.0)
            return std::numeric_limits<double>::infinity();
        return values[0] / smallest; // +infinity when beyond the range, as documented
    });
}

std::optional<TLuFactors> LuFactors(TMatrix& a)
{
    if (!AcceptsSquare(a, kLuNotSquare))
        return std::nullopt;
    if (NoElements(a))
        return TLuFactors{};
    return RunLapack([&]() -> std::optional<TLuFactors> {
        const lapack_int n = a.Data.ColCount;
        TDense lu = ToDense(a);
        std::vector<lapack_int> pivots(static_cast<size_t>(n));
        // A positive info is an exact zero pivot: the factors stand all the same.
        CheckCall(LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, lu.Data(), lu.Lead(), pivots.data()));
        // Row k of P A is row order[k] of A: LAPACK's exchanges, one after the other.
        std::vector<lapack_int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        for (lapack_int k = 0; k < n; ++k)
            std::swap(order[size_t(k)], order[size_t(pivots[size_t(k)] - 1)]);
        TMatrix p;
        p.Init(n, n, 0);
        for (lapack_int k = 0; k < n; ++k)
            p.Data.Items[size_t(order[size_t(k)])][size_t(k)] = 1.0;
        return TLuFactors{std::move(p), FromDense(lu, TPart::UnitLower), FromDense(lu, TPart::Upper)};
    });
}

std::optional<TQrFactors> QrFactors(TMatrix& a)
{
    if (!AcceptsElements(a))
        return std::nullopt;
    const lapack_int m = a.Data.RowCount;
    const lapack_int n = a.Data.ColCount;
    return RunLapack([&]() -> std::optional<TQrFactors> {
        if (NoElements(a))
            return TQrFactors{Identity(m), Zero(m, n)};
        // Factored in place in the first n columns of an m x max(m, n) array,
        // which then becomes Q in place.
        TDense work = ToDense(a, m, std::max(m, n));
        std::vector<double> tau(static_cast<size_t>(std::min(m, n)));
        CheckCall(LAPACKE_dgeqrf(LAPACK_COL_MAJOR, m, n, work.Data(), work.Lead(), tau.data()));
        TMatrix r = FromDense(work, m, n, TPart::Upper);
        CheckCall(LAPACKE_dorgqr(LAPACK_COL_MAJOR, m, m, lapack_int(tau.size()), work.Data(), work.Lead(),
                                 tau.data()));
        return TQrFactors{FromDense(work, m, m), std::move(r)};
    });
}

std::unique_ptr<TMatrix> CholeskyFactor(TMatrix& a)
{
    if (!AcceptsSquare(a, kCholeskyNotSquare))
        return nullptr;
    return RunLapack([&]() -> std::unique_ptr<TMatrix> {
        TDense work = ToDense(a);
        if (!NearlySymmetric(work)) {
            a.ErrorText = kNotSymmetric;
            return nullptr;
        }
        if (NoElements(a))
            return std::make_unique<TMatrix>();
        MakeSymmetric(work);
        // A positive info: the pivot of that column was not positive.
        if (CheckCall(LAPACKE_dpotrf(LAPACK_COL_MAJOR, 'L', work.Rows, work.Data(), work.Lead())) > 0) {
            a.ErrorText = kNotPositiveDefinite;
            return nullptr;
        }
        return std::make_unique<TMatrix>(FromDense(work, TPart::Lower));
    });
}

std::optional<TSvdFactors> SvdFactors(TMatrix& a)
{
    if (!AcceptsElements(a))
        return std::nullopt;
    const lapack_int m = a.Data.RowCount;
    const lapack_int n = a.Data.ColCount;
    return RunLapack([&]() -> std::optional<TSvdFactors> {
        if (NoElements(a)) // any orthogonal U and V will do
            return TSvdFactors{Identity(m), Zero(m, n), Identity(n)};
        TDense work = ToDense(a);
        TDense u(m, m);
        TDense vt(n, n);
        std::vector<double> sigma(static_cast<size_t>(std::min(m, n)));
        if (CheckCall(LAPACKE_dgesdd(LAPACK_COL_MAJOR, 'A', m, n, work.Data(), work.Lead(), sigma.data(), u.Data(),
                                     u.Lead(), vt.Data(), vt.Lead())) > 0) {
            a.ErrorText = kSvdNoConvergence;
            return std::nullopt;
        }
        TMatrix s;
        s.Init(n, m, 0);
        for (size_t k = 0; k < sigma.size(); ++k)
            s.Data.Items[k][k] = CheckedFinite(sigma[k]);
        return TSvdFactors{FromDense(u), std::move(s), TransposedFromDense(vt)};
    });
}

std::unique_ptr<TMatrix> SingularValues(TMatrix& a)
{
    if (!AcceptsElements(a))
        return nullptr;
    return RunLapack([&]() -> std::unique_ptr<TMatrix> {
        std::vector<double> values;
        if (!SingularValuesOf(a, values))
            return nullptr;
        auto result = std::make_unique<TMatrix>();
        result->Init(1, int32_t(values.size()), 0);
        for (const double v : values)
            CheckedFinite(v);
        result->Data.Items[0] = std::move(values);
        return result;
    });
}

std::unique_ptr<TMatrix> Eigenvalues(TMatrix& a)
{
    if (!AcceptsSquare(a, kEigenNotSquare))
        return nullptr;
    return RunLapack([&]() -> std::unique_ptr<TMatrix> {
        std::optional<TEigenDecomposition> result = SolveEigen(a, false);
        return result ? std::make_unique<TMatrix>(std::move(result->Values)) : nullptr;
    });
}

std::unique_ptr<TMatrix> Eigenvectors(TMatrix& a)
{
    std::optional<TEigenDecomposition> decomposition = EigenDecomposition(a);
    return decomposition ? std::make_unique<TMatrix>(std::move(decomposition->Vectors)) : nullptr;
}

std::optional<TEigenDecomposition> EigenDecomposition(TMatrix& a)
{
    if (!AcceptsSquare(a, kEigenNotSquare))
        return std::nullopt;
    return RunLapack([&]() { return SolveEigen(a, true); });
}

std::unique_ptr<TMatrix> PseudoInverse(TMatrix& a)
{
    if (!AcceptsElements(a))
        return nullptr;
    const lapack_int m = a.Data.RowCount;
    const lapack_int n = a.Data.ColCount;
    return RunLapack([&]() -> std::unique_ptr<TMatrix> {
        if (NoElements(a))
            return NewZero(n, m);
        // The thin SVD A = U S V^T: U is m x k, V^T is k x n.
        const lapack_int k = std::min(m, n);
        TDense work = ToDense(a);
        TDense u(m, k);
        TDense vt(k, n);
        std::vector<double> sigma(static_cast<size_t>(k));
        if (CheckCall(LAPACKE_dgesdd(LAPACK_COL_MAJOR, 'S', m, n, work.Data(), work.Lead(), sigma.data(), u.Data(),
                                     u.Lead(), vt.Data(), vt.Lead())) > 0) {
            a.ErrorText = kSvdNoConvergence;
            return nullptr;
        }
        // A+ = V S+ U^T: the rows of V^T divided by their singular values (those
        // not above the tolerance count as zero), then multiplied out.
        const double tolerance = double(std::max(m, n)) * std::numeric_limits<double>::epsilon() * sigma[0];
        for (lapack_int i = 0; i < k; ++i) {
            const double inverse = sigma[size_t(i)] > tolerance ? 1.0 / sigma[size_t(i)] : 0.0;
            for (lapack_int c = 0; c < n; ++c)
                vt(i, c) *= inverse;
        }
        TDense pinv(n, m);
        cblas_dgemm(CblasColMajor, CblasTrans, CblasTrans, n, m, k, 1.0, vt.Data(), vt.Lead(), u.Data(), u.Lead(),
                    0.0, pinv.Data(), pinv.Lead());
        return std::make_unique<TMatrix>(FromDense(pinv));
    });
}

std::unique_ptr<TMatrix> LeastSquares(TMatrix& a, const TMatrix& b)
{
    if (b.Data.RowCount != a.Data.RowCount) {
        a.ErrorText = kSolveRowCount;
        return nullptr;
    }
    if (!AcceptsElements(a))
        return nullptr;
    if (!AllFinite(b)) {
        a.ErrorText = kRightSideNotFinite;
        return nullptr;
    }
    const lapack_int m = a.Data.RowCount;
    const lapack_int n = a.Data.ColCount;
    const lapack_int k = b.Data.ColCount;
    return RunLapack([&]() -> std::unique_ptr<TMatrix> {
        // Without elements every x fits equally well; the least of them is 0.
        if (NoElements(a) || k == 0)
            return NewZero(n, k);
        TDense work = ToDense(a);
        // b comes in the first m rows and x goes out in the first n.
        TDense x = ToDense(b, std::max(m, n), k);
        std::vector<double> sigma(static_cast<size_t>(std::min(m, n)));
        const double rcond = double(std::max(m, n)) * std::numeric_limits<double>::epsilon();
        lapack_int rank = 0;
        if (CheckCall(LAPACKE_dgelsd(LAPACK_COL_MAJOR, m, n, k, work.Data(), work.Lead(), x.Data(), x.Lead(),
                                     sigma.data(), rcond, &rank)) > 0) {
            a.ErrorText = kSvdNoConvergence;
            return nullptr;
        }
        return std::make_unique<TMatrix>(FromDense(x, n, k));
    });
}

double BlockedLuDeterminant(TMatrix& a)
{
    if (!AcceptsSquare(a, kDeterminantNotSquare))
        return 0.0;
    if (NoElements(a))
        return 1.0; // the empty product, as the expansion gives
    // The engine's own blocked LU, the one its determinant uses.
    return RunLapack([&]() -> double { return LuDeterminant(a.Data.Items); });
}

std::unique_ptr<TMatrix> BlockedLuInverse(TMatrix& a)
{
    if (!AcceptsSquare(a, kInverseNotSquare))
        return nullptr;
    if (NoElements(a))
        return std::make_unique<TMatrix>();
    return RunLapack([&]() -> std::unique_ptr<TMatrix> {
        TColumns inverse;
        if (!LuInverse(a.Data.Items, inverse)) {
            a.ErrorText = kSingular;
            return nullptr;
        }
        return FromColumns(std::move(inverse), a.Data.ColCount, a.Data.RowCount);
    });
}
