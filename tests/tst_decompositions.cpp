// Floating-point decompositions: every factorisation reproduces its matrix to
// rounding with factors of the promised shape and structure, known spectra come
// out right, and refused arguments leave a message and no result.
#include <QTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include <mpfr.h> // the engine links MPFR for its exact answers; here it computes a reference

#include "Decompositions.h"
#include "EngineTestSupport.h"
#include "Errors.h"

Q_DECLARE_METATYPE(TMatrix)

namespace {

using TComplex = std::complex<double>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEps = std::numeric_limits<double>::epsilon();

// The bound every residual and orthogonality test uses, relative to the norm.
constexpr double kResidualFactor = 1e-13;

const QString kNotFinite = "Среди элементов матрицы есть бесконечность или не-число!";
const QString kRightSideNotFinite = "Среди элементов правой части есть бесконечность или не-число!";
const QString kTraceNotSquare = "След вычисляется только для квадратных матриц!";
const QString kLuNotSquare = "LU-разложение выполняется только для квадратных матриц!";
const QString kCholeskyNotSquare = "Разложение Холецкого выполняется только для квадратных матриц!";
const QString kNotSymmetric = "Матрица не симметрична; разложение Холецкого невозможно!";
const QString kNotPositiveDefinite = "Матрица не является положительно определенной; разложение Холецкого невозможно!";
const QString kEigenNotSquare = "Собственные значения и векторы существуют только для квадратных матриц!";
const QString kNoElements = "Матрица не содержит элементов!";
const QString kRowCount = "Число строк правой части не совпадает с числом строк матрицы системы!";
const QString kDeterminantNotSquare = "Определитель вычисляется только для квадратных матриц!";
const QString kInverseNotSquare = "Обратная матрица существует только для квадратных матриц!";
const QString kSingular = "Определитель матрицы равен 0; обратная матрица не существует!";

// Element (column c, row r), both from 0.
double At(const TMatrix& m, int c, int r) { return m.Data.Items[size_t(c)][size_t(r)]; }
int Rows(const TMatrix& m) { return m.Data.RowCount; }
int Cols(const TMatrix& m) { return m.Data.ColCount; }

// Helpers take rows first (m x n), as the decompositions are described.
TMatrix Random(int rows, int cols, unsigned seed, double scale = 1.0)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    TMatrix m;
    m.SetSize(cols, rows);
    for (auto& column : m.Data.Items)
        for (double& v : column)
            v = scale * value(random);
    return m;
}

TMatrix Zero(int rows, int cols)
{
    TMatrix m;
    m.SetSize(cols, rows);
    return m;
}

TMatrix Identity(int n)
{
    TMatrix m = Zero(n, n);
    m.MakeIdentity();
    return m;
}

TMatrix Product(const TMatrix& a, const TMatrix& b)
{
    TMatrix left = a;
    return *left.Product(b, false);
}

TMatrix Transposed(const TMatrix& a)
{
    TMatrix copy = a;
    return *copy.Transpose(false);
}

TMatrix Sum(const TMatrix& a, const TMatrix& b)
{
    TMatrix left = a;
    return *left.Sum(b, false);
}

// sqrt of a sum of squares, scaled by the largest term so that elements near
// 1e200 or 1e-200 neither overflow nor vanish when squared.
double ScaledLength(const std::vector<double>& terms)
{
    double largest = 0.0;
    for (double t : terms)
        largest = std::max(largest, std::fabs(t));
    if (largest == 0.0 || !std::isfinite(largest))
        return largest;
    double sum = 0.0;
    for (double t : terms)
        sum += (t / largest) * (t / largest);
    return largest * std::sqrt(sum);
}

double Frobenius(const TMatrix& a)
{
    std::vector<double> terms;
    for (const auto& column : a.Data.Items)
        terms.insert(terms.end(), column.begin(), column.end());
    return ScaledLength(terms);
}

double Distance(const TMatrix& a, const TMatrix& b)
{
    if (!a.SameSize(b))
        return kInf;
    std::vector<double> terms;
    for (int c = 0; c < Cols(a); ++c)
        for (int r = 0; r < Rows(a); ++r)
            terms.push_back(At(a, c, r) - At(b, c, r));
    return ScaledLength(terms);
}

// |Q^T Q - I|: zero for orthonormal columns.
double Orthogonality(const TMatrix& q) { return Distance(Product(Transposed(q), q), Identity(Cols(q))); }

bool UpperTriangular(const TMatrix& m)
{
    for (int c = 0; c < Cols(m); ++c)
        for (int r = c + 1; r < Rows(m); ++r)
            if (At(m, c, r) != 0.0)
                return false;
    return true;
}

bool LowerTriangular(const TMatrix& m) { return UpperTriangular(Transposed(m)); }

bool Permutation(const TMatrix& p)
{
    const int n = Rows(p);
    std::vector<int> rowOnes(size_t(n), 0);
    for (int c = 0; c < Cols(p); ++c) {
        int ones = 0;
        for (int r = 0; r < n; ++r) {
            const double v = At(p, c, r);
            if (v != 0.0 && v != 1.0)
                return false;
            if (v == 1.0) {
                ++ones;
                ++rowOnes[size_t(r)];
            }
        }
        if (ones != 1)
            return false;
    }
    return std::all_of(rowOnes.begin(), rowOnes.end(), [](int k) { return k == 1; });
}

// The bound for a residual of `a`: 1e-13 * size * |A|.
double Bound(const TMatrix& a) { return kResidualFactor * std::max(Rows(a), Cols(a)) * Frobenius(a); }

// Eigenvalue k (row k from 0) of an n x 1 or n x 2 result.
TComplex Eigenvalue(const TMatrix& values, int k)
{
    return {At(values, 0, k), Cols(values) == 2 ? At(values, 1, k) : 0.0};
}

