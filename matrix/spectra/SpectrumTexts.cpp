// The texts of the exact spectrum (Spectrum.h): numbers in radicals, the
// factorisation, and the two messages.
#include <cmath>

#include <flint/fmpq.h>

#include "ExactForms.h"
#include "MultiPrecision.h"
#include "NumberText.h"
#include "Rationals.h"
#include "Spectrum.h"
#include "SpectraShared.h"

namespace {

std::string IntegerWord(const fmpz_t x)
{
    // The integer is put into a rational's numerator so that fractions and integers are printed by
    // the same routine, with the typographic minus.
    TFmpq q;
    fmpz_set(fmpq_numref(q.v), x);
    return WithMinus(RationalText(q.v));
}

// s·√d for the integer s > 0, as it stands after a sign: "√3", "2√3", "i",
// "2i", "i√3", "2i√3".
std::string RadicalWord(const fmpz_t s, const fmpz_t d)
{
    const std::string coefficient = fmpz_is_one(s) ? "" : IntegerWord(s);
    // A positive d gives "2√3". A negative d gives the imaginary unit, with the root of |d|
    // written only when |d| is not 1: |d| = 1 gives "i" or "2i", and |d| = 3 gives "2i√3".
    if (fmpz_sgn(d) > 0)
        return coefficient + "√" + IntegerWord(d);
    TFmpz magnitude;
    fmpz_neg(magnitude.v, d);
    return coefficient + "i" + (fmpz_is_one(magnitude.v) ? "" : "√" + IntegerWord(magnitude.v));
}

// c ± t·√d (t > 0) with `sign` "±", "+" or "−": the centre and the term over
// one denominator, "(1 ± √5)/2", unless the centre is whole: "2 ± √3",
// "1 − i/2", "±√2/2".
std::string SurdWord(const fmpq_t c, const fmpq_t t, const fmpz_t d, const std::string& sign)
{
    // When the centre is whole, the term keeps its own denominator: c = 1, t = 1/2, d = −1 and "−"
    // give "1 − i/2".
    if (fmpz_is_one(fmpq_denref(c))) {
        std::string term = RadicalWord(fmpq_numref(t), d);
        if (!fmpz_is_one(fmpq_denref(t)))
            term += "/" + IntegerWord(fmpq_denref(t));
        // A zero centre is dropped, and so is a leading "+", while "−" and "±" stay: c = 0, t =
        // 1/2, d = 2 and "±" give "±√2/2".
        if (fmpq_is_zero(c))
            return (sign == "+" ? "" : sign) + term;
        return IntegerWord(fmpq_numref(c)) + " " + sign + " " + term;
    }
    TFmpz r, p, s;
    // Both parts are brought to the lcm r of the denominators: c = 1/2 and t = 1/3 with d = 5 give
    // r = 6, p = 3 and s = 2, so the text is "(3 ± 2√5)/6".
    fmpz_lcm(r.v, fmpq_denref(c), fmpq_denref(t));
    fmpz_divexact(p.v, r.v, fmpq_denref(c));
    fmpz_mul(p.v, p.v, fmpq_numref(c));
    fmpz_divexact(s.v, r.v, fmpq_denref(t));
    fmpz_mul(s.v, s.v, fmpq_numref(t));
    return "(" + IntegerWord(p.v) + " " + sign + " " + RadicalWord(s.v, d) + ")/" + IntegerWord(r.v);
}

// The sign of B is kept apart from its magnitude because SurdWord needs a positive coefficient and
// receives the sign as text.
struct TSurdParts {
    TFmpq C;
    TFmpq T;   // |B|
    TFmpz D;
    bool Negative = false;
};

void Parts(const TQuadraticNumber& x, TSurdParts& out)
{
    RationalOfFraction(x.A, out.C.v);
    RationalOfFraction(x.B, out.T.v);
    out.Negative = fmpq_sgn(out.T.v) < 0;
    fmpq_abs(out.T.v, out.T.v);
    // d is kept in TQuadraticNumber as decimal text, so it is parsed in base 10.
    fmpz_set_str(out.D.v, x.D.c_str(), 10);
}


// " (кратность 2)" for a multiple eigenvalue, "" for a simple one.
std::string AlgebraicWords(const TEigenvalue& e)
{
    return e.Multiplicity > 1 ? " (кратность " + std::to_string(e.Multiplicity) + ")" : "";
}

// " (кратность 2)", or the two multiplicities when they differ; "" for a
// simple eigenvalue.
std::string MultiplicityWords(const TEigenvalue& e)
{
    // When the geometric multiplicity is below the algebraic one, both are written; otherwise only
    // the algebraic one is, and nothing is written for a simple eigenvalue.
    if (e.Geometric < e.Multiplicity)
        return " (алгебраическая кратность " + std::to_string(e.Multiplicity) + ", геометрическая "
            + std::to_string(e.Geometric) + ")";
    return AlgebraicWords(e);
}

std::string ApproximateVectorWord(const std::vector<std::complex<double>>& v, char separator)
{
    // With ',' as the decimal separator, components are separated by "; " so that "0,5; 1" cannot
    // be misread.
    const std::string joint = separator == ',' ? "; " : ", ";
    std::string out = "(";
    for (size_t k = 0; k < v.size(); ++k)
        out += (k ? joint : "") + ComplexWord(v[k], separator);
    return out + ")";
}

// "v = (1, 1)" or "v₁ = (…), v₂ = (…)".
std::string VectorsWords(const std::vector<std::string>& vectors)
{
    if (vectors.size() == 1)
        return "v = " + vectors.front();
    std::string out;
    for (size_t k = 0; k < vectors.size(); ++k)
        out += (k ? ", v" : "v") + SubscriptDigits(k + 1) + " = " + vectors[k];
    return out;
}

} // namespace

