// Quadratic fields Q(√d): square-free parts, the roots of a quadratic factor,
// and eigenvectors by elimination over the field (QuadraticField.h).
#include "QuadraticField.h"

#include <vector>

#include <flint/fmpz_factor.h>
#include <flint/ulong_extras.h>

#include "Cancel.h"
#include "Rationals.h"

namespace {

// Up to this many bits the integer is factored completely (FLINT needs
// milliseconds for it); above, the square part comes from trial division.
constexpr flint_bitcnt_t kFullFactorBits = 100;
// Trial division uses the primes below 2^16 = 65536.
constexpr ulong kTrialBound = ulong(1) << 16;

// One element of a TSurdMatrix.
struct TSurdRef {
    // Points into A and B at one position: the element a + b·√d, writable in place.
    fmpq* a;
    fmpq* b;
};
TSurdRef At(const TSurdMatrix& m, slong r, slong c) { return {fmpq_mat_entry(m.A, r, c), fmpq_mat_entry(m.B, r, c)}; }
// Zero only when both parts are, as √d is irrational.
bool IsZero(TSurdRef x) { return fmpq_is_zero(x.a) && fmpq_is_zero(x.b); }

// x·y into (outA, outB), none of them aliasing x or y.
void Multiply(fmpq_t outA, fmpq_t outB, const fmpq_t xa, const fmpq_t xb, const fmpq_t ya, const fmpq_t yb,
              const fmpz_t d)
{
    // (xa + xb√d)(ya + yb√d) = (xa·ya + d·xb·yb) + (xa·yb + xb·ya)√d. outA is written before xb
    // and yb are read, hence the rule against aliasing.
    TFmpq t;
    fmpq_mul(outA, xa, ya);
    fmpq_mul(t.v, xb, yb);
    fmpq_mul_fmpz(t.v, t.v, d);
    fmpq_add(outA, outA, t.v);
    fmpq_mul(outB, xa, yb);
    fmpq_mul(t.v, xb, ya);
    fmpq_add(outB, outB, t.v);
}

// 1 / (a + b√d) = (a − b√d) / (a² − d·b²); the norm is not 0 for a nonzero
// element, as d is no square.
void Inverse(fmpq_t outA, fmpq_t outB, const fmpq_t a, const fmpq_t b, const fmpz_t d)
{
    TFmpq norm, t;
    fmpq_mul(norm.v, a, a);
    fmpq_mul(t.v, b, b);
    fmpq_mul_fmpz(t.v, t.v, d);
    fmpq_sub(norm.v, norm.v, t.v);
    // Example: with d = 2, 1 + √2 has norm −1 and inverse −1 + √2.
    fmpq_div(outA, a, norm.v);
    fmpq_div(outB, b, norm.v);
    fmpq_neg(outB, outB);
}

void SwapRows(TSurdMatrix& m, slong r, slong s)
{
    // Both halves swap together, so each element stays whole.
    fmpq_mat_swap_rows(m.A, nullptr, r, s);
    fmpq_mat_swap_rows(m.B, nullptr, r, s);
}

} // namespace

void SquareFreeSplit(const fmpz_t n, fmpz_t s, fmpz_t d)
{
    fmpz_one(s);
    fmpz_set(d, n);
    TFmpz p, power;
    if (fmpz_bits(n) <= kFullFactorBits) {
        fmpz_factor_t f;
        fmpz_factor_init(f);
        fmpz_factor(f, n);
        // fmpz_factor keeps the sign apart from the primes, so d keeps the sign. Each p^e gives
        // p^(e/2) to s and removes p^(2·(e/2)) from d. Example: −72 = −2³·3² gives s = 6 and d =
        // −2.
        for (slong k = 0; k < f->num; ++k) {
            if (f->exp[k] < 2)
                continue;
            fmpz_pow_ui(power.v, f->p + k, f->exp[k] / 2);
            fmpz_mul(s, s, power.v);
            fmpz_pow_ui(power.v, f->p + k, 2 * (f->exp[k] / 2));
            fmpz_divexact(d, d, power.v);
        }
        fmpz_factor_clear(f);
        return;
    }
    // Removes p² while it divides d, so an odd power leaves one p in d.
    for (ulong prime = 2; prime < kTrialBound; prime = n_nextprime(prime, 1)) {
        fmpz_set_ui(p.v, prime);
        fmpz_mul(power.v, p.v, p.v);
        while (fmpz_divisible(d, power.v)) {
            fmpz_divexact(d, d, power.v);
            fmpz_mul(s, s, p.v);
        }
    }
    // What remains may be a square as a whole.
    TFmpz magnitude, root;
    fmpz_abs(magnitude.v, d);
    // A leftover |d| that is a square, such as the square of one prime above 2^16, moves to s,
    // leaving d = ±1.
    if (fmpz_is_square(magnitude.v) && !fmpz_is_one(magnitude.v)) {
        fmpz_sqrt(root.v, magnitude.v);
        fmpz_mul(s, s, root.v);
        fmpz_set_si(d, fmpz_sgn(d));
    }
}