// The eigenvectors as complex vectors, one per eigenvalue, read as the header
// describes: a pair's columns hold the real and imaginary part of the vector of
// its member with the positive imaginary part (the second row); the first
// member's vector is its conjugate. Also checks that layout.
std::vector<std::vector<TComplex>> ComplexEigenvectors(const TMatrix& values, const TMatrix& vectors)
{
    const int n = Rows(values);
    std::vector<std::vector<TComplex>> result(size_t(n), std::vector<TComplex>(size_t(n), 0.0));
    for (int k = 0; k < n; ++k) {
        const TComplex lambda = Eigenvalue(values, k);
        if (lambda.imag() == 0.0) {
            for (int r = 0; r < n; ++r)
                result[size_t(k)][size_t(r)] = At(vectors, k, r);
            continue;
        }
        // The negative member first, its partner next, as exact conjugates.
        if (lambda.imag() > 0.0 || k + 1 >= n || Eigenvalue(values, k + 1) != std::conj(lambda))
            return {};
        for (int r = 0; r < n; ++r) {
            const TComplex v(At(vectors, k, r), At(vectors, k + 1, r));
            result[size_t(k)][size_t(r)] = std::conj(v);
            result[size_t(k + 1)][size_t(r)] = v;
        }
        ++k;
    }
    return result;
}

// sqrt(sum over k of |A v_k - lambda_k v_k|^2), in complex arithmetic.
double EigenResidual(const TMatrix& a, const TMatrix& values, const std::vector<std::vector<TComplex>>& vectors)
{
    const int n = Rows(a);
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        const TComplex lambda = Eigenvalue(values, k);
        for (int r = 0; r < n; ++r) {
            TComplex av = 0.0;
            for (int c = 0; c < n; ++c)
                av += At(a, c, r) * vectors[size_t(k)][size_t(c)];
            sum += std::norm(av - lambda * vectors[size_t(k)][size_t(r)]);
        }
    }
    return std::sqrt(sum);
}

double Length(const std::vector<TComplex>& v)
{
    double sum = 0.0;
    for (const TComplex& x : v)
        sum += std::norm(x);
    return std::sqrt(sum);
}

// The phase rule of the header: the first component whose modulus is within a
// relative 1e-6 of the largest is real and positive.
bool PhaseFixed(const std::vector<TComplex>& v)
{
    double largest = 0.0;
    for (const TComplex& x : v)
        largest = std::max(largest, std::abs(x));
    for (const TComplex& x : v)
        if (std::abs(x) >= (1.0 - 1e-6) * largest)
            return x.imag() == 0.0 && x.real() > 0.0;
    return false;
}

// Sorted by real part, then by the modulus of the imaginary part.
bool EigenOrder(const TMatrix& values)
{
    for (int k = 0; k + 1 < Rows(values); ++k) {
        const TComplex x = Eigenvalue(values, k);
        const TComplex y = Eigenvalue(values, k + 1);
        if (x.real() > y.real() || (x.real() == y.real() && std::abs(x.imag()) > std::abs(y.imag())))
            return false;
    }
    return true;
}

bool Symmetric(const TMatrix& a) { return a.IsEqual(Transposed(a)); }

// Classic test matrices.
TMatrix Frank(int n)
{
    TMatrix f = Zero(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = std::max(1, i - 1); j <= n; ++j)
            f.Data.Items[size_t(j - 1)][size_t(i - 1)] = double(n + 1 - std::max(i, j));
    return f;
}

// Symmetric tridiagonal: the given diagonal, `off` beside it.
TMatrix Tridiagonal(const std::vector<double>& diagonal, double off)
{
    const int n = int(diagonal.size());
    TMatrix t = Zero(n, n);
    for (int k = 0; k < n; ++k) {
        t.Data.Items[size_t(k)][size_t(k)] = diagonal[size_t(k)];
        if (k + 1 < n) {
            t.Data.Items[size_t(k)][size_t(k + 1)] = off;
            t.Data.Items[size_t(k + 1)][size_t(k)] = off;
        }
    }
    return t;
}

std::vector<double> WilkinsonDiagonal(int n)
{
    std::vector<double> d;
    for (int k = 0; k < n; ++k)
        d.push_back(std::fabs(double((n - 1) / 2 - k)));
    return d;
}

TMatrix Rotation(double theta)
{
    return ByRows({{std::cos(theta), -std::sin(theta)}, {std::sin(theta), std::cos(theta)}});
}

// D M D^-1 for the diagonal D = diag(2^e[0], 2^e[1], ...): exactly similar to
// M (powers of two scale without rounding), but badly scaled when the
// exponents are far apart.
TMatrix ScaledSimilar(const TMatrix& m, const std::vector<int>& exponents)
{
    TMatrix a = m;
    for (int c = 0; c < Cols(m); ++c)
        for (int r = 0; r < Rows(m); ++r)
            a.Data.Items[size_t(c)][size_t(r)] = std::ldexp(At(m, c, r), exponents[size_t(r)] - exponents[size_t(c)]);
    return a;
}

// Eigenvalues of a symmetric tridiagonal matrix with off-diagonal elements all
// equal to `off`, by bisection on the Sturm count in 256-bit arithmetic. The
// count of negative pivots of T - xI (its LDL^T factorisation) is the number of
// eigenvalues below x; computed with 256 bits it is exact for a matrix within
// about 2^-250 of T, so after 200 halvings of the Gershgorin interval each
// eigenvalue is known to far beyond double precision.
std::vector<double> SturmEigenvalues(const std::vector<double>& diagonal, double off)
{
    constexpr mpfr_prec_t kBits = 256;
    struct TReal {
        mpfr_t v;
        TReal() { mpfr_init2(v, kBits); }
        ~TReal() { mpfr_clear(v); }
        TReal(const TReal&) = delete;
        TReal& operator=(const TReal&) = delete;
    };
    const int n = int(diagonal.size());
    TReal offSquared, pivot, term, lower, upper, middle;
    mpfr_set_d(offSquared.v, off, MPFR_RNDN);
    mpfr_sqr(offSquared.v, offSquared.v, MPFR_RNDN);
    const auto below = [&](const mpfr_t x) {
        int count = 0;
        for (int k = 0; k < n; ++k) {
            // pivot = d_k - x - off^2 / previous pivot
            if (k == 0) {
                mpfr_set_d(term.v, 0.0, MPFR_RNDN);
            } else {
                if (mpfr_zero_p(pivot.v)) // a zero pivot counts as a tiny positive one
                    mpfr_set_ui_2exp(pivot.v, 1, -400, MPFR_RNDN);
                mpfr_div(term.v, offSquared.v, pivot.v, MPFR_RNDN);
            }
            mpfr_set_d(pivot.v, diagonal[size_t(k)], MPFR_RNDN);
            mpfr_sub(pivot.v, pivot.v, x, MPFR_RNDN);
            mpfr_sub(pivot.v, pivot.v, term.v, MPFR_RNDN);
            if (mpfr_sgn(pivot.v) < 0)
                ++count;
        }
        return count;
    };
    double radius = 0.0; // Gershgorin
    for (double d : diagonal)
        radius = std::max(radius, std::fabs(d) + 2.0 * std::fabs(off));
    std::vector<double> eigenvalues;
    for (int k = 0; k < n; ++k) {
        // The (k+1)-th smallest lies in [lower, upper]: below(lower) <= k < below(upper).
        mpfr_set_d(lower.v, -radius - 1.0, MPFR_RNDN);
        mpfr_set_d(upper.v, radius + 1.0, MPFR_RNDN);
        for (int step = 0; step < 200; ++step) {
            mpfr_add(middle.v, lower.v, upper.v, MPFR_RNDN);
            mpfr_div_2ui(middle.v, middle.v, 1, MPFR_RNDN);
            if (below(middle.v) > k)
                mpfr_set(upper.v, middle.v, MPFR_RNDN);
            else
                mpfr_set(lower.v, middle.v, MPFR_RNDN);
        }
        eigenvalues.push_back(mpfr_get_d(lower.v, MPFR_RNDN));
    }
    return eigenvalues;
}

