// Roots of an integer polynomial in floating point (ApproximateRoots.h).
//
// Why Aberth–Ehrlich: it finds all roots at once, each pulled to its own root
// by the repulsion of the others, and converges cubically near simple roots,
// which an irreducible polynomial has only. Long double finds them fast; a
// second run in MPFR at 256 bits (more when two roots lie closer than that can
// tell apart) makes each double the correctly rounded value of its root but
// for the rarest cases, so that the 15 digits of a message are right.
#include "ApproximateRoots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include <mpfr.h>

#include "Cancel.h"
#include "MultiPrecision.h"

namespace {

// Sweeps of a run: long double gets near every root from the start; MPFR
// then converges cubically, a few sweeps, unless precision ends it.
constexpr int kLongSweeps = 300;
constexpr int kBigSweeps = 60;
constexpr mpfr_prec_t kFirstPrecision = 256;
constexpr mpfr_prec_t kLastPrecision = 4096;

// A complex number in MPFR at the precision of the current run.
thread_local mpfr_prec_t gPrecision = kFirstPrecision;

class TBig {
public:
    TBig() : Re(gPrecision), Im(gPrecision)
    {
        mpfr_set_zero(Re.v, 1);
        mpfr_set_zero(Im.v, 1);
    }
    TBig(long double re, long double im) : Re(gPrecision), Im(gPrecision)
    {
        mpfr_set_ld(Re.v, re, MPFR_RNDN);
        mpfr_set_ld(Im.v, im, MPFR_RNDN);
    }
    TBig(const TBig& o) : Re(gPrecision), Im(gPrecision)
    {
        mpfr_set(Re.v, o.Re.v, MPFR_RNDN);
        mpfr_set(Im.v, o.Im.v, MPFR_RNDN);
    }
    TBig& operator=(const TBig& o)
    {
        mpfr_set(Re.v, o.Re.v, MPFR_RNDN);
        mpfr_set(Im.v, o.Im.v, MPFR_RNDN);
        return *this;
    }
    friend TBig operator+(const TBig& x, const TBig& y)
    {
        TBig r;
        mpfr_add(r.Re.v, x.Re.v, y.Re.v, MPFR_RNDN);
        mpfr_add(r.Im.v, x.Im.v, y.Im.v, MPFR_RNDN);
        return r;
    }
    friend TBig operator-(const TBig& x, const TBig& y)
    {
        TBig r;
        mpfr_sub(r.Re.v, x.Re.v, y.Re.v, MPFR_RNDN);
        mpfr_sub(r.Im.v, x.Im.v, y.Im.v, MPFR_RNDN);
        return r;
    }
    friend TBig operator*(const TBig& x, const TBig& y)
    {
        TBig r;
        TMpfr t(gPrecision);
        mpfr_mul(r.Re.v, x.Re.v, y.Re.v, MPFR_RNDN);
        mpfr_mul(t.v, x.Im.v, y.Im.v, MPFR_RNDN);
        mpfr_sub(r.Re.v, r.Re.v, t.v, MPFR_RNDN);
        mpfr_mul(r.Im.v, x.Re.v, y.Im.v, MPFR_RNDN);
        mpfr_mul(t.v, x.Im.v, y.Re.v, MPFR_RNDN);
        mpfr_add(r.Im.v, r.Im.v, t.v, MPFR_RNDN);
        return r;
    }
    friend TBig operator/(const TBig& x, const TBig& y)
    {
        // x · conj(y) / |y|².
        TBig r;
        TMpfr norm(gPrecision), t(gPrecision);
        mpfr_sqr(norm.v, y.Re.v, MPFR_RNDN);
        mpfr_sqr(t.v, y.Im.v, MPFR_RNDN);
        mpfr_add(norm.v, norm.v, t.v, MPFR_RNDN);
        mpfr_mul(r.Re.v, x.Re.v, y.Re.v, MPFR_RNDN);
        mpfr_mul(t.v, x.Im.v, y.Im.v, MPFR_RNDN);
        mpfr_add(r.Re.v, r.Re.v, t.v, MPFR_RNDN);
        mpfr_mul(r.Im.v, x.Im.v, y.Re.v, MPFR_RNDN);
        mpfr_mul(t.v, x.Re.v, y.Im.v, MPFR_RNDN);
        mpfr_sub(r.Im.v, r.Im.v, t.v, MPFR_RNDN);
        mpfr_div(r.Re.v, r.Re.v, norm.v, MPFR_RNDN);
        mpfr_div(r.Im.v, r.Im.v, norm.v, MPFR_RNDN);
        return r;
    }

