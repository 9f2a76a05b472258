#pragma once
// Owners of the multi-precision libraries' objects (FLINT, GMP, MPFR), so that
// every path frees what it made, and the guard of MPFR's global exponent
// range. Only the engine's exact units include this header.

#include <algorithm>
#include <cfloat>

#include <gmp.h>
#include <mpfr.h>
#include <flint/fmpq.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpq_poly.h>

struct TFmpz {
    fmpz_t v;
    TFmpz() { fmpz_init(v); }
    ~TFmpz() { fmpz_clear(v); }
    TFmpz(const TFmpz&) = delete;
    TFmpz& operator=(const TFmpz&) = delete;
};

struct TFmpq {
    fmpq_t v;
    TFmpq() { fmpq_init(v); }
    ~TFmpq() { fmpq_clear(v); }
    TFmpq(const TFmpq&) = delete;
    TFmpq& operator=(const TFmpq&) = delete;
};

struct TFmpzMat {
    fmpz_mat_t v;
    TFmpzMat(slong rows, slong cols) { fmpz_mat_init(v, rows, cols); }
    ~TFmpzMat() { fmpz_mat_clear(v); }
    TFmpzMat(const TFmpzMat&) = delete;
    TFmpzMat& operator=(const TFmpzMat&) = delete;
};

struct TFmpzPoly {
    fmpz_poly_t v;
    TFmpzPoly() { fmpz_poly_init(v); }
    TFmpzPoly(const TFmpzPoly& other) { fmpz_poly_init(v); fmpz_poly_set(v, other.v); }
    ~TFmpzPoly() { fmpz_poly_clear(v); }
    TFmpzPoly& operator=(const TFmpzPoly& other)
    {
        fmpz_poly_set(v, other.v);
        return *this;
    }
};

struct TFmpqPoly {
    fmpq_poly_t v;
    TFmpqPoly() { fmpq_poly_init(v); }
    ~TFmpqPoly() { fmpq_poly_clear(v); }
    TFmpqPoly(const TFmpqPoly&) = delete;
    TFmpqPoly& operator=(const TFmpqPoly&) = delete;
};

struct TMpz {
    mpz_t v;
    TMpz() { mpz_init(v); }
    ~TMpz() { mpz_clear(v); }
    TMpz(const TMpz&) = delete;
    TMpz& operator=(const TMpz&) = delete;
};

struct TMpfr {
    mpfr_t v;
    explicit TMpfr(mpfr_prec_t precision) { mpfr_init2(v, precision); }
    ~TMpfr() { mpfr_clear(v); }
    TMpfr(const TMpfr&) = delete;
    TMpfr& operator=(const TMpfr&) = delete;
};

// MPFR's exponent range is global state. An exact quotient is rounded to 53
// bits in the widest range; narrowing the range to double's afterwards and
// subnormalizing with the first rounding's direction then gives the correctly
// rounded double, subnormals included, without rounding twice. The caller's
// range comes back on every path.
class TExponentRange {
public:
    TExponentRange() : SavedMin(mpfr_get_emin()), SavedMax(mpfr_get_emax()) {}
    ~TExponentRange()
    {
        mpfr_set_emin(SavedMin);
        mpfr_set_emax(SavedMax);
    }
    TExponentRange(const TExponentRange&) = delete;
    TExponentRange& operator=(const TExponentRange&) = delete;

    void Widest()
    {
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }
    // MPFR's exponents count from [0.5, 1): the smallest subnormal 2^-1074 has
    // exponent -1073, and the largest double lies below 2^1024.
    void Double()
    {
        mpfr_set_emin(DBL_MIN_EXP - DBL_MANT_DIG + 1);
        mpfr_set_emax(DBL_MAX_EXP);
    }

private:
    mpfr_exp_t SavedMin;
    mpfr_exp_t SavedMax;
};

// num / den * 2^shift rounded once to the nearest double, ties to even,
// subnormals included: +-infinity beyond the range of double, +-0 below it.
inline double RoundQuotient(const fmpz_t num, const fmpz_t den, slong shift)
{
    TMpz n;
    TMpz d;
    fmpz_get_mpz(n.v, num);
    fmpz_get_mpz(d.v, den);
    TExponentRange range;
    range.Widest();
    // Enough precision to hold every bit of the numerator: this step is exact.
    TMpfr scaled(std::max<mpfr_prec_t>(mpfr_prec_t(mpz_sizeinbase(n.v, 2)), MPFR_PREC_MIN));
    mpfr_set_z_2exp(scaled.v, n.v, shift, MPFR_RNDN);
    TMpfr rounded(DBL_MANT_DIG);
    int direction = mpfr_div_z(rounded.v, scaled.v, d.v, MPFR_RNDN);
    range.Double();
    direction = mpfr_check_range(rounded.v, direction, MPFR_RNDN);
    mpfr_subnormalize(rounded.v, direction, MPFR_RNDN);
    return mpfr_get_d(rounded.v, MPFR_RNDN); // exact: the value is a double already
}