// One operation of the unit by name, for the table of refusals; false when it
// gave no result (for the functions that return a number: when it left a message).
bool RunOperation(const QString& op, TMatrix& a, const TMatrix& b)
{
    const std::function<bool(TNorm)> norm = [&](TNorm kind) {
        Norm(a, kind);
        return !a.HasError(false);
    };
    if (op == "trace") {
        Trace(a);
        return !a.HasError(false);
    }
    if (op == "norm 1")
        return norm(TNorm::One);
    if (op == "norm 2")
        return norm(TNorm::Two);
    if (op == "norm inf")
        return norm(TNorm::Infinity);
    if (op == "norm F")
        return norm(TNorm::Frobenius);
    if (op == "cond") {
        ConditionNumber2(a);
        return !a.HasError(false);
    }
    if (op == "lu")
        return LuFactors(a).has_value();
    if (op == "qr")
        return QrFactors(a).has_value();
    if (op == "cholesky")
        return CholeskyFactor(a) != nullptr;
    if (op == "svd")
        return SvdFactors(a).has_value();
    if (op == "singular values")
        return SingularValues(a) != nullptr;
    if (op == "eigenvalues")
        return Eigenvalues(a) != nullptr;
    if (op == "eigenvectors")
        return Eigenvectors(a) != nullptr;
    if (op == "eigen decomposition")
        return EigenDecomposition(a).has_value();
    if (op == "pseudo-inverse")
        return PseudoInverse(a) != nullptr;
    if (op == "least squares")
        return LeastSquares(a, b) != nullptr;
    if (op == "determinant") {
        BlockedLuDeterminant(a);
        return !a.HasError(false);
    }
    if (op == "inverse")
        return BlockedLuInverse(a) != nullptr;
    qFatal("unknown operation");
}

const QStringList kAllOperations = {"trace", "norm 1", "norm 2", "norm inf", "norm F", "cond",
                                    "lu", "qr", "cholesky", "svd", "singular values", "eigenvalues",
                                    "eigenvectors", "eigen decomposition", "pseudo-inverse",
                                    "least squares", "determinant", "inverse"};

} // namespace

class TestDecompositions : public QObject {
    Q_OBJECT

private slots:
    void factorisations_data();
    void factorisations();
    void knownSpectra_data();
    void knownSpectra();
    void frankMatrix_data();
    void frankMatrix();
    void wilkinsonCloseEigenvalues();
    void badlyScaledEigenvalues_data();
    void badlyScaledEigenvalues();
    void leastSquaresKnownAnswers_data();
    void leastSquaresKnownAnswers();
    void norms_data();
    void norms();
    void overflowIsARunError();
    void choleskySymmetryTolerance_data();
    void choleskySymmetryTolerance();
    void refusals_data();
    void refusals();
    void withoutElements();
};

void TestDecompositions::factorisations_data()
{
    QTest::addColumn<TMatrix>("a");
    TMatrix symmetric = Random(6, 6, 3);
    symmetric = Sum(symmetric, Transposed(symmetric));
    QTest::newRow("random 5x5") << Random(5, 5, 1);
    QTest::newRow("random 60x60 (blocked paths)") << Random(60, 60, 2);
    QTest::newRow("symmetric 6x6") << symmetric;
    QTest::newRow("defective [[1,1],[0,1]]") << ByRows({{1, 1}, {0, 1}});
    QTest::newRow("singular 3x3") << ByRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    QTest::newRow("zero 3x3") << Zero(3, 3);
    QTest::newRow("1x1") << ByRows({{-2.5}});
    QTest::newRow("rotation by 90 degrees") << ByRows({{0, -1}, {1, 0}});
    QTest::newRow("tall 7x4") << Random(7, 4, 4);
    QTest::newRow("wide 4x7") << Random(4, 7, 5);
    QTest::newRow("tall 80x50 (blocked paths)") << Random(80, 50, 6);
    QTest::newRow("large elements 1e100") << Random(5, 5, 7, 1e100);
    QTest::newRow("small elements 1e-100") << Random(4, 6, 8, 1e-100);
    // The edges of the LAPACK paths: a zero column (SVD, least squares), a
    // rank below both sizes (least squares decides it), a badly scaled and a
    // defective matrix (the general eigensolver and its balancing).
    TMatrix zeroColumn = Random(5, 4, 9);
    zeroColumn.Data.Items[2].assign(5, 0.0);
    QTest::newRow("a zero column 5x4") << zeroColumn;
    QTest::newRow("rank 2, 7x5") << Product(Random(7, 2, 10), Random(2, 5, 11));
    QTest::newRow("badly scaled 3x3") << ScaledSimilar(ByRows({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}), {0, 20, 40});
    QTest::newRow("defective 3x3, companion of (x - 2)^3") << ByRows({{0, 1, 0}, {0, 0, 1}, {8, -12, 6}});
}