    TMpfr Re;
    TMpfr Im;
};

using TLong = std::complex<long double>;

// About log2 |x|: enough to compare sizes; -infinity for 0.
double Log2Size(const TLong& x)
{
    const long double a = std::abs(x);
    return a == 0 ? -std::numeric_limits<double>::infinity() : double(std::log2(a));
}
double Log2Size(const TBig& x)
{
    double size = -std::numeric_limits<double>::infinity();
    for (const TMpfr* part : {&x.Re, &x.Im})
        if (!mpfr_zero_p(part->v))
            size = std::max(size, double(mpfr_get_exp(part->v)));
    return size;
}
bool IsZero(const TLong& x) { return x == TLong(0); }
bool IsZero(const TBig& x) { return mpfr_zero_p(x.Re.v) && mpfr_zero_p(x.Im.v); }

// One Aberth–Ehrlich run on the polynomial with coefficients `c` (constant
// first) from the approximations `z`, sweeping until every correction is
// below 2^-bits of its root, or below 2^-(bits / 2) and no longer shrinking
// (the precision's noise), or `sweeps` have run.
template <class T>
void Aberth(const std::vector<T>& c, std::vector<T>& z, double bits, int sweeps)
{
    const size_t d = z.size();
    const T one = T(1, 0);
    std::vector<double> last(d, std::numeric_limits<double>::infinity());
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        CheckCancel();
        bool done = true;
        for (size_t k = 0; k < d; ++k) {
            T p = c[d];
            T dp = T(0, 0);
            for (size_t i = d; i-- > 0;) {
                dp = dp * z[k] + p;
                p = p * z[k] + c[i];
            }
            if (IsZero(p))
                continue;
            if (IsZero(dp)) {
                // A critical point: step aside and try again in the next sweep.
                z[k] = z[k] + T(1e-3L, 1e-3L);
                done = false;
                continue;
            }
            const T w = p / dp;
            T s = T(0, 0);
            for (size_t j = 0; j < d; ++j)
                if (j != k)
                    s = s + one / (z[k] - z[j]);
            const T step = w / (one - w * s);
            z[k] = z[k] - step;
            const double relative = Log2Size(step) - std::max(Log2Size(z[k]), 0.0);
            const bool small = relative <= -bits;
            const bool noise = relative <= -bits / 2 && relative >= last[k] - 1;
            last[k] = relative;
            if (!small && !noise)
                done = false;
        }
        if (done)
            return;
    }
}

// Whether every two roots lie farther apart than 2^-(bits / 2) of their size:
// then the run told them apart.
bool Resolved(const std::vector<TBig>& z, double bits)
{
    for (size_t j = 0; j < z.size(); ++j)
        for (size_t k = j + 1; k < z.size(); ++k) {
            const double size = std::max({Log2Size(z[j]), Log2Size(z[k]), 0.0});
            if (Log2Size(z[j] - z[k]) < size - bits / 2)
                return false;
        }
    return true;
}

} // namespace

