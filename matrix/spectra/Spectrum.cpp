// Exact eigenvalues and eigenvectors (Spectrum.h): the characteristic
// polynomial factored over the rationals, each factor's roots in the form it
// allows, and the eigenspaces that belong to them.
#include "Spectrum.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly_factor.h>
#include <mpfr.h>

#include "ApproximateRoots.h"
#include "Cancel.h"
#include "Eigenspaces.h"
#include "ExactMessages.h"
#include "NumberText.h"
#include "QuadraticField.h"
#include "SpectraShared.h"

namespace {

// One irreducible factor with what sorts it among the others.
struct TFactorEntry {
    TFmpzPoly Poly;        // primitive, positive leading coefficient
    int32_t Exponent = 1;
    int Kind = 0;          // 0 linear, 1 quadratic with real roots, 2 with complex roots, 3 higher
    double Key = 0;        // the root, the roots' real centre, or the first root's real part
};

// x rounded to double, exactly where x = c + s·√d needs MPFR: the correctly
// rounded double of a 128-bit approximation.
double SurdValue(const fmpq_t c, const fmpq_t s, const fmpz_t d)
{
    // The square root, the product and the sum are each rounded at 256 bits, and mpfr_get_d rounds
    // to double once at the end; for c = 1/2, s = 1/2, d = 5 the result is about
    // 1.618033988749895.
    TMpfr x(256), t(256);
    fmpz_get_mpfr(t.v, d, MPFR_RNDN);
    mpfr_sqrt(t.v, t.v, MPFR_RNDN);
    fmpq_get_mpfr(x.v, s, MPFR_RNDN);
    mpfr_mul(t.v, t.v, x.v, MPFR_RNDN);
    fmpq_get_mpfr(x.v, c, MPFR_RNDN);
    mpfr_add(x.v, x.v, t.v, MPFR_RNDN);
    return mpfr_get_d(x.v, MPFR_RNDN);
}

// Each entry of column t becomes a quadratic number with a zero irrational part and d "1".
std::vector<TQuadraticNumber> ColumnNumbers(const TMatrix& basis, int32_t t)
{
    std::vector<TQuadraticNumber> v;
    for (int32_t r = 0; r < basis.Data.RowCount; ++r)
        v.push_back({basis.ExactElement(t, r), TFraction{}, "1"});
    return v;
}

void AddRational(TSpectrum& s, const TRationals& a, const TFactorEntry& f, int32_t index)
{
    TEigenvalue e;
    e.Form = TEigenvalueForm::Rational;
    TFmpq root;
    // c1·x + c0 = 0.
    fmpq_set_fmpz_frac(root.v, fmpz_poly_get_coeff_ptr(f.Poly.v, 0), fmpz_poly_get_coeff_ptr(f.Poly.v, 1));
    fmpq_neg(root.v, root.v);
    e.Exact.A = FractionOfRational(root.v);
    e.Re = RoundRational(root.v);
    e.Factor = index;
    e.Multiplicity = f.Exponent;
    // The geometric multiplicity is the number of columns of the rational eigenspace basis, and
    // each column becomes one exact vector.
    e.Basis = RationalEigenspace(a, root.v);
    e.Geometric = e.Basis->Data.ColCount;
    for (int32_t t = 0; t < e.Geometric; ++t)
        e.Vectors.push_back(ColumnNumbers(*e.Basis, t));
    s.Eigenvalues.push_back(std::move(e));
}

void AddQuadratic(TSpectrum& s, const TRationals& a, const TFactorEntry& f, int32_t index)
{
    TQuadraticRoots roots;
    QuadraticRootsOf(f.Poly.v, roots);
    // One kernel serves both roots: its columns read as A + B·√d with rational matrices A and B,
    // and negating B gives the vectors of the conjugate root.
    const auto kernel = SurdKernel(a.M, roots.Center.v, roots.Coefficient.v, roots.D.v);
    const slong n = fmpq_mat_nrows(kernel->A);
    const slong g = fmpq_mat_ncols(kernel->A);
    TFmpq coefficient, b;
    // The root with −√d first, then its conjugate with +√d.
    for (int sign : {-1, 1}) {
        TEigenvalue e;
        e.Form = TEigenvalueForm::Quadratic;
        fmpq_set(coefficient.v, roots.Coefficient.v);
        if (sign < 0)
            fmpq_neg(coefficient.v, coefficient.v);
        e.Exact = QuadraticNumberOf(roots.Center.v, coefficient.v, roots.D.v);
        // When d > 0 the root is real. Otherwise the centre is the real part and coefficient·√|d|
        // is the imaginary part: x² + 1 gives centre 0, coefficient 1, d = −1, so Im is −1 for the
        // first root and then +1.
        if (fmpz_sgn(roots.D.v) > 0) {
            e.Re = SurdValue(roots.Center.v, coefficient.v, roots.D.v);
        } else {
            TFmpz magnitude;
            fmpz_neg(magnitude.v, roots.D.v);
            e.Re = RoundRational(roots.Center.v);
            e.Im = SurdValue(TFmpq().v, coefficient.v, magnitude.v);
        }
        e.Factor = index;
        e.Multiplicity = f.Exponent;
        e.Geometric = int32_t(g);
        for (slong t = 0; t < g; ++t) {
            std::vector<TQuadraticNumber> v;
            for (slong r = 0; r < n; ++r) {
                // The conjugate root's vectors are the conjugates.
                fmpq_set(b.v, fmpq_mat_entry(kernel->B, r, t));
                if (sign < 0)
                    fmpq_neg(b.v, b.v);
                v.push_back(QuadraticNumberOf(fmpq_mat_entry(kernel->A, r, t), b.v, roots.D.v));
            }
            e.Vectors.push_back(std::move(v));
        }
        s.Eigenvalues.push_back(std::move(e));
    }
}

void AddApproximate(TSpectrum& s, const TRationals& a, const TFactorEntry& f, int32_t index,
                    const std::vector<std::complex<double>>& roots)
{
    // The geometric multiplicity is computed once per factor, and every root of the factor
    // receives the same value.
    const int32_t g = FactorGeometricMultiplicity(a, f.Poly.v, f.Exponent);
    for (const auto& root : roots) {
        TEigenvalue e;
        e.Form = TEigenvalueForm::Approximate;
        e.Re = root.real();
        e.Im = root.imag();
        e.Factor = index;
        e.Multiplicity = f.Exponent;
        e.Geometric = g;
        e.ApproximateVectors = ApproximateEigenspace(a, root, g);
        s.Eigenvalues.push_back(std::move(e));
    }
}

// The factor as a monic polynomial with rational coefficients, constant first.
TSpectralFactor MonicFactor(const TFactorEntry& f)
{
    TSpectralFactor out;
    out.Exponent = f.Exponent;
    const slong degree = fmpz_poly_degree(f.Poly.v);
    TFmpq c;
    for (slong i = 0; i <= degree; ++i) {
        // Each coefficient is divided by the leading one, so 2x − 3 is stored as −3/2, 1.
        fmpq_set_fmpz_frac(c.v, fmpz_poly_get_coeff_ptr(f.Poly.v, i), fmpz_poly_lead(f.Poly.v));
        out.Coefficients.push_back(FractionOfRational(c.v));
    }
    return out;
}

} // namespace