void TestDecompositions::factorisations()
{
    QFETCH(TMatrix, a);
    const TMatrix before = a;
    const int m = Rows(a);
    const int n = Cols(a);
    const double bound = Bound(a);

    // QR
    const std::optional<TQrFactors> qr = QrFactors(a);
    QVERIFY(qr);
    QCOMPARE(Rows(qr->Q), m);
    QCOMPARE(Cols(qr->Q), m);
    QCOMPARE(Rows(qr->R), m);
    QCOMPARE(Cols(qr->R), n);
    QVERIFY(Distance(a, Product(qr->Q, qr->R)) <= bound);
    QVERIFY(Orthogonality(qr->Q) <= kResidualFactor * m);
    QVERIFY(UpperTriangular(qr->R));

    // SVD
    const std::optional<TSvdFactors> svd = SvdFactors(a);
    QVERIFY(svd);
    QCOMPARE(Rows(svd->U), m);
    QCOMPARE(Cols(svd->U), m);
    QCOMPARE(Rows(svd->S), m);
    QCOMPARE(Cols(svd->S), n);
    QCOMPARE(Rows(svd->V), n);
    QCOMPARE(Cols(svd->V), n);
    QVERIFY(Distance(a, Product(Product(svd->U, svd->S), Transposed(svd->V))) <= bound);
    QVERIFY(Orthogonality(svd->U) <= kResidualFactor * m);
    QVERIFY(Orthogonality(svd->V) <= kResidualFactor * n);
    const int k = std::min(m, n);
    const std::unique_ptr<TMatrix> sigma = SingularValues(a);
    QVERIFY(sigma);
    QCOMPARE(Rows(*sigma), k);
    QCOMPARE(Cols(*sigma), 1);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < m; ++r) {
            if (r != c) {
                QCOMPARE(At(svd->S, c, r), 0.0);
                continue;
            }
            QVERIFY(At(svd->S, c, c) >= 0.0);
            QVERIFY(c == 0 || At(svd->S, c, c) <= At(svd->S, c - 1, c - 1));
            QVERIFY(std::fabs(At(svd->S, c, c) - At(*sigma, 0, c)) <= bound);
        }
    QCOMPARE(Norm(a, TNorm::Two), At(*sigma, 0, 0));

    // Pseudo-inverse: the four Penrose conditions.
    const std::unique_ptr<TMatrix> pinv = PseudoInverse(a);
    QVERIFY(pinv);
    QCOMPARE(Rows(*pinv), n);
    QCOMPARE(Cols(*pinv), m);
    const double pinvNorm = Frobenius(*pinv);
    const TMatrix ax = Product(a, *pinv);
    const TMatrix xa = Product(*pinv, a);
    QVERIFY(Distance(Product(ax, a), a) <= bound);
    QVERIFY(Distance(Product(xa, *pinv), *pinv) <= bound * pinvNorm * pinvNorm);
    QVERIFY(Distance(ax, Transposed(ax)) <= bound * pinvNorm);
    QVERIFY(Distance(xa, Transposed(xa)) <= bound * pinvNorm);

    // Least squares: the normal equations hold to the backward error, and the
    // answer is the least one, A+ b, to the sensitivity of the problem.
    const TMatrix b = Random(m, 2, 99, Frobenius(a) + 1.0);
    const std::unique_ptr<TMatrix> x = LeastSquares(a, b);
    QVERIFY(x);
    QCOMPARE(Rows(*x), n);
    QCOMPARE(Cols(*x), 2);
    TMatrix residual = Product(a, *x);
    residual.Difference(b, true);
    const double normA = Frobenius(a);
    QVERIFY(Frobenius(Product(Transposed(a), residual)) <=
            bound * (normA * Frobenius(*x) + Frobenius(b) + Frobenius(residual)));
    QVERIFY(Distance(*x, Product(*pinv, b)) <= bound * pinvNorm * pinvNorm * Frobenius(b) * (1.0 + normA * pinvNorm));

    // Cholesky of the positive definite A^T A + I (exactly symmetric: the
    // product sums the same terms in the same order on both sides).
    const TMatrix spd = Sum(Product(Transposed(a), a), Identity(n));
    QVERIFY(Symmetric(spd));
    TMatrix spdOperand = spd;
    const std::unique_ptr<TMatrix> l = CholeskyFactor(spdOperand);
    QVERIFY(l);
    QVERIFY(LowerTriangular(*l));
    for (int d = 0; d < n; ++d)
        QVERIFY(At(*l, d, d) > 0.0);
    QVERIFY(Distance(spd, Product(*l, Transposed(*l))) <= Bound(spd));

    if (m == n) {
        // LU
        const std::optional<TLuFactors> lu = LuFactors(a);
        QVERIFY(lu);
        QVERIFY(Permutation(lu->P));
        QVERIFY(LowerTriangular(lu->L));
        QVERIFY(UpperTriangular(lu->U));
        for (int c = 0; c < n; ++c) {
            QCOMPARE(At(lu->L, c, c), 1.0);
            for (int r = c + 1; r < n; ++r)
                QVERIFY(std::fabs(At(lu->L, c, r)) <= 1.0); // partial pivoting
        }
        QVERIFY(Distance(Product(lu->P, a), Product(lu->L, lu->U)) <= bound);

        // Determinant and inverse by the same LU
        bool zeroPivot = false;
        for (int d = 0; d < n; ++d)
            zeroPivot = zeroPivot || At(lu->U, d, d) == 0.0;
        TMatrix exactOperand = a;
        const double exact = exactOperand.ExactDeterminant();
        if (exactOperand.HasError(false)) { // beyond the range of double
            QVERIFY_THROWS_EXCEPTION(EOverflow, BlockedLuDeterminant(a));
        } else {
            // By Hadamard's inequality no cofactor exceeds |A|^(n-1), so an error
            // of `bound` in the elements moves the determinant by no more than this.
            const double det = BlockedLuDeterminant(a);
            QVERIFY(!a.HasError(false));
            QVERIFY(std::fabs(det - exact) <= bound * std::pow(Frobenius(a), n - 1));
            if (zeroPivot)
                QCOMPARE(det, 0.0);
        }
        const std::unique_ptr<TMatrix> inverse = BlockedLuInverse(a);
        if (zeroPivot) {
            QVERIFY(!inverse);
            QCOMPARE(Q(a.ErrorText), kSingular);
            a.HasError(true);
        } else {
            QVERIFY(inverse);
            if (exact != 0.0)
                QVERIFY(Distance(Product(a, *inverse), Identity(n)) <= bound * Frobenius(*inverse));
        }

        // Eigenvalues and eigenvectors
        const std::optional<TEigenDecomposition> eigen = EigenDecomposition(a);
        QVERIFY(eigen);
        QCOMPARE(Rows(eigen->Values), n);
        QVERIFY(Cols(eigen->Values) == 1 || Cols(eigen->Values) == 2);
        QVERIFY(EigenOrder(eigen->Values));
        const auto vectors = ComplexEigenvectors(eigen->Values, eigen->Vectors);
        QCOMPARE(int(vectors.size()), n);
        QVERIFY(EigenResidual(a, eigen->Values, vectors) <= bound);
        for (const auto& v : vectors) {
            QVERIFY(std::fabs(Length(v) - 1.0) <= kResidualFactor * n);
            QVERIFY(PhaseFixed(v));
        }
        double realParts = 0.0;
        bool complex = false;
        for (int r = 0; r < n; ++r) {
            realParts += Eigenvalue(eigen->Values, r).real();
            complex = complex || Eigenvalue(eigen->Values, r).imag() != 0.0;
        }
        QCOMPARE(Cols(eigen->Values), complex ? 2 : 1); // n x 2 only when some are not real
        QVERIFY(std::fabs(realParts - Trace(a)) <= bound);
        if (Symmetric(a)) {
            QCOMPARE(Cols(eigen->Values), 1);
            QVERIFY(Orthogonality(eigen->Vectors) <= kResidualFactor * n);
        }
        // The separate calls: the vectors are the same computation, the values
        // alone come from a solver that skips the vectors and may round otherwise.
        const std::unique_ptr<TMatrix> values = Eigenvalues(a);
        QVERIFY(values);
        QVERIFY(Distance(*values, eigen->Values) <= bound);
        const std::unique_ptr<TMatrix> vectorsAlone = Eigenvectors(a);
        QVERIFY(vectorsAlone);
        QVERIFY(vectorsAlone->IsEqual(eigen->Vectors));

    }

    QVERIFY(!a.HasError(false));
    QVERIFY(a.IsEqual(before));
}

