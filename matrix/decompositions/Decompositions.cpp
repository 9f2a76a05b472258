// Floating-point decompositions with Eigen. This is the only file that sees
// Eigen types: elements are copied into Eigen's column-major matrices and the
// results copied back into fresh TMatrix objects.
//
// Eigen hands its matrix products to BLAS and its LU, Cholesky, QR, symmetric
// eigensolver and real Schur form to LAPACK, both OpenBLAS: Eigen's own kernels
// are compiled for generic x86-64 (SSE2), while OpenBLAS picks AVX2 or AVX-512
// kernels at run time, and LAPACK's Schur form (with aggressive early deflation)
// beats Eigen's unblocked Francis iteration by far. Measured with bench_decompositions
// against GNU Octave on the same matrices, Eigen alone took 3.4 times Octave's
// time for the general eigenvalues and 3 times for Q R; with OpenBLAS under it,
// and Q formed by LAPACK's dorgqr (through the LAPACKE interface Eigen
// declares), 1.3 and 1.4 times. STRICT keeps Eigen's Jacobi SVD for small
// matrices instead of LAPACK's less robust gesvd.
#define EIGEN_USE_BLAS
#define EIGEN_USE_LAPACKE_STRICT

#include "Decompositions.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <Eigen/Dense>

#include "BlasThreads.h"
#include "Checked.h"
#include "DeterminantMessages.h"
#include "Errors.h"
#include "FromColumns.h"
#include "LuDecomposition.h"

namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;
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