bool ExactSpectrumApplies(const TMatrix& a)
{
    // These are the same limits that ReadSquareForSpectrum applies, plus a finiteness check on
    // every element. A caller can therefore test a matrix without ExactSpectrum setting its
    // ErrorText.
    if (!a.IsSquare() || a.Data.ColCount < 1 || a.Data.ColCount > kMaxExactSpectrumSize)
        return false;
    for (const auto& column : a.Data.Items)
        for (double v : column)
            if (!std::isfinite(v))
                return false;
    return true;
}

std::optional<TSpectrum> ExactSpectrum(TMatrix& a)
{
    TSpectrum s;
    const auto r = ReadSquareForSpectrum(a, s.Reading);
    if (!r)
        return std::nullopt;
    const slong n = r->Rows();
    TFmpqPoly charpoly;
    // fmpq_mat_charpoly gives det(xI − M), which is monic of degree n; its n + 1 coefficients are
    // copied constant first.
    fmpq_mat_charpoly(charpoly.v, r->M);
    TFmpq q;
    for (slong k = 0; k <= n; ++k) {
        fmpq_poly_get_coeff_fmpq(q.v, charpoly.v, k);
        s.CharacteristicPolynomial.push_back(FractionOfRational(q.v));
    }
    CheckCancel();

    // Over the integers: the numerator, a multiple of the monic polynomial.
    TFmpzPoly integer;
    // The numerator is the rational polynomial scaled by its common denominator, so it has the
    // same roots. fmpz_poly_factor splits it into a content and primitive irreducible factors with
    // their exponents, and only the factors are kept.
    fmpq_poly_get_numerator(integer.v, charpoly.v);
    fmpz_poly_factor_t factored;
    fmpz_poly_factor_init(factored);
    fmpz_poly_factor(factored, integer.v);
    std::vector<TFactorEntry> factors(size_t(factored->num));
    for (slong k = 0; k < factored->num; ++k) {
        TFactorEntry& f = factors[size_t(k)];
        fmpz_poly_set(f.Poly.v, factored->p + k);
        // A factor may arrive with a negative leading coefficient, so it is negated so that every
        // factor has a positive one.
        if (fmpz_sgn(fmpz_poly_lead(f.Poly.v)) < 0)
            fmpz_poly_neg(f.Poly.v, f.Poly.v);
        f.Exponent = int32_t(factored->exp[k]);
    }
    fmpz_poly_factor_clear(factored);
    CheckCancel();

    // What sorts the factors, and the roots of the higher ones, found once.
    std::vector<std::vector<std::complex<double>>> approximate(factors.size());
    for (size_t k = 0; k < factors.size(); ++k) {
        TFactorEntry& f = factors[k];
        const slong degree = fmpz_poly_degree(f.Poly.v);
        if (degree == 1) {
            TFmpq root;
            fmpq_set_fmpz_frac(root.v, fmpz_poly_get_coeff_ptr(f.Poly.v, 0), fmpz_poly_get_coeff_ptr(f.Poly.v, 1));
            f.Kind = 0;
            // Here root holds c0/c1 without negation, so Key is the real root: for 2x − 3, c0/c1 =
            // −3/2 and Key = 3/2.
            f.Key = -RoundRational(root.v);
        } else if (degree == 2) {
            TQuadraticRoots roots;
            QuadraticRootsOf(f.Poly.v, roots);
            // The sign of d chooses the kind: a positive d gives two real roots (kind 1),
            // otherwise the roots are a complex pair (kind 2).
            f.Kind = fmpz_sgn(roots.D.v) > 0 ? 1 : 2;
            f.Key = RoundRational(roots.Center.v);
        } else {
            approximate[k] = ApproximateRoots(f.Poly.v);
            f.Kind = 3;
            f.Key = approximate[k].front().real();
        }
    }
    std::vector<size_t> order(factors.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // Two linear factors' roots may round to one double: then the exact
    // comparison of c0/c1 decides (−c0/c1 ascending).
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        const TFactorEntry& f = factors[x];
        const TFactorEntry& h = factors[y];
        // The tuples order the factors by kind (linear, real quadratic, complex quadratic,
        // higher), then higher factors by degree and the others by Key, and then by Key again.
        const auto keyF = std::make_tuple(f.Kind, f.Kind == 3 ? double(fmpz_poly_degree(f.Poly.v)) : f.Key, f.Key);
        const auto keyH = std::make_tuple(h.Kind, h.Kind == 3 ? double(fmpz_poly_degree(h.Poly.v)) : h.Key, h.Key);
        // Only linear factors whose rounded roots are equal reach the exact test. rf and rh hold
        // c0/c1, which is minus the root, so a larger c0/c1 means a smaller root and the ascending
        // order is kept.
        if (keyF != keyH || f.Kind != 0)
            return keyF < keyH;
        TFmpq rf, rh;
        fmpq_set_fmpz_frac(rf.v, fmpz_poly_get_coeff_ptr(f.Poly.v, 0), fmpz_poly_get_coeff_ptr(f.Poly.v, 1));
        fmpq_set_fmpz_frac(rh.v, fmpz_poly_get_coeff_ptr(h.Poly.v, 0), fmpz_poly_get_coeff_ptr(h.Poly.v, 1));
        return fmpq_cmp(rf.v, rh.v) > 0;
    });

    for (size_t k : order) {
        CheckCancel();
        const TFactorEntry& f = factors[k];
        // index is the factor's position in s.Factors and is stored in each of its eigenvalues.
        // The roots of one factor are pushed together, and EigenvalueLines relies on that
        // grouping.
        const int32_t index = int32_t(s.Factors.size());
        s.Factors.push_back(MonicFactor(f));
        // The roots of a higher factor are looked up by the original index k, not by the factor's
        // place in order.
        if (f.Kind == 0)
            AddRational(s, *r, f, index);
        else if (f.Kind < 3)
            AddQuadratic(s, *r, f, index);
        else
            AddApproximate(s, *r, f, index, approximate[k]);
    }
    return s;
}