void TestDecompositions::knownSpectra_data()
{
    QTest::addColumn<TMatrix>("a");
    QTest::addColumn<QVector<double>>("re");
    QTest::addColumn<QVector<double>>("im"); // empty: every eigenvalue real, an n x 1 result

    for (int n : {5, 20}) {
        QVector<double> expected;
        for (int k = 1; k <= n; ++k)
            expected << 2.0 - 2.0 * std::cos(k * std::numbers::pi / (n + 1));
        QTest::addRow("tridiagonal (2, -1), n = %d", n)
            << Tridiagonal(std::vector<double>(size_t(n), 2.0), -1.0) << expected << QVector<double>{};
    }
    // A small angle keeps its small imaginary parts: no threshold makes them 0.
    for (double theta : {0.3, 2.0, 1e-10}) {
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        QTest::addRow("rotation by %g", theta) << Rotation(theta) << QVector<double>{c, c} << QVector<double>{-s, s};
    }
    QTest::newRow("two pairs with one real part: +-i before +-2i")
        << ByRows({{0, -2, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, -1}, {0, 0, 1, 0}}) << QVector<double>{0, 0, 0, 0}
        << QVector<double>{-1, 1, -2, 2};
    QTest::newRow("a real eigenvalue after a pair")
        << ByRows({{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}) << QVector<double>{0, 0, 1} << QVector<double>{-1, 1, 0};
    QTest::newRow("upper triangular, not symmetric")
        << ByRows({{3, 1, 2}, {0, -1, 4}, {0, 0, 2}}) << QVector<double>{-1, 2, 3} << QVector<double>{};
    QTest::newRow("defective [[1,1],[0,1]]") << ByRows({{1, 1}, {0, 1}}) << QVector<double>{1, 1} << QVector<double>{};
}

void TestDecompositions::knownSpectra()
{
    QFETCH(TMatrix, a);
    QFETCH(QVector<double>, re);
    QFETCH(QVector<double>, im);
    const std::unique_ptr<TMatrix> values = Eigenvalues(a);
    QVERIFY(values);
    QCOMPARE(Rows(*values), int(re.size()));
    QCOMPARE(Cols(*values), im.isEmpty() ? 1 : 2);
    // Every one of these is well conditioned (normal, or triangular with
    // separated or exactly representable eigenvalues).
    const double tolerance = Bound(a);
    for (int k = 0; k < re.size(); ++k) {
        QVERIFY2(std::fabs(At(*values, 0, k) - re[k]) <= tolerance, qPrintable(QString::number(k)));
        if (!im.isEmpty())
            QVERIFY2(std::fabs(At(*values, 1, k) - im[k]) <= tolerance, qPrintable(QString::number(k)));
    }
}

void TestDecompositions::frankMatrix_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("pairTolerance");
    // The small eigenvalues of the Frank matrix are ill conditioned, increasingly
    // with n (the reason it is a classic test): their products with their large
    // partners keep fewer digits than the large ones do.
    QTest::newRow("n = 6") << 6 << 3e-13;
    QTest::newRow("n = 12") << 12 << 3e-7;
}

void TestDecompositions::frankMatrix()
{
    QFETCH(int, n);
    QFETCH(double, pairTolerance);
    TMatrix f = Frank(n);
    const std::unique_ptr<TMatrix> values = Eigenvalues(f);
    QVERIFY(values);
    QCOMPARE(Cols(*values), 1); // all real
    QCOMPARE(Rows(*values), n);
    const std::vector<double>& lambda = values->Data.Items[0];
    double sum = 0.0;
    double product = 1.0;
    for (int k = 0; k < n; ++k) {
        QVERIFY(lambda[size_t(k)] > 0.0);
        // Reciprocal pairs: the k-th smallest times the k-th largest is 1.
        QVERIFY2(std::fabs(lambda[size_t(k)] * lambda[size_t(n - 1 - k)] - 1.0) <= pairTolerance,
                 qPrintable(QString::number(lambda[size_t(k)] * lambda[size_t(n - 1 - k)] - 1.0)));
        sum += lambda[size_t(k)];
        product *= lambda[size_t(k)];
    }
    QVERIFY(std::fabs(sum - Trace(f)) <= Bound(f));
    QCOMPARE(Trace(f), n * (n + 1) / 2.0);
    QVERIFY(std::fabs(product - 1.0) <= pairTolerance); // det F = 1
}