std::vector<std::complex<double>> ApproximateRoots(const fmpz_poly_t f)
{
    const slong d = fmpz_poly_degree(f);
    const fmpz* lead = fmpz_poly_lead(f);
    // Every root is below 2 max |c_i / c_d|^(1 / (d − i)) (Fujiwara); x = 2^e y
    // with 2^e about that bound puts the roots of the polynomial in y within
    // the unit disc or near it, with coefficients of moderate size in any range.
    double bound = 0;
    for (slong i = 0; i < d; ++i) {
        const fmpz* ci = fmpz_poly_get_coeff_ptr(f, i);
        if (!fmpz_is_zero(ci))
            bound = std::max(bound, (double(fmpz_bits(ci)) - double(fmpz_bits(lead)) + 1) / double(d - i));
    }
    const slong e = slong(std::ceil(bound)) + 1;
    // The scaled coefficients c_i 2^(e i) / (c_d 2^(e d)) in MPFR.
    auto scaled = [&](slong i, mpfr_t out) {
        TMpz num, den;
        fmpz_get_mpz(num.v, fmpz_poly_get_coeff_ptr(f, i));
        fmpz_get_mpz(den.v, lead);
        mpfr_set_z(out, num.v, MPFR_RNDN);
        mpfr_div_z(out, out, den.v, MPFR_RNDN);
        mpfr_mul_2si(out, out, -e * (d - i), MPFR_RNDN);
    };

    std::vector<TLong> small(size_t(d) + 1);
    {
        TMpfr t(128);
        for (slong i = 0; i <= d; ++i) {
            scaled(i, t.v);
            small[size_t(i)] = TLong(mpfr_get_ld(t.v, MPFR_RNDN), 0);
        }
    }
    std::vector<TLong> zs(static_cast<size_t>(d));
    for (slong k = 0; k < d; ++k)
        zs[size_t(k)] = std::polar(0.5L, 2 * std::numbers::pi_v<long double> * k / d + 0.4L);
    Aberth(small, zs, std::numeric_limits<long double>::digits - 8, kLongSweeps);

    std::vector<TBig> big;
    for (gPrecision = kFirstPrecision;; gPrecision *= 2) {
        std::vector<TBig> c;
        for (slong i = 0; i <= d; ++i) {
            c.emplace_back();
            scaled(i, c.back().Re.v);
        }
        if (big.empty()) {
            for (const TLong& z : zs)
                big.emplace_back(z.real(), z.imag());
        } else {
            // The copies take the new precision.
            std::vector<TBig> wider(big.begin(), big.end());
            big.swap(wider);
        }
        Aberth(c, big, double(gPrecision) - 16, kBigSweeps);
        if (Resolved(big, double(gPrecision)) || gPrecision >= kLastPrecision)
            break;
    }

    // A root is real when its mirror image in the real axis lies nearer to it
    // than to every other root: a complex root's conjugate is another root,
    // and the run resolved them all, far beyond their errors. (Sturm's count
    // says the same, but costs more than everything else for the long
    // coefficients of a plain matrix's fractions.)
    std::vector<bool> isReal(big.size());
    for (size_t k = 0; k < big.size(); ++k) {
        TBig mirror(big[k]);
        mpfr_neg(mirror.Im.v, mirror.Im.v, MPFR_RNDN);
        const double self = Log2Size(big[k] - mirror);
        bool real = true;
        for (size_t j = 0; j < big.size() && real; ++j)
            if (j != k && Log2Size(big[j] - mirror) <= self)
                real = false;
        isReal[k] = real;
    }
    // Should the test ever pair the roots unevenly, Sturm's count decides:
    // the real ones are then those nearest the axis.
    ptrdiff_t balance = 0;
    for (size_t k = 0; k < big.size(); ++k)
        if (!isReal[k])
            balance += mpfr_sgn(big[k].Im.v) > 0 ? 1 : -1;
    if (balance != 0) {
        std::vector<size_t> order(big.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            return mpfr_cmpabs(big[x].Im.v, big[y].Im.v) < 0;
        });
        const size_t count = size_t(fmpz_poly_num_real_roots(f));
        for (size_t k = 0; k < order.size(); ++k)
            isReal[order[k]] = k < count;
    }
    std::vector<std::complex<double>> roots, upper;
    for (size_t k = 0; k < big.size(); ++k) {
        TBig& z = big[k];
        mpfr_mul_2si(z.Re.v, z.Re.v, e, MPFR_RNDN);
        mpfr_mul_2si(z.Im.v, z.Im.v, e, MPFR_RNDN);
        const std::complex<double> root(mpfr_get_d(z.Re.v, MPFR_RNDN), isReal[k] ? 0.0 : mpfr_get_d(z.Im.v, MPFR_RNDN));
        if (isReal[k])
            roots.push_back(root);
        else if (mpfr_sgn(z.Im.v) > 0)
            upper.push_back(root);
    }
    gPrecision = kFirstPrecision;
    const size_t real = roots.size();
    std::sort(roots.begin(), roots.begin() + std::ptrdiff_t(real),
              [](const auto& x, const auto& y) { return x.real() < y.real(); });
    // Each complex root with its conjugate, written as the conjugate of the
    // one above the axis, so that the two differ only in that sign.
    std::sort(upper.begin(), upper.end(), [](const auto& x, const auto& y) {
        return x.real() != y.real() ? x.real() < y.real() : x.imag() < y.imag();
    });
    for (const auto& z : upper) {
        roots.push_back(std::conj(z));
        roots.push_back(z);
    }
    return roots;
}