// Every computation with Eigen runs through here.
// - OpenBLAS works on one thread (BlasThreads.h).
// - Eigen reports a failed allocation with std::bad_alloc; the engine's form of
//   it is the run-time error.
template <class Work>
auto RunEigen(Work work) -> decltype(work())
{
    UseOneBlasThread();
    try {
        return work();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

// LAPACK and parts of Eigen refuse shapes without elements (a leading dimension
// of 0 is an illegal argument to LAPACK), so these get their obvious answers
// before any decomposition is made.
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

void CopyToEigen(const TMatrix& m, Eigen::Ref<MatrixXd> target)
{
    for (Index c = 0; c < target.cols(); ++c)
        target.col(c) = Eigen::Map<const VectorXd>(m.Data.Items[size_t(c)].data(), target.rows());
}

MatrixXd ToEigen(const TMatrix& m)
{
    MatrixXd e(m.Data.RowCount, m.Data.ColCount);
    CopyToEigen(m, e);
    return e;
}

// Which elements of a compact factorisation a factor takes; the others are 0
// (and 1 on the diagonal of a unit triangle).
enum class TPart { Whole, Upper, Lower, UnitLower };

// A fresh matrix holding (part of) `e`; an element beyond the range of double,
// made from finite elements, is the overflow error. Copying by parts spares
// the evaluation of a triangular view, element by element, into a matrix of
// its own first.
TMatrix FromEigen(const Eigen::Ref<const MatrixXd>& e, TPart part = TPart::Whole)
{
    TMatrix m;
    m.Init(int32_t(e.cols()), int32_t(e.rows()), 0);
    for (Index c = 0; c < e.cols(); ++c) {
        double* column = m.Data.Items[size_t(c)].data();
        Index from = 0;
        Index to = e.rows(); // rows [from, to) are copied
        switch (part) {
        case TPart::Whole:
            break;
        case TPart::Upper:
            to = std::min(c + 1, e.rows());
            break;
        case TPart::Lower:
            from = std::min(c, e.rows());
            break;
        case TPart::UnitLower:
            from = std::min(c + 1, e.rows());
            if (c < e.rows())
                column[c] = 1.0;
            break;
        }
        const auto source = e.col(c).segment(from, to - from);
        if (!source.allFinite())
            throw EOverflow();
        Eigen::Map<VectorXd>(column + from, to - from) = source;
    }
    return m;
}

std::unique_ptr<TMatrix> NewFromEigen(const MatrixXd& e) { return std::make_unique<TMatrix>(FromEigen(e)); }

double LargestModulus(const TMatrix& a)
{
    double largest = 0.0;
    for (const auto& column : a.Data.Items)
        for (double v : column)
            largest = std::max(largest, std::fabs(v));
    return largest;
}

// Symmetric but for rounding: |A - A^T| <= n * eps * |A| in the Frobenius norm.
// Both sums of squares are taken in units of a power of two near the largest
// element (exact), so that neither huge nor tiny elements overflow or vanish.
bool NearlySymmetric(const TMatrix& a)
{
    const auto& items = a.Data.Items;
    const size_t n = items.size();
    const double largest = LargestModulus(a);
    if (largest == 0.0)
        return true;
    int exponent = 0;
    std::frexp(largest, &exponent);
    double norm = 0.0;
    double skew = 0.0;
    for (size_t c = 0; c < n; ++c)
        for (size_t r = 0; r < n; ++r) {
            const double element = std::ldexp(items[c][r], -exponent);
            const double difference = std::ldexp(items[c][r] - items[r][c], -exponent);
            norm = norm + element * element;
            skew = skew + difference * difference;
        }
    return std::sqrt(skew) <= double(n) * std::numeric_limits<double>::epsilon() * std::sqrt(norm);
}

// (A + A^T) / 2, the symmetric matrix nearest A. Equal mirror elements stay as
// they are, so an exactly symmetric A is used unchanged.
MatrixXd SymmetricPart(const TMatrix& a)
{
    MatrixXd e = ToEigen(a);
    const Index n = e.rows();
    for (Index c = 0; c < n; ++c)
        for (Index r = c + 1; r < n; ++r) {
            const double x = e(r, c);
            const double y = e(c, r);
            const double mean = x == y ? x : x + 0.5 * (y - x);
            e(r, c) = mean;
            e(c, r) = mean;
        }
    return e;
}

// Singular values, descending; false with the message when the iteration failed.
bool SingularValuesOf(TMatrix& a, VectorXd& values)
{
    if (NoElements(a)) {
        values.resize(0);
        return true;
    }
    const Eigen::BDCSVD<MatrixXd> svd(ToEigen(a));
    if (svd.info() != Eigen::Success) {
        a.ErrorText = kSvdNoConvergence;
        return false;
    }
    values = svd.singularValues();
    return true;
}

// --- Eigenvalues -------------------------------------------------------------

// A real eigenvalue, or the member a + ib (b > 0) standing for a conjugate pair.
struct TEigenEntry {
    double Re = 0.0;
    double Im = 0.0; // 0 for a real eigenvalue, > 0 for a pair
    Index Source = 0; // its index in the solver's answer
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

// The general solver's eigenvalues as entries. It returns the members of a pair
// as exact conjugates (one real part, imaginary parts +-b), and real eigenvalues
// with imaginary part exactly 0.
std::vector<TEigenEntry> EntriesOf(const Eigen::VectorXcd& values)
{
    std::vector<TEigenEntry> entries;
    for (Index k = 0; k < values.size(); ++k) {
        const TComplex v = values(k);
        if (v.imag() >= 0.0)
            entries.push_back({v.real(), v.imag(), k});
    }
    SortEntries(entries);
    return entries;
}

Index RowsOf(const std::vector<TEigenEntry>& entries)
{
    Index rows = 0;
    for (const TEigenEntry& e : entries)
        rows += e.Im == 0.0 ? 1 : 2;
    return rows;
}

// n x 1 when every eigenvalue is real, else n x 2 (real part, imaginary part).
MatrixXd ValuesMatrix(const std::vector<TEigenEntry>& entries, Index n)
{
    // The pair count follows from the solver's guarantee above; a mismatch would
    // be the solver's fault, and no result beats a wrong one.
    if (RowsOf(entries) != n)
        throw EInvalidOp();
    const bool allReal = std::all_of(entries.begin(), entries.end(), [](const TEigenEntry& e) { return e.Im == 0.0; });
    MatrixXd values = MatrixXd::Zero(n, allReal ? 1 : 2);
    Index row = 0;
    for (const TEigenEntry& e : entries) {
        if (e.Im == 0.0) {
            values(row++, 0) = e.Re;
            continue;
        }
        values(row, 0) = e.Re;
        values(row++, 1) = -e.Im;
        values(row, 0) = e.Re;
        values(row++, 1) = e.Im;
    }
    return values;
}

// Unit length, and the first largest component real and positive (see the header).
Eigen::VectorXcd FixPhase(Eigen::VectorXcd v)
{
    v.normalize();
    double largest = 0.0;
    for (Index k = 0; k < v.size(); ++k)
        largest = std::max(largest, std::abs(v(k)));
    if (largest == 0.0)
        return v;
    Index pivot = 0;
    while (std::abs(v(pivot)) < (1.0 - 1e-6) * largest)
        ++pivot;
    const double modulus = std::abs(v(pivot));
    v *= std::conj(v(pivot)) / modulus;
    v(pivot) = modulus; // real exactly, not just to rounding
    return v;
}

// Columns as Decompositions.h says, from the solver's complex eigenvectors.
MatrixXd VectorsMatrix(const std::vector<TEigenEntry>& entries, const Eigen::MatrixXcd& vectors)
{
    const Index n = vectors.rows();
    MatrixXd result(n, n);
    Index col = 0;
    for (const TEigenEntry& e : entries) {
        const Eigen::VectorXcd v = FixPhase(vectors.col(e.Source));
        result.col(col++) = v.real();
        if (e.Im != 0.0)
            result.col(col++) = v.imag();
    }
    return result;
}

struct TEigenResult {
    MatrixXd Values;
    MatrixXd Vectors; // empty unless asked for
};

// Eigenvalues and, with `withVectors`, eigenvectors of the square finite `a`.
std::optional<TEigenResult> SolveEigen(TMatrix& a, bool withVectors)
{
    const Index n = a.Data.ColCount;
    TEigenResult result;
    if (n == 0) {
        result.Values.resize(0, 1);
        result.Vectors.resize(0, 0);
        return result;
    }
    if (NearlySymmetric(a)) {
        const Eigen::SelfAdjointEigenSolver<MatrixXd> solver(
            SymmetricPart(a), withVectors ? Eigen::ComputeEigenvectors : Eigen::EigenvaluesOnly);
        if (solver.info() != Eigen::Success) {
            a.ErrorText = kEigenNoConvergence;
            return std::nullopt;
        }
        // Already ascending and real.
        result.Values = solver.eigenvalues();
        if (withVectors) {
            result.Vectors.resize(n, n);
            for (Index k = 0; k < n; ++k)
                result.Vectors.col(k) = FixPhase(solver.eigenvectors().col(k).cast<TComplex>()).real();
        }
        return result;
    }
    const Eigen::EigenSolver<MatrixXd> solver(ToEigen(a), withVectors);
    if (solver.info() != Eigen::Success) {
        a.ErrorText = kEigenNoConvergence;
        return std::nullopt;
    }
    const std::vector<TEigenEntry> entries = EntriesOf(solver.eigenvalues());
    result.Values = ValuesMatrix(entries, n);
    if (withVectors)
        result.Vectors = VectorsMatrix(entries, solver.eigenvectors());
    return result;
}

// The LU factors of the square finite `a`, and whether a pivot is exactly zero.
Eigen::PartialPivLU<MatrixXd> PivotedLu(const TMatrix& a, bool& zeroPivot)
{
    Eigen::PartialPivLU<MatrixXd> lu(ToEigen(a));
    zeroPivot = (lu.matrixLU().diagonal().array() == 0.0).any();
    return lu;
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
    case TNorm::Frobenius: {
        // Scaled by a power of two near the largest element, which is exact, so
        // that neither huge nor tiny elements overflow or vanish when squared.
        const double largest = LargestModulus(a);
        if (largest == 0.0)
            return 0.0;
        int exponent = 0;
        std::frexp(largest, &exponent);
        double sum = 0.0;
        for (const auto& column : items)
            for (double v : column) {
                const double scaled = std::ldexp(v, -exponent);
                sum = sum + scaled * scaled;
            }
        return CheckedFinite(std::ldexp(std::sqrt(sum), exponent));
    }
    case TNorm::Two:
        break;
    }
    if (NoElements(a))
        return 0.0;
    return RunEigen([&]() -> double {
        VectorXd values;
        if (!SingularValuesOf(a, values))
            return 0.0;
        return CheckedFinite(values(0));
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
    return RunEigen([&]() -> double {
        VectorXd values;
        if (!SingularValuesOf(a, values))
            return 0.0;
        const double smallest = values(values.size() - 1);
        if (smallest == 0.0)
            return std::numeric_limits<double>::infinity();
        return values(0) / smallest; // +infinity when beyond the range, as documented
    });
}

std::optional<TLuFactors> LuFactors(TMatrix& a)
{
    if (!AcceptsSquare(a, kLuNotSquare))
        return std::nullopt;
    if (NoElements(a))
        return TLuFactors{};
    return RunEigen([&]() -> std::optional<TLuFactors> {
        bool zeroPivot = false;
        const Eigen::PartialPivLU<MatrixXd> lu = PivotedLu(a, zeroPivot);
        const MatrixXd p = lu.permutationP().toDenseMatrix().cast<double>();
        return TLuFactors{FromEigen(p), FromEigen(lu.matrixLU(), TPart::UnitLower),
                          FromEigen(lu.matrixLU(), TPart::Upper)};
    });
}

std::optional<TQrFactors> QrFactors(TMatrix& a)
{
    if (!AcceptsElements(a))
        return std::nullopt;
    return RunEigen([&]() -> std::optional<TQrFactors> {
        const Index m = a.Data.RowCount;
        const Index n = a.Data.ColCount;
        if (NoElements(a))
            return TQrFactors{FromEigen(MatrixXd::Identity(m, m)), FromEigen(MatrixXd::Zero(m, n))};
        // Factored in place in the first n columns of an m x max(m, n) array, which
        // then becomes Q in place: LAPACK's dorgqr forms it from the reflections
        // 1.7 times faster than Eigen applying them to the identity itself.
        MatrixXd work(m, std::max(m, n));
        CopyToEigen(a, work.leftCols(n));
        Eigen::Ref<MatrixXd> factored = work.leftCols(n);
        const Eigen::HouseholderQR<Eigen::Ref<MatrixXd>> qr(factored);
        TMatrix r = FromEigen(work.leftCols(n), TPart::Upper);
        VectorXd tau = qr.hCoeffs();
        const lapack_int info = LAPACKE_dorgqr(LAPACK_COL_MAJOR, lapack_int(m), lapack_int(m), lapack_int(tau.size()),
                                               work.data(), lapack_int(m), tau.data());
        if (info == LAPACK_WORK_MEMORY_ERROR)
            throw EOutOfMemory();
        if (info != 0) // only an argument out of range, which these are not
            throw EInvalidOp();
        return TQrFactors{FromEigen(work.leftCols(m)), std::move(r)};
    });
}

std::unique_ptr<TMatrix> CholeskyFactor(TMatrix& a)
{
    if (!AcceptsSquare(a, kCholeskyNotSquare))
        return nullptr;
    if (!NearlySymmetric(a)) {
        a.ErrorText = kNotSymmetric;
        return nullptr;
    }
    if (NoElements(a))
        return std::make_unique<TMatrix>();
    return RunEigen([&]() -> std::unique_ptr<TMatrix> {
        const Eigen::LLT<MatrixXd> llt(SymmetricPart(a));
        if (llt.info() != Eigen::Success) {
            a.ErrorText = kNotPositiveDefinite;
            return nullptr;
        }
        return std::make_unique<TMatrix>(FromEigen(llt.matrixLLT(), TPart::Lower));
    });
}

std::optional<TSvdFactors> SvdFactors(TMatrix& a)
{
    if (!AcceptsElements(a))
        return std::nullopt;
    return RunEigen([&]() -> std::optional<TSvdFactors> {
        const Index m = a.Data.RowCount;
        const Index n = a.Data.ColCount;
        if (NoElements(a)) // any orthogonal U and V will do
            return TSvdFactors{FromEigen(MatrixXd::Identity(m, m)), FromEigen(MatrixXd::Zero(m, n)),
                               FromEigen(MatrixXd::Identity(n, n))};
        const Eigen::BDCSVD<MatrixXd> svd(ToEigen(a), Eigen::ComputeFullU | Eigen::ComputeFullV);
        if (svd.info() != Eigen::Success) {
            a.ErrorText = kSvdNoConvergence;
            return std::nullopt;
        }
        MatrixXd s = MatrixXd::Zero(m, n);
        s.diagonal() = svd.singularValues();
        return TSvdFactors{FromEigen(svd.matrixU()), FromEigen(s), FromEigen(svd.matrixV())};
    });
}

std::unique_ptr<TMatrix> SingularValues(TMatrix& a)
{
    if (!AcceptsElements(a))
        return nullptr;
    return RunEigen([&]() -> std::unique_ptr<TMatrix> {
        VectorXd values;
        if (!SingularValuesOf(a, values))
            return nullptr;
        return NewFromEigen(values);
    });
}

std::unique_ptr<TMatrix> Eigenvalues(TMatrix& a)
{
    if (!AcceptsSquare(a, kEigenNotSquare))
        return nullptr;
    return RunEigen([&]() -> std::unique_ptr<TMatrix> {
        const std::optional<TEigenResult> result = SolveEigen(a, false);
        return result ? NewFromEigen(result->Values) : nullptr;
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
    return RunEigen([&]() -> std::optional<TEigenDecomposition> {
        const std::optional<TEigenResult> result = SolveEigen(a, true);
        if (!result)
            return std::nullopt;
        return TEigenDecomposition{FromEigen(result->Values), FromEigen(result->Vectors)};
    });
}

std::unique_ptr<TMatrix> PseudoInverse(TMatrix& a)
{
    if (!AcceptsElements(a))
        return nullptr;
    return RunEigen([&]() -> std::unique_ptr<TMatrix> {
        const Index m = a.Data.RowCount;
        const Index n = a.Data.ColCount;
        if (NoElements(a))
            return NewFromEigen(MatrixXd::Zero(n, m));
        const Eigen::BDCSVD<MatrixXd> svd(ToEigen(a), Eigen::ComputeThinU | Eigen::ComputeThinV);
        if (svd.info() != Eigen::Success) {
            a.ErrorText = kSvdNoConvergence;
            return nullptr;
        }
        const VectorXd& sigma = svd.singularValues();
        const double tolerance = double(std::max(m, n)) * std::numeric_limits<double>::epsilon() * sigma(0);
        VectorXd inverted = VectorXd::Zero(sigma.size());
        for (Index k = 0; k < sigma.size(); ++k)
            if (sigma(k) > tolerance)
                inverted(k) = 1.0 / sigma(k);
        return NewFromEigen(svd.matrixV() * inverted.asDiagonal() * svd.matrixU().transpose());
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
    return RunEigen([&]() -> std::unique_ptr<TMatrix> {
        // Without elements every x fits equally well; the least of them is 0.
        if (NoElements(a))
            return NewFromEigen(MatrixXd::Zero(a.Data.ColCount, b.Data.ColCount));
        const Eigen::CompleteOrthogonalDecomposition<MatrixXd> cod(ToEigen(a));
        return NewFromEigen(cod.solve(ToEigen(b)));
    });
}

double BlockedLuDeterminant(TMatrix& a)
{
    if (!AcceptsSquare(a, kDeterminantNotSquare))
        return 0.0;
    if (NoElements(a))
        return 1.0; // the empty product, as the expansion gives
    // The engine's own blocked LU, the one its determinant uses.
    return RunEigen([&]() -> double { return LuDeterminant(a.Data.Items); });
}

std::unique_ptr<TMatrix> BlockedLuInverse(TMatrix& a)
{
    if (!AcceptsSquare(a, kInverseNotSquare))
        return nullptr;
    if (NoElements(a))
        return std::make_unique<TMatrix>();
    return RunEigen([&]() -> std::unique_ptr<TMatrix> {
        TColumns inverse;
        if (!LuInverse(a.Data.Items, inverse)) {
            a.ErrorText = kSingular;
            return nullptr;
        }
        return FromColumns(std::move(inverse), a.Data.ColCount, a.Data.RowCount);
    });
}