void TestDecompositions::wilkinsonCloseEigenvalues()
{
    // W+ of order 21: diagonal 10, 9, ..., 1, 0, 1, ..., 10, ones beside it. Its
    // largest eigenvalues form a pair that agrees to about 1e-13 yet is distinct.
    const std::vector<double> diagonal = WilkinsonDiagonal(21);
    QCOMPARE(diagonal.front(), 10.0);
    QCOMPARE(diagonal[10], 0.0);
    TMatrix w = Tridiagonal(diagonal, 1.0);
    const std::vector<double> reference = SturmEigenvalues(diagonal, 1.0);
    const std::unique_ptr<TMatrix> values = Eigenvalues(w);
    QVERIFY(values);
    QCOMPARE(Cols(*values), 1);
    const std::vector<double>& lambda = values->Data.Items[0];
    // The symmetric solver is backward stable: each eigenvalue is off by no
    // more than a few units of rounding times |W| (about 10.75).
    const double tolerance = 8 * kEps * reference.back();
    for (int k = 0; k < 21; ++k)
        QVERIFY2(std::fabs(lambda[size_t(k)] - reference[size_t(k)]) <= tolerance,
                 qPrintable(QStringLiteral("%1: %2 vs %3").arg(k).arg(lambda[size_t(k)], 0, 'g', 17)
                                .arg(reference[size_t(k)], 0, 'g', 17)));
    // The reference agrees with the figures usually quoted for this pair.
    QVERIFY(reference[20] - reference[19] > 0.0 && reference[20] - reference[19] < 1e-13);
    QVERIFY(std::fabs(reference[20] - 10.746194182903393) < 1e-14);
    QVERIFY(std::fabs(reference[19] - 10.746194182903322) < 1e-14);
    // Told apart, in order.
    QVERIFY(lambda[20] > lambda[19]);
}

void TestDecompositions::badlyScaledEigenvalues_data()
{
    QTest::addColumn<TMatrix>("m");
    QTest::addColumn<QVector<int>>("exponents");
    QTest::addColumn<QVector<double>>("re"); // M's eigenvalues in the promised order
    QTest::addColumn<QVector<double>>("im"); // empty: all real
    // [[2, 1, 0], [1, 3, 1], [0, 1, 4]]: det(M - x I) = -(x - 3)(x^2 - 6x + 6),
    // so its eigenvalues are 3 - sqrt 3, 3 and 3 + sqrt 3 (worked by hand).
    const TMatrix m = ByRows({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}});
    const QVector<double> real{3 - std::sqrt(3.0), 3, 3 + std::sqrt(3.0)};
    QTest::newRow("scaled by 2^0, 2^20, 2^40") << m << QVector<int>{0, 20, 40} << real << QVector<double>{};
    QTest::newRow("scaled by 2^30, 2^-30, 2^0") << m << QVector<int>{30, -30, 0} << real << QVector<double>{};
    // The cyclic permutation: the cube roots of 1, -1/2 -+ i sqrt(3)/2 and 1.
    const double h = std::sqrt(3.0) / 2;
    QTest::newRow("cyclic permutation, scaled by 2^0, 2^40, 2^20")
        << ByRows({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}) << QVector<int>{0, 40, 20} << QVector<double>{-0.5, -0.5, 1}
        << QVector<double>{-h, h, 0};
}

void TestDecompositions::badlyScaledEigenvalues()
{
    // D M D^-1 has M's eigenvalues, but a norm far above M's. Balanced first, the
    // solver finds them to rounding relative to |M|, not to |D M D^-1| (without
    // the balancing these come out wrong from the fifth digit on, or real where
    // they are complex).
    QFETCH(TMatrix, m);
    QFETCH(QVector<int>, exponents);
    QFETCH(QVector<double>, re);
    QFETCH(QVector<double>, im);
    TMatrix a = ScaledSimilar(m, std::vector<int>(exponents.begin(), exponents.end()));
    QVERIFY(Frobenius(a) > 1e5 * Frobenius(m));
    const std::unique_ptr<TMatrix> values = Eigenvalues(a);
    QVERIFY(values);
    QCOMPARE(Rows(*values), int(re.size()));
    QCOMPARE(Cols(*values), im.isEmpty() ? 1 : 2);
    const double tolerance = Bound(m);
    for (int k = 0; k < re.size(); ++k) {
        const TComplex expected(re[k], im.isEmpty() ? 0.0 : im[k]);
        QVERIFY2(std::abs(Eigenvalue(*values, k) - expected) <= tolerance,
                 qPrintable(QStringLiteral("%1: %2").arg(k).arg(std::abs(Eigenvalue(*values, k) - expected))));
    }
    // The vectors too: A v = lambda v, each to rounding.
    const std::optional<TEigenDecomposition> eigen = EigenDecomposition(a);
    QVERIFY(eigen);
    const auto vectors = ComplexEigenvectors(eigen->Values, eigen->Vectors);
    QCOMPARE(int(vectors.size()), Rows(m));
    QVERIFY(EigenResidual(a, eigen->Values, vectors) <= Bound(a));
}

