// Exact rational arithmetic with FLINT on the stored doubles, rounded once
// with MPFR. Like the other exact units (Fractions.cpp, ExactElements.cpp,
// ExactForms.cpp), it keeps FLINT, GMP and MPFR types to itself.
//
// Each column of the matrix is scaled by a power of two so that its elements
// become integers (fmpz_mat); FLINT then works exactly on integers, and the
// scale goes back into the binary exponent of each result before it is
// rounded. The integers may be long (a column holding 1e300 and 1e-300 needs
// about 2000 bits), which costs time but never exactness.
#include "ExactArithmetic.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <gmp.h>
#include <mpfr.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>

#include "MultiPrecision.h"

namespace {

// num / den * 2^shift, rounded once to the nearest double (ties to even).
TExactStatus RoundToDouble(const fmpz_t num, const fmpz_t den, slong shift, double& out)
{
    if (fmpz_is_zero(num)) {
        out = 0.0;
        return TExactStatus::Ok;
    }
    const double rounded = RoundQuotient(num, den, shift);
    if (std::isinf(rounded))
        return TExactStatus::TooLarge;
    if (rounded == 0.0)
        return TExactStatus::TooSmall;
    out = rounded;
    return TExactStatus::Ok;
}

// A finite nonzero double as odd * 2^exponent.
struct TDyadic {
    int64_t Odd = 0;
    slong Exponent = 0;
};

TDyadic Split(double value)
{
    int e = 0;
    const double fraction = std::frexp(value, &e); // value = fraction * 2^e, 0.5 <= |fraction| < 1
    int64_t mantissa = int64_t(std::ldexp(fraction, DBL_MANT_DIG)); // exact integer below 2^53
    const int zeros = std::countr_zero(uint64_t(mantissa < 0 ? -mantissa : mantissa));
    mantissa /= int64_t(1) << zeros;
    return {mantissa, slong(e) - DBL_MANT_DIG + zeros};
}

// Writes a * S into z (a has `rows` rows), S = diag(2^scale[c]) chosen so that
// every element becomes an integer with the fewest bits. False when an element
// is not finite.
bool ToIntegers(const TColumns& a, slong rows, fmpz_mat_t z, std::vector<slong>& scale)
{
    const size_t cols = a.size();
    scale.assign(cols, 0);
    std::vector<TDyadic> column(static_cast<size_t>(rows));
    for (size_t c = 0; c < cols; ++c) {
        bool any = false;
        slong lowest = 0;
        for (slong r = 0; r < rows; ++r) {
            const double value = a[c][size_t(r)];
            if (!std::isfinite(value))
                return false;
            if (value == 0.0) {
                column[size_t(r)] = {};
                continue;
            }
            column[size_t(r)] = Split(value);
            lowest = any ? std::min(lowest, column[size_t(r)].Exponent) : column[size_t(r)].Exponent;
            any = true;
        }
        scale[c] = -lowest;
        for (slong r = 0; r < rows; ++r) {
            fmpz* entry = fmpz_mat_entry(z, r, slong(c));
            const TDyadic& d = column[size_t(r)];
            fmpz_set_si(entry, slong(d.Odd));
            if (d.Odd != 0)
                fmpz_mul_2exp(entry, entry, ulong(d.Exponent - lowest));
        }
    }
    return true;
}

// Rounds num[r][c] / den * 2^(rowShift[r] + colShift[c]) into out (column-major).
TExactStatus RoundAll(const fmpz_mat_t num, const fmpz_t den, const std::vector<slong>& rowShift,
                      const std::vector<slong>& colShift, TColumns& out)
{
    const slong rows = fmpz_mat_nrows(num);
    const slong cols = fmpz_mat_ncols(num);
    TColumns result(size_t(cols), std::vector<double>(size_t(rows), 0.0));
    for (slong c = 0; c < cols; ++c)
        for (slong r = 0; r < rows; ++r) {
            const TExactStatus status = RoundToDouble(fmpz_mat_entry(num, r, c), den,
                                                      slong(rowShift[size_t(r)] + colShift[size_t(c)]),
                                                      result[size_t(c)][size_t(r)]);
            if (status != TExactStatus::Ok)
                return status;
        }
    out = std::move(result);
    return TExactStatus::Ok;
}

// The determinant of the square matrix `a` exactly, as det * 2^shift with an
// integer det. False when an element is not finite.
bool ScaledDeterminant(const TColumns& a, fmpz_t det, slong& shift)
{
    const slong n = slong(a.size());
    TFmpzMat z(n, n);
    std::vector<slong> scale;
    if (!ToIntegers(a, n, z.v, scale))
        return false;
    // det(A) = det(A S) / det(S), and det(S) is 2 to the sum of the scales.
    shift = 0;
    for (slong s : scale)
        shift -= s;
    fmpz_mat_det(det, z.v);
    return true;
}

} // namespace

