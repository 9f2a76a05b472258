// Eigenspaces of a rational matrix (Eigenspaces.h).
#include "Eigenspaces.h"

#include <cmath>
#include <numeric>
#include <utility>

#include <flint/fmpq_mat.h>
#include <mpfr.h>

#include "Cancel.h"
#include "MultiPrecision.h"
#include "QuadraticField.h"

// A − λE, whose kernel is the eigenspace; the column count g of the kernel basis is the geometric
// multiplicity.
TMatrix RationalEigenspace(const TRationals& a, const fmpq_t lambda)
{
    const int32_t n = a.Cols();
    auto shifted = NewRationals(n, n);
    fmpq_mat_set(shifted->M, a.M);
    for (int32_t k = 0; k < n; ++k)
        fmpq_sub(shifted->At(k, k), shifted->At(k, k), lambda);
    auto basis = KernelRationals(*shifted);
    const int32_t g = basis->Cols();
    // Pointers into basis itself, so the scaling rewrites each column in place.
    std::vector<fmpq*> column(static_cast<size_t>(n));
    for (int32_t t = 0; t < g; ++t) {
        for (int32_t r = 0; r < n; ++r)
            column[size_t(r)] = basis->At(t, r);
        // Example: the column (1/2, −1/3) becomes (3, −2).
        ScaleToCoprimeIntegers(column.data(), nullptr, n, true);
    }
    return std::move(*ExactMatrix(std::move(basis)));
}

int32_t FactorGeometricMultiplicity(const TRationals& a, const fmpz_poly_t f, int32_t exponent)
{
    // Each root of a simple factor has algebraic multiplicity 1, hence an eigenspace of dimension
    // 1.
    if (exponent == 1)
        return 1;
    const slong n = a.Rows();
    const slong degree = fmpz_poly_degree(f);
    // f(A) by Horner's rule.
    TRationals value(static_cast<int32_t>(n), static_cast<int32_t>(n));
    TRationals product(static_cast<int32_t>(n), static_cast<int32_t>(n));
    TFmpq c;
    // Each Horner step is value ← value·A + c_i·E, from the leading coefficient down, and gives
    // f(A) only if value starts as the zero matrix. The product goes to the spare matrix and the
    // swap makes it current.
    for (slong i = degree; i >= 0; --i) {
        CheckCancel();
        fmpq_mat_mul(product.M, value.M, a.M);
        fmpq_mat_swap(value.M, product.M);
        fmpz_set(fmpq_numref(c.v), fmpz_poly_get_coeff_ptr(f, i));
        for (slong k = 0; k < n; ++k)
            fmpq_add(fmpq_mat_entry(value.M, k, k), fmpq_mat_entry(value.M, k, k), c.v);
    }
    // Example: a 4 x 4 A with f = x² − 2, exponent 2 and f(A) = 0 has rank 0, so each of ±√2 gets
    // (4 − 0)/2 = 2.
    const slong rank = fmpq_mat_rref(product.M, value.M);
    return int32_t((n - rank) / degree);
}

std::vector<std::vector<std::complex<double>>> ApproximateEigenspace(const TRationals& a, std::complex<double> mu,
                                                                     int32_t g)
{
    using TC = std::complex<long double>;
    const int32_t n = a.Rows();
    std::vector<std::vector<TC>> m(static_cast<size_t>(n), std::vector<TC>(static_cast<size_t>(n)));
    {
        TMpfr x(128);
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c) {
                fmpq_get_mpfr(x.v, a.At(c, r), MPFR_RNDN);
                m[size_t(r)][size_t(c)] = mpfr_get_ld(x.v, MPFR_RNDN);
            }
    }
    for (int32_t k = 0; k < n; ++k)
        m[size_t(k)][size_t(k)] -= TC(mu.real(), mu.imag());
    // Rows are swapped in m, columns only through this permutation. columns[k] is the column
    // pivoted at step k, and the last g entries are the free columns.
    std::vector<int32_t> columns(static_cast<size_t>(n));
    std::iota(columns.begin(), columns.end(), 0);
    // Exactly n − g pivots are taken, with no tolerance test: the rows left below count as zero,
    // so g must be exact.
    const int32_t rank = n - g;
    for (int32_t k = 0; k < rank; ++k) {
        int32_t pr = k, pc = k;
        long double best = -1;
        for (int32_t r = k; r < n; ++r)
            for (int32_t c = k; c < n; ++c)
                if (std::abs(m[size_t(r)][size_t(columns[size_t(c)])]) > best) {
                    best = std::abs(m[size_t(r)][size_t(columns[size_t(c)])]);
                    pr = r;
                    pc = c;
                }
        std::swap(m[size_t(k)], m[size_t(pr)]);
        std::swap(columns[size_t(k)], columns[size_t(pc)]);
        const int32_t col = columns[size_t(k)];
        const TC pivot = m[size_t(k)][size_t(col)];
        // The pivot row is divided so its pivot becomes 1, then the pivot column is cleared in
        // every other row, above as well as below.
        for (auto& x : m[size_t(k)])
            x /= pivot;
        for (int32_t r = 0; r < n; ++r) {
            if (r == k)
                continue;
            const TC factor = m[size_t(r)][size_t(col)];
            for (int32_t c = 0; c < n; ++c)
                m[size_t(r)][size_t(c)] -= factor * m[size_t(k)][size_t(c)];
        }
    }
    std::vector<std::vector<std::complex<double>>> vectors;
    for (int32_t t = rank; t < n; ++t) {
        std::vector<std::complex<double>> v(static_cast<size_t>(n));
        const int32_t free = columns[size_t(t)];
        // Row k reads x_columns[k] + Σ m(k, free)·x_free = 0, so with this free variable 1 and the
        // others 0, each pivot variable is −m(k, free).
        v[size_t(free)] = 1.0;
        for (int32_t k = 0; k < rank; ++k) {
            const TC x = -m[size_t(k)][size_t(free)];
            v[size_t(columns[size_t(k)])] = std::complex<double>(double(x.real()), double(x.imag()));
        }
        vectors.push_back(std::move(v));
    }
    return vectors;
}