void TestDecompositions::leastSquaresKnownAnswers_data()
{
    QTest::addColumn<TMatrix>("a");
    QTest::addColumn<TMatrix>("b");
    QTest::addColumn<TMatrix>("x");
    // Worked by hand. [[1, 1], [1, 1]] x is (x1 + x2)(1, 1): the nearest to
    // (2, 0) has x1 + x2 = 1, and the least such x is (1/2, 1/2).
    QTest::newRow("rank 1, 2x2") << ByRows({{1, 1}, {1, 1}}) << ByRows({{2}, {0}}) << ByRows({{0.5}, {0.5}});
    // A zero column: x1 = (3, 4) . (5, 0) / 25 = 3/5, and x2, free, is 0.
    QTest::newRow("a zero column") << ByRows({{3, 0}, {4, 0}}) << ByRows({{5}, {0}}) << ByRows({{0.6}, {0}});
    // Wide: every x with x1 + 2 x2 = 5 fits exactly; the least is (1, 2).
    QTest::newRow("wide 1x2") << ByRows({{1, 2}}) << ByRows({{5}}) << ByRows({{1}, {2}});
    // Two right sides; column 3 = column 1 + column 2, so (1, 1, -1) spans the
    // kernel. b1 = A (1, 1, 2) = (3, 3, 6, 0) lies in the range: the answer is
    // (1, 1, 2) less its part along (1, 1, -1), which is 0, so (1, 1, 2) itself.
    // b2 = (0, 0, 0, 1) is orthogonal to the range (row 4 of A is 0): x = 0.
    QTest::newRow("rank 2, 4x3, two right sides")
        << ByRows({{1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {0, 0, 0}}) << ByRows({{3, 0}, {3, 0}, {6, 0}, {0, 1}})
        << ByRows({{1, 0}, {1, 0}, {2, 0}});
}

void TestDecompositions::leastSquaresKnownAnswers()
{
    QFETCH(TMatrix, a);
    QFETCH(TMatrix, b);
    QFETCH(TMatrix, x);
    const std::unique_ptr<TMatrix> answer = LeastSquares(a, b);
    QVERIFY(answer);
    QVERIFY(!a.HasError(false));
    QVERIFY2(Distance(*answer, x) <= 16 * kEps * (1.0 + Frobenius(x)),
             qPrintable(QString::number(Distance(*answer, x))));
}

void TestDecompositions::norms_data()
{
    QTest::addColumn<TMatrix>("a");
    QTest::addColumn<double>("one");
    QTest::addColumn<double>("two");
    QTest::addColumn<double>("infinity");
    QTest::addColumn<double>("frobenius");
    QTest::addColumn<double>("cond");
    // [[1, -2], [3, 4]]: A^T A = [[10, 10], [10, 20]], eigenvalues 15 +- 5 sqrt 5.
    const double large = 15.0 + 5.0 * std::sqrt(5.0);
    const double small = 15.0 - 5.0 * std::sqrt(5.0);
    const double cond = std::sqrt(large / small);
    QTest::newRow("2x2") << ByRows({{1, -2}, {3, 4}}) << 6.0 << std::sqrt(large) << 7.0 << std::sqrt(30.0) << cond;
    // Squares of these elements overflow, or vanish, unless the norm scales them.
    QTest::newRow("2x2 times 1e300") << ByRows({{1e300, -2e300}, {3e300, 4e300}}) << 6e300 << 1e300 * std::sqrt(large)
                                     << 7e300 << 1e300 * std::sqrt(30.0) << cond;
    QTest::newRow("2x2 times 1e-300") << ByRows({{1e-300, -2e-300}, {3e-300, 4e-300}}) << 6e-300
                                      << 1e-300 * std::sqrt(large) << 7e-300 << 1e-300 * std::sqrt(30.0) << cond;
    QTest::newRow("row") << ByRows({{3, -4}}) << 4.0 << 5.0 << 7.0 << 5.0 << 1.0;
    QTest::newRow("column") << ByRows({{3}, {-4}}) << 7.0 << 5.0 << 4.0 << 5.0 << 1.0;
    QTest::newRow("1x1") << ByRows({{-3}}) << 3.0 << 3.0 << 3.0 << 3.0 << 1.0;
    QTest::newRow("singular diagonal") << ByRows({{2, 0}, {0, 0}}) << 2.0 << 2.0 << 2.0 << 2.0 << kInf;
    QTest::newRow("zero") << Zero(2, 3) << 0.0 << 0.0 << 0.0 << 0.0 << kInf;
    // A zero column: singular values 5 and exactly 0.
    QTest::newRow("a zero column") << ByRows({{3, 0}, {4, 0}}) << 7.0 << 5.0 << 4.0 << 5.0 << kInf;
}

void TestDecompositions::norms()
{
    QFETCH(TMatrix, a);
    QFETCH(double, one);
    QFETCH(double, two);
    QFETCH(double, infinity);
    QFETCH(double, frobenius);
    QFETCH(double, cond);
    const auto close = [](double x, double y) { return x == y || std::fabs(x - y) <= 8 * kEps * std::fabs(y); };
    QVERIFY2(close(Norm(a, TNorm::One), one), qPrintable(QString::number(Norm(a, TNorm::One), 'g', 17)));
    QVERIFY2(close(Norm(a, TNorm::Two), two), qPrintable(QString::number(Norm(a, TNorm::Two), 'g', 17)));
    QVERIFY2(close(Norm(a, TNorm::Infinity), infinity), qPrintable(QString::number(Norm(a, TNorm::Infinity), 'g', 17)));
    QVERIFY2(close(Norm(a, TNorm::Frobenius), frobenius),
             qPrintable(QString::number(Norm(a, TNorm::Frobenius), 'g', 17)));
    QVERIFY2(close(ConditionNumber2(a), cond), qPrintable(QString::number(ConditionNumber2(a), 'g', 17)));
    QVERIFY(!a.HasError(false));
}

void TestDecompositions::overflowIsARunError()
{
    TMatrix column = ByRows({{1e308}, {1e308}});
    QVERIFY_THROWS_EXCEPTION(EOverflow, Norm(column, TNorm::One));
    QCOMPARE(Norm(column, TNorm::Frobenius), std::sqrt(2.0) * 1e308);
    TMatrix diagonal = ByRows({{1e308, 0}, {0, 1e308}});
    QVERIFY_THROWS_EXCEPTION(EOverflow, Trace(diagonal));
    TMatrix huge = ByRows({{1e200, 0}, {0, 1e200}});
    QVERIFY_THROWS_EXCEPTION(EOverflow, BlockedLuDeterminant(huge));
    QVERIFY(!column.HasError(false) && !diagonal.HasError(false) && !huge.HasError(false));
}

void TestDecompositions::choleskySymmetryTolerance_data()
{
    QTest::addColumn<TMatrix>("a");
    QTest::addColumn<bool>("accepted");
    // [[4, 1 + offset], [1, 3]]: |A - A^T| = sqrt 2 * offset against
    // n * eps * |A| = 2 * eps * sqrt 27, so offsets up to 7.3 eps pass.
    const auto offset = [](double d) { return ByRows({{4, 1 + d}, {1, 3}}); };
    QTest::newRow("exactly symmetric") << offset(0.0) << true;
    QTest::newRow("two units of rounding apart") << offset(2 * kEps) << true;
    QTest::newRow("just within the bound") << offset(7 * kEps) << true;
    QTest::newRow("just beyond the bound") << offset(8 * kEps) << false;
    QTest::newRow("clearly not symmetric") << offset(1e-3) << false;
    // B * S * B^T made by two products is symmetric only to rounding.
    const TMatrix b = Random(6, 6, 21);
    TMatrix s = Identity(6);
    for (int k = 0; k < 6; ++k)
        s.Data.Items[size_t(k)][size_t(k)] = 1.0 + k;
    const TMatrix bsbt = Product(Product(b, s), Transposed(b));
    QVERIFY(!Symmetric(bsbt));
    QTest::newRow("B * S * B^T") << bsbt << true;
}

void TestDecompositions::choleskySymmetryTolerance()
{
    QFETCH(TMatrix, a);
    QFETCH(bool, accepted);
    const std::unique_ptr<TMatrix> l = CholeskyFactor(a);
    QCOMPARE(bool(l), accepted);
    if (!accepted) {
        QCOMPARE(Q(a.ErrorText), kNotSymmetric);
        return;
    }
    // What is factored is the symmetric part, within half the asymmetry of A.
    const TMatrix llt = Product(*l, Transposed(*l));
    QVERIFY(Distance(llt, a) <= Distance(a, Transposed(a)) / 2 + Bound(a));
    QVERIFY(!a.HasError(false));
}

void TestDecompositions::refusals_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<TMatrix>("a");
    QTest::addColumn<TMatrix>("b");
    QTest::addColumn<QString>("message");

    const TMatrix wide = Random(2, 3, 11);
    const TMatrix b2 = Random(2, 1, 12);
    const std::vector<std::pair<QString, QString>> squareOnly = {
        {"trace", kTraceNotSquare},        {"lu", kLuNotSquare},
        {"cholesky", kCholeskyNotSquare},  {"eigenvalues", kEigenNotSquare},
        {"eigenvectors", kEigenNotSquare}, {"eigen decomposition", kEigenNotSquare},
        {"determinant", kDeterminantNotSquare}, {"inverse", kInverseNotSquare}};
    for (const auto& [op, message] : squareOnly)
        QTest::addRow("%s of 2x3", qPrintable(op)) << op << wide << b2 << message;

    for (const double bad : {kInf, -kInf, kNaN}) {
        TMatrix a = Random(3, 3, 13);
        a.Data.Items[1][2] = bad;
        for (const QString& op : kAllOperations)
            QTest::addRow("%s with %g", qPrintable(op), bad) << op << a << Random(3, 1, 14) << kNotFinite;
    }

    QTest::newRow("cholesky, not symmetric") << "cholesky" << ByRows({{2, 1}, {0, 2}}) << b2 << kNotSymmetric;
    QTest::newRow("cholesky, indefinite") << "cholesky" << ByRows({{1, 2}, {2, 1}}) << b2 << kNotPositiveDefinite;
    QTest::newRow("cholesky, semidefinite") << "cholesky" << ByRows({{1, 1}, {1, 1}}) << b2 << kNotPositiveDefinite;
    QTest::newRow("cholesky, negative") << "cholesky" << ByRows({{-1}}) << b2 << kNotPositiveDefinite;
    QTest::newRow("cholesky, zero") << "cholesky" << ByRows({{0}}) << b2 << kNotPositiveDefinite;

    QTest::newRow("least squares, rows differ") << "least squares" << Random(3, 2, 15) << b2 << kRowCount;
    TMatrix badRightSide = Random(3, 2, 16);
    badRightSide.Data.Items[1][0] = kNaN;
    QTest::newRow("least squares, NaN on the right") << "least squares" << Random(3, 2, 15) << badRightSide
                                                     << kRightSideNotFinite;

    // A pivot exactly zero: [[1, 2], [2, 4]] leaves 4 - 2 * 2 = 0 after the row swap.
    QTest::newRow("inverse, zero pivot") << "inverse" << ByRows({{1, 2}, {2, 4}}) << b2 << kSingular;
    QTest::newRow("inverse of zero") << "inverse" << Zero(2, 2) << b2 << kSingular;
    QTest::newRow("cond without elements") << "cond" << Zero(0, 3) << b2 << kNoElements;
}