TExactStatus ExactDeterminantOf(const TColumns& a, double& determinant)
{
    TFmpz det;
    slong shift = 0;
    if (!ScaledDeterminant(a, det.v, shift))
        return TExactStatus::NotFinite;
    TFmpz one;
    fmpz_one(one.v);
    return RoundToDouble(det.v, one.v, shift, determinant);
}

TExactStatus ExactSingularityOf(const TColumns& a, bool& singular)
{
    TFmpz det;
    slong shift = 0;
    if (!ScaledDeterminant(a, det.v, shift))
        return TExactStatus::NotFinite;
    singular = fmpz_is_zero(det.v);
    return TExactStatus::Ok;
}

TExactStatus ExactDeterminantTextOf(const TColumns& a, int digits, std::string& text)
{
    TFmpz det;
    slong shift = 0;
    if (!ScaledDeterminant(a, det.v, shift))
        return TExactStatus::NotFinite;
    if (fmpz_is_zero(det.v)) {
        text = "0";
        return TExactStatus::Ok;
    }
    TMpz d;
    fmpz_get_mpz(d.v, det.v);
    TExponentRange range;
    range.Widest();
    // det * 2^shift held exactly, then written once with `digits` digits.
    TMpfr exact(std::max<mpfr_prec_t>(mpfr_prec_t(mpz_sizeinbase(d.v, 2)), MPFR_PREC_MIN));
    mpfr_set_z_2exp(exact.v, d.v, shift, MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    char* written = mpfr_get_str(nullptr, &exponent, 10, size_t(digits), exact.v, MPFR_RNDN);
    std::string mantissa(written);
    mpfr_free_str(written);
    std::string sign;
    if (!mantissa.empty() && mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    // mpfr_get_str gives 0.d1d2... x 10^exponent.
    const long power = long(exponent) - 1;
    text = sign + mantissa.substr(0, 1) + (mantissa.size() > 1 ? "." + mantissa.substr(1) : std::string()) + "E"
           + (power < 0 ? "-" : "+") + std::to_string(power < 0 ? -power : power);
    return TExactStatus::Ok;
}

TExactStatus ExactInverseOf(const TColumns& a, TColumns& inverse)
{
    const slong n = slong(a.size());
    TFmpzMat z(n, n);
    std::vector<slong> scale;
    if (!ToIntegers(a, n, z.v, scale))
        return TExactStatus::NotFinite;
    if (n == 0) {
        inverse.clear();
        return TExactStatus::Ok;
    }
    // (A S)^-1 = S^-1 A^-1, so A^-1 = S (A S)^-1: row r takes 2^scale[r].
    TFmpzMat num(n, n);
    TFmpz den;
    if (!fmpz_mat_inv(num.v, den.v, z.v))
        return TExactStatus::Singular;
    return RoundAll(num.v, den.v, scale, std::vector<slong>(size_t(n), 0), inverse);
}

TExactStatus ExactSolveOf(const TColumns& a, const TColumns& b, TColumns& x)
{
    const slong n = slong(a.size());
    const slong k = slong(b.size());
    TFmpzMat z(n, n);
    TFmpzMat w(n, k);
    std::vector<slong> scaleA;
    std::vector<slong> scaleB;
    if (!ToIntegers(a, n, z.v, scaleA) || !ToIntegers(b, n, w.v, scaleB))
        return TExactStatus::NotFinite;
    if (n == 0) {
        x.assign(size_t(k), std::vector<double>());
        return TExactStatus::Ok;
    }
    // With Z = A S and W = B T: A X = B gives Z (S^-1 X T) = W, so
    // X = S Y T^-1 where Z Y = W: row r takes 2^scaleA[r], column c 2^-scaleB[c].
    TFmpzMat num(n, k);
    TFmpz den;
    if (!fmpz_mat_solve(num.v, den.v, z.v, w.v))
        return TExactStatus::Singular;
    for (slong& s : scaleB)
        s = -s;
    return RoundAll(num.v, den.v, scaleA, scaleB, x);
}

TExactStatus ExactRankOf(const TColumns& a, int32_t rows, int32_t& rank)
{
    // Scaling columns by powers of two leaves the rank alone.
    TFmpzMat z(rows, slong(a.size()));
    std::vector<slong> scale;
    if (!ToIntegers(a, rows, z.v, scale))
        return TExactStatus::NotFinite;
    rank = int32_t(fmpz_mat_rank(z.v));
    return TExactStatus::Ok;
}