void QuadraticRootsOf(const fmpz_poly_t f, TQuadraticRoots& roots)
{
    const fmpz* c = fmpz_poly_get_coeff_ptr(f, 0);
    const fmpz* b = fmpz_poly_get_coeff_ptr(f, 1);
    const fmpz* a = fmpz_poly_get_coeff_ptr(f, 2);
    // x = (−b ± √(b² − 4ac)) / (2a), √(s²·d) = s·√d.
    TFmpz discriminant, t, s, twoA;
    fmpz_mul(discriminant.v, b, b);
    fmpz_mul(t.v, a, c);
    fmpz_mul_ui(t.v, t.v, 4);
    fmpz_sub(discriminant.v, discriminant.v, t.v);
    // Example: x² − x − 1 has discriminant 5, so s = 1, D = 5 and Center = Coefficient = 1/2.
    // Since s ≥ 1 and 2a > 0, Coefficient stays positive.
    SquareFreeSplit(discriminant.v, s.v, roots.D.v);
    fmpz_mul_ui(twoA.v, a, 2);
    fmpz_neg(t.v, b);
    fmpq_set_fmpz_frac(roots.Center.v, t.v, twoA.v);
    fmpq_set_fmpz_frac(roots.Coefficient.v, s.v, twoA.v);
}

std::unique_ptr<TSurdMatrix> SurdKernel(const fmpq_mat_t m, const fmpq_t p, const fmpq_t q, const fmpz_t d)
{
    const slong n = fmpq_mat_nrows(m);
    // The rational part gets M with p taken off the diagonal; the surd part holds only −q on the
    // diagonal, the rest zero as initialised.
    TSurdMatrix w(n, n);
    fmpq_mat_set(w.A, m);
    for (slong k = 0; k < n; ++k) {
        fmpq_sub(fmpq_mat_entry(w.A, k, k), fmpq_mat_entry(w.A, k, k), p);
        fmpq_neg(fmpq_mat_entry(w.B, k, k), q);
    }
    // Reduced row echelon form over Q(√d), the pivots made 1.
    std::vector<slong> pivots;
    TFmpq ia, ib, fa, fb, ta, tb;
    slong row = 0;
    // Exact arithmetic needs no magnitude pivoting: the first nonzero at or below the current row
    // serves. A column without one is free, and pivot k sits in row k.
    for (slong col = 0; col < n && row < n; ++col) {
        CheckCancel();
        slong found = -1;
        for (slong r = row; r < n && found < 0; ++r)
            if (!IsZero(At(w, r, col)))
                found = r;
        if (found < 0)
            continue;
        if (found != row)
            SwapRows(w, found, row);
        // The row is scaled from the pivot column on, since it is zero to the left of it.
        Inverse(ia.v, ib.v, At(w, row, col).a, At(w, row, col).b, d);
        for (slong c = col; c < n; ++c) {
            const TSurdRef x = At(w, row, c);
            Multiply(ta.v, tb.v, x.a, x.b, ia.v, ib.v, d);
            fmpq_set(x.a, ta.v);
            fmpq_set(x.b, tb.v);
        }
        for (slong r = 0; r < n; ++r) {
            if (r == row || IsZero(At(w, r, col)))
                continue;
            // Copied first because the inner loop overwrites (r, col) at c = col; otherwise later
            // columns would be reduced by zero.
            fmpq_set(fa.v, At(w, r, col).a);
            fmpq_set(fb.v, At(w, r, col).b);
            for (slong c = col; c < n; ++c) {
                const TSurdRef x = At(w, row, c);
                Multiply(ta.v, tb.v, fa.v, fb.v, x.a, x.b, d);
                const TSurdRef y = At(w, r, c);
                fmpq_sub(y.a, y.a, ta.v);
                fmpq_sub(y.b, y.b, tb.v);
            }
        }
        pivots.push_back(col);
        ++row;
    }
    std::vector<bool> isPivot(static_cast<size_t>(n), false);
    for (slong c : pivots)
        isPivot[size_t(c)] = true;
    // One basis column per non-pivot column.
    const slong free = n - slong(pivots.size());
    auto basis = std::make_unique<TSurdMatrix>(n, free);
    slong t = 0;
    std::vector<fmpq*> rational(static_cast<size_t>(n)), surd(static_cast<size_t>(n));
    for (slong f = 0; f < n; ++f) {
        if (isPivot[size_t(f)])
            continue;
        // x_f = 1, the other free variables 0, each pivot variable from its row.
        fmpq_one(fmpq_mat_entry(basis->A, f, t));
        for (slong k = 0; k < slong(pivots.size()); ++k) {
            // Row k reads x_pivot + Σ w(k, f)·x_f = 0, so with x_f = 1 each pivot variable is
            // −w(k, f), in both parts.
            fmpq_neg(fmpq_mat_entry(basis->A, pivots[size_t(k)], t), At(w, k, f).a);
            fmpq_neg(fmpq_mat_entry(basis->B, pivots[size_t(k)], t), At(w, k, f).b);
        }
        for (slong r = 0; r < n; ++r) {
            rational[size_t(r)] = fmpq_mat_entry(basis->A, r, t);
            surd[size_t(r)] = fmpq_mat_entry(basis->B, r, t);
        }
        // One positive factor for both parts keeps the vector in the kernel and keeps the free
        // component positive.
        ScaleToCoprimeIntegers(rational.data(), surd.data(), n, false);
        ++t;
    }
    return basis;
}