std::string QuadraticNumberText(const TQuadraticNumber& x)
{
    // A number whose irrational part has the numerator text "0" is rational and is printed as a
    // plain fraction.
    if (x.B.Numerator == "0")
        return FractionWord(x.A);
    TSurdParts p;
    Parts(x, p);
    return SurdWord(p.C.v, p.T.v, p.D.v, p.Negative ? "−" : "+");
}

std::string QuadraticPairText(const TQuadraticNumber& x)
{
    TSurdParts p;
    Parts(x, p);
    return SurdWord(p.C.v, p.T.v, p.D.v, "±");
}

std::string EigenvalueValueText(const TEigenvalue& e, char separator)
{
    if (e.Form != TEigenvalueForm::Approximate)
        return QuadraticNumberText(e.Exact);
    return "≈ " + ComplexWord({e.Re, e.Im}, separator);
}

std::string FactorizationText(const TSpectrum& s)
{
    std::string out;
    for (const TSpectralFactor& f : s.Factors) {
        // A factor with coefficients 0, 1 is λ itself and is printed bare, so a power of it
        // appears as "λ²" and not with parentheses.
        const bool bare = f.Coefficients.size() == 2 && f.Coefficients[0].Numerator == "0";
        out += bare ? "λ" : "(" + PolynomialText(f.Coefficients) + ")";
        if (f.Exponent > 1)
            out += SuperscriptDigits(uint64_t(f.Exponent));
    }
    return out;
}

std::string VectorText(const std::vector<TQuadraticNumber>& v)
{
    std::string out = "(";
    for (size_t k = 0; k < v.size(); ++k)
        out += (k ? ", " : "") + QuadraticNumberText(v[k]);
    return out + ")";
}

