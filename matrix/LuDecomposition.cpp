#include "LuDecomposition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "Checked.h"
#include "Cancel.h"
#include "Errors.h"

namespace {

// Row-major working copy, factorised in place: returns false on a zero pivot.
struct TLu {
    size_t n = 0;
    std::vector<double> lu;      // row-major n x n
    std::vector<size_t> perm;    // perm[r] = original row of row r
    int swaps = 0;

    explicit TLu(const TColumns& a) : n(a.size()), lu(n * n), perm(n)
    {
        for (size_t c = 0; c < n; ++c)
            for (size_t r = 0; r < n; ++r)
                lu[r * n + c] = a[c][r];
        for (size_t r = 0; r < n; ++r)
            perm[r] = r;
    }

    double& At(size_t r, size_t c) { return lu[r * n + c]; }

    bool Factorise()
    {
        for (size_t k = 0; k < n; ++k) {
            CheckCancel();
            size_t pivot = k;
            for (size_t r = k + 1; r < n; ++r)
                if (std::fabs(At(r, k)) > std::fabs(At(pivot, k)))
                    pivot = r;
            if (At(pivot, k) == 0.0)
                return false;
            if (pivot != k) {
                for (size_t c = 0; c < n; ++c)
                    std::swap(At(k, c), At(pivot, c));
                std::swap(perm[k], perm[pivot]);
                ++swaps;
            }
            const double inversePivot = 1.0 / At(k, k);
            for (size_t r = k + 1; r < n; ++r) {
                const double factor = At(r, k) * inversePivot;
                At(r, k) = factor;
                if (factor == 0.0)
                    continue;
                double* target = &lu[r * n];
                const double* source = &lu[k * n];
                for (size_t c = k + 1; c < n; ++c)
                    target[c] -= factor * source[c];
            }
        }
        return true;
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
    double mantissa = (lu.swaps % 2) ? -1.0 : 1.0;
    long exponent = 0;
    for (size_t k = 0; k < lu.n; ++k) {
        CheckedFinite(lu.At(k, k));
        int e = 0;
        mantissa = std::frexp(mantissa * lu.At(k, k), &e);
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
    const size_t n = lu.n;
    TColumns result(n, std::vector<double>(n, 0.0));
    std::vector<double> x(n);
    for (size_t col = 0; col < n; ++col) {
        CheckCancel();
        // Solve L y = P e_col, then U x = y.
        for (size_t r = 0; r < n; ++r) {
            double sum = lu.perm[r] == col ? 1.0 : 0.0;
            for (size_t c = 0; c < r; ++c)
                sum -= lu.At(r, c) * x[c];
            x[r] = sum;
        }
        for (size_t r = n; r-- > 0;) {
            double sum = x[r];
            for (size_t c = r + 1; c < n; ++c)
                sum -= lu.At(r, c) * x[c];
            x[r] = sum / lu.At(r, r);
            CheckedFinite(x[r]);
        }
        result[col] = x;
    }
    inverse = std::move(result);
    return true;
}