TQuadraticNumber QuadraticNumberOf(const fmpq_t x, const fmpq_t y, const fmpz_t d)
{
    TQuadraticNumber out;
    out.A = FractionOfRational(x);
    out.B = FractionOfRational(y);
    // D is filled only for a nonzero surd part; d's text is taken as the numerator of a rational.
    if (!fmpq_is_zero(y)) {
        TFmpq dq;
        fmpz_set(fmpq_numref(dq.v), d);
        out.D = FractionOfRational(dq.v).Numerator;
    }
    return out;
}

void ScaleToCoprimeIntegers(fmpq* const* rational, fmpq* const* surd, slong count, bool positiveFirst)
{
    TFmpz lcm, gcd;
    fmpz_one(lcm.v);
    // Neutral starting values: lcm starts at 1 and gcd at 0, as gcd(0, x) = |x|.
    fmpz_zero(gcd.v);
    auto take = [&](const fmpq* x) {
        fmpz_lcm(lcm.v, lcm.v, fmpq_denref(x));
        fmpz_gcd(gcd.v, gcd.v, fmpq_numref(x));
    };
    for (slong k = 0; k < count; ++k) {
        take(rational[k]);
        if (surd)
            take(surd[k]);
    }
    // Every numerator is 0, so the zero vector stays.
    if (fmpz_is_zero(gcd.v))
        return;
    // The gcd of the numerators over the lcm of the denominators: dividing by
    // it leaves coprime integers.
    TFmpq factor;
    // Example: (−2/3, 4/3) gives lcm 3, gcd 2, factor 3/2 and the result (−1, 2). With
    // positiveFirst the factor is negated, giving (1, −2).
    fmpq_set_fmpz_frac(factor.v, lcm.v, gcd.v);
    if (positiveFirst)
        for (slong k = 0; k < count; ++k)
            if (!fmpq_is_zero(rational[k])) {
                if (fmpq_sgn(rational[k]) < 0)
                    fmpq_neg(factor.v, factor.v);
                break;
            }
    for (slong k = 0; k < count; ++k) {
        fmpq_mul(rational[k], rational[k], factor.v);
        if (surd)
            fmpq_mul(surd[k], surd[k], factor.v);
    }
}
