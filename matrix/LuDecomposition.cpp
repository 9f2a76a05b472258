#include "LuDecomposition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include <cblas.h>
#include <lapacke.h>

#include "BlasThreads.h"
#include "Checked.h"
#include "Cancel.h"
#include "Errors.h"

// The factorisation is LAPACK's (through LAPACKE, on OpenBLAS): blocked,
// vectorised and cache-aware, as fast as the machine allows. It runs a panel
// of columns at a time, and the inverse a block of columns at a time, so that
// a cancel is seen between them rather than only at the end.

namespace {

// Columns per panel and per block of the inverse: large enough for LAPACK's
// own blocking to pay, small enough that a cancel waits a fraction of a second.
constexpr lapack_int kPanel = 256;

// Column-major working copy, factorised in place as P A = L U.
struct TLu {
    lapack_int n = 0;
    std::vector<double> lu;         // column-major n x n
    std::vector<lapack_int> pivots; // row k was exchanged with row pivots[k] - 1 (LAPACK's, from 1)

    explicit TLu(const TColumns& a) : n(lapack_int(a.size())), lu(a.size() * a.size()), pivots(a.size())
    {
        UseOneBlasThread();
        // An infinite or NaN element overflows, as its pivot would: LAPACKE
        // would refuse the matrix at its NaN check instead, and its row
        // exchanges below are then never left half done.
        for (size_t c = 0; c < a.size(); ++c)
            for (const double x : a[c])
                CheckedFinite(x);
        for (size_t c = 0; c < a.size(); ++c)
            std::copy(a[c].begin(), a[c].end(), lu.begin() + std::ptrdiff_t(c * a.size()));
    }

    double* Column(lapack_int c) { return lu.data() + size_t(c) * size_t(n); }
    double Diagonal(lapack_int k) const { return lu[size_t(k) * size_t(n) + size_t(k)]; }

    // False when a pivot is exactly zero: no row exchange makes the column
    // nonzero, and the matrix is singular.
    bool Factorise()
    {
        bool zeroPivot = false;
        for (lapack_int k = 0; k < n; k += kPanel) {
            CheckCancel();
            const lapack_int width = std::min(kPanel, n - k);
            const lapack_int right = n - k - width;
            // The panel: columns k .. k + width - 1, rows k .. n - 1.
            const lapack_int info = LAPACKE_dgetrf(LAPACK_COL_MAJOR, n - k, width, Column(k) + k, n, &pivots[size_t(k)]);
            if (info < 0)
                throw EInvalidOp();
            zeroPivot = zeroPivot || info > 0;
            for (lapack_int r = k; r < k + width; ++r)
                pivots[size_t(r)] += k;
            // The panel's row exchanges on the columns to its left and right.
            if (k > 0)
                LAPACKE_dlaswp(LAPACK_COL_MAJOR, k, Column(0), n, k + 1, k + width, pivots.data(), 1);
            if (right == 0)
                continue;
            LAPACKE_dlaswp(LAPACK_COL_MAJOR, right, Column(k + width), n, k + 1, k + width, pivots.data(), 1);
            // U12 = L11^-1 A12, then A22 -= L21 U12: the level-3 steps that
            // carry nearly all the work.
            const lapack_int below = n - k - width;
            cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, width, right, 1.0,
                        Column(k) + k, n, Column(k + width) + k, n);
            if (below > 0)
                cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, below, right, width, -1.0,
                            Column(k) + k + width, n, Column(k + width) + k, n, 1.0, Column(k + width) + k + width, n);
        }
        return !zeroPivot;
    }
};

} // namespace

double LuDeterminant(const TColumns& a)
{
    TLu lu(a);
    if (!lu.Factorise())
        return 0.0;
    // Keep mantissa and exponent apart so that a product of large and small
    // pivots does not overflow on the way to a representable result.
    double mantissa = 1.0;
    long exponent = 0;
    for (lapack_int k = 0; k < lu.n; ++k) {
        if (lu.pivots[size_t(k)] != k + 1)
            mantissa = -mantissa;
        CheckedFinite(lu.Diagonal(k));
        int e = 0;
        mantissa = std::frexp(mantissa * lu.Diagonal(k), &e);
        exponent += e;
    }
    if (exponent > 2000)
        throw EOverflow();
    const double result = std::ldexp(mantissa, int(std::max(exponent, -2000L)));
    CheckedFinite(result);
    return result;
}

bool LuInverse(const TColumns& a, TColumns& inverse)
{
    TLu lu(a);
    if (!lu.Factorise())
        return false;
    const lapack_int n = lu.n;
    TColumns result(size_t(n), std::vector<double>(size_t(n), 0.0));
    std::vector<double> block;
    for (lapack_int first = 0; first < n; first += kPanel) {
        CheckCancel();
        const lapack_int count = std::min(kPanel, n - first);
        // Columns first .. first + count - 1 of E, solved as A X = E.
        block.assign(size_t(n) * size_t(count), 0.0);
        for (lapack_int c = 0; c < count; ++c)
            block[size_t(c) * size_t(n) + size_t(first + c)] = 1.0;
        if (LAPACKE_dgetrs(LAPACK_COL_MAJOR, 'N', n, count, lu.lu.data(), n, lu.pivots.data(), block.data(), n) != 0)
            throw EInvalidOp();
        for (lapack_int c = 0; c < count; ++c) {
            std::vector<double>& column = result[size_t(first + c)];
            std::copy_n(block.begin() + std::ptrdiff_t(size_t(c) * size_t(n)), n, column.begin());
            for (const double x : column)
                CheckedFinite(x);
        }
    }
    inverse = std::move(result);
    return true;
}