void TestDecompositions::refusals()
{
    QFETCH(QString, op);
    QFETCH(TMatrix, a);
    QFETCH(TMatrix, b);
    QFETCH(QString, message);
    TMessageRecorder boxes;
    const TMatrix before = a;
    QVERIFY(!RunOperation(op, a, b));
    QCOMPARE(Q(a.ErrorText), message);
    QVERIFY(boxes.Shown.empty()); // pending, not shown
    // The elements are untouched (NaN compares unequal, so compare bits).
    QVERIFY(a.SameSize(before));
    for (int c = 0; c < Cols(a); ++c)
        for (int r = 0; r < Rows(a); ++r)
            QCOMPARE(std::bit_cast<uint64_t>(At(a, c, r)), std::bit_cast<uint64_t>(At(before, c, r)));
}

void TestDecompositions::withoutElements()
{
    // Shapes without elements give the empty answers, never a crash.
    for (const auto& [rows, cols] : {std::pair{0, 0}, {3, 0}, {0, 3}}) {
        TMatrix a = Zero(rows, cols);
        const std::optional<TQrFactors> qr = QrFactors(a);
        QVERIFY(qr);
        QVERIFY(qr->Q.IsEqual(Identity(rows)));
        QCOMPARE(Cols(qr->R), cols);
        const std::optional<TSvdFactors> svd = SvdFactors(a);
        QVERIFY(svd);
        QVERIFY(svd->U.IsEqual(Identity(rows)) && svd->V.IsEqual(Identity(cols)));
        QCOMPARE(Rows(*SingularValues(a)), 0);
        QCOMPARE(Norm(a, TNorm::Two), 0.0);
        const std::unique_ptr<TMatrix> pinv = PseudoInverse(a);
        QVERIFY(pinv && Rows(*pinv) == cols && Cols(*pinv) == rows);
        const std::unique_ptr<TMatrix> x = LeastSquares(a, Zero(rows, 2));
        QVERIFY(x && Rows(*x) == cols && Cols(*x) == 2);
        QVERIFY(!a.HasError(false));
    }
    TMatrix empty;
    QCOMPARE(BlockedLuDeterminant(empty), 1.0); // the empty product
    QCOMPARE(Trace(empty), 0.0);
    QVERIFY(LuFactors(empty) && CholeskyFactor(empty) && BlockedLuInverse(empty));
    const std::optional<TEigenDecomposition> eigen = EigenDecomposition(empty);
    QVERIFY(eigen && Rows(eigen->Values) == 0 && Rows(eigen->Vectors) == 0);
    QVERIFY(!empty.HasError(false));
}

QTEST_GUILESS_MAIN(TestDecompositions)
#include "tst_decompositions.moc"