std::vector<std::string> EigenvalueLines(const TSpectrum& s, char separator)
{
    std::vector<std::string> lines;
    for (size_t k = 0; k < s.Eigenvalues.size();) {
        const TEigenvalue& e = s.Eigenvalues[k];
        if (e.Form == TEigenvalueForm::Rational) {
            lines.push_back("λ = " + QuadraticNumberText(e.Exact) + AlgebraicWords(e));
            ++k;
            continue;
        }
        if (e.Form == TEigenvalueForm::Quadratic) {
            // AddQuadratic pushes each pair as two entries, the −√d root first. The pair is
            // printed once from the first entry with "±", since Parts uses |B|, and k skips the
            // conjugate.
            lines.push_back("λ = " + QuadraticPairText(e.Exact) + AlgebraicWords(e));
            k += 2;
            continue;
        }
        // The roots of one higher factor on one line, a conjugate pair as "a ± bi".
        std::string roots;
        size_t j = k;
        // Consecutive eigenvalues with the same Factor are the roots of one higher factor. Roots
        // with a positive imaginary part are skipped, and a pair is written from its negative
        // partner with −Im: for 1 ± 2i, the root with Im = −2 gives "1 ± 2i".
        for (; j < s.Eigenvalues.size() && s.Eigenvalues[j].Factor == e.Factor; ++j) {
            const TEigenvalue& x = s.Eigenvalues[j];
            if (x.Im > 0)
                continue;   // written with its conjugate
            roots += std::string(roots.empty() ? "" : "; ")
                + (x.Im == 0 ? DecimalWord(x.Re, separator)
                             : DecimalWord(x.Re, separator) + " ± " + DecimalWord(-x.Im, separator) + "i");
        }
        // The factor's polynomial is found through the Factor index of the group's first
        // eigenvalue.
        const TSpectralFactor& f = s.Factors[size_t(e.Factor)];
        lines.push_back("λ ≈ " + roots + " (корни многочлена " + PolynomialText(f.Coefficients)
                        + (e.Multiplicity > 1 ? ", каждый кратности " + std::to_string(e.Multiplicity) : "") + ")");
        k = j;
    }
    return lines;
}

std::string EigenvaluesText(const TSpectrum& s, char separator)
{
    std::vector<std::string> lines;
    if (!s.Reading.Empty())
        lines.push_back(s.Reading.Line(separator));
    std::string polynomial = "Характеристический многочлен: det(λE − A) = " + PolynomialText(s.CharacteristicPolynomial);
    // The factorisation is appended only when it adds something: more than one factor, or a single
    // factor raised to a power above 1.
    if (s.Factors.size() > 1 || (!s.Factors.empty() && s.Factors.front().Exponent > 1))
        polynomial += " = " + FactorizationText(s);
    lines.push_back(polynomial);
    lines.push_back("Собственные значения:");
    for (auto& line : EigenvalueLines(s, separator))
        lines.push_back(std::move(line));
    return JoinLines(lines);
}

std::vector<std::string> EigenvectorLines(const TSpectrum& s, char separator)
{
    std::vector<std::string> lines;
    for (const TEigenvalue& e : s.Eigenvalues) {
        std::vector<std::string> vectors;
        // Approximate vectors are written with complex components, and the value text already
        // begins with "≈ ", so the line reads "λ ≈ …".
        if (e.Form == TEigenvalueForm::Approximate) {
            for (const auto& v : e.ApproximateVectors)
                vectors.push_back(ApproximateVectorWord(v, separator));
            lines.push_back("λ " + EigenvalueValueText(e, separator) + MultiplicityWords(e) + ": "
                            + VectorsWords(vectors) + " (приближённо)");
            continue;
        }
        for (const auto& v : e.Vectors)
            vectors.push_back(VectorText(v));
        lines.push_back("λ = " + EigenvalueValueText(e, separator) + MultiplicityWords(e) + ": " + VectorsWords(vectors));
    }
    return lines;
}

std::string EigenvectorsText(const TSpectrum& s, char separator)
{
    std::vector<std::string> lines;
    // The line about how the matrix was read comes first, and only when some element was read as a
    // fraction.
    if (!s.Reading.Empty())
        lines.push_back(s.Reading.Line(separator));
    for (auto& line : EigenvectorLines(s, separator))
        lines.push_back(std::move(line));
    return JoinLines(lines);
}
