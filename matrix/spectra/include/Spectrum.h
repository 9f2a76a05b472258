#pragma once
// Exact eigenvalues and eigenvectors, as a student writes them: the
// characteristic polynomial factored over the rationals, rational roots as
// fractions, the roots of quadratic factors in radicals («2 ± √3»,
// «(1 ± √5)/2», «1 ± 2i»), the roots of higher irreducible factors as
// floating-point numbers marked as roots of their factor; each eigenvalue with
// its algebraic and geometric multiplicity and a basis of its eigenspace.
//
// Reading: an exact matrix as its fractions; a plain one as the simplest
// fractions of its doubles (SimplestFraction: 0.1 is 1/10), as the
// characteristic polynomial and the step solutions read it, and the texts
// then say so in their first line (FractionReading.h).
//
// Errors follow the engine's protocol (Matrix.h): `a` is read and left alone;
// a matrix the exact answer does not take stores its Russian message in
// a.ErrorText and gives std::nullopt; an exact result beyond the range of
// double throws EOverflow. For a matrix the exact answer does not take
// (ExactSpectrumApplies false) the caller gives the floating-point spectrum
// (Decompositions.h) with the note of FloatingSpectrumNote.h.

#include <complex>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FractionReading.h"
#include "Matrix.h"

// The largest size of the exact answer: the characteristic polynomial of a
// 20 x 20 integer matrix has coefficients of a few hundred bits, and its
// factors, roots and eigenspaces take a few milliseconds; beyond it a student
// has no use for radicals, and the floating-point answer is the useful one.
inline constexpr int32_t kMaxExactSpectrumSize = 20;

// Whether the exact answer applies: a square matrix of 1 .. 20 rows whose
// elements are all finite. No message: the caller turns to the floating-point
// answer otherwise.
bool ExactSpectrumApplies(const TMatrix& a);

// A number A + B·√D with rational A and B and a square-free integer D
// (decimal text; D < 0 stands for a complex number, √D = i·√|D|). A rational
// number has B = 0 and D = "1".
struct TQuadraticNumber {
    TFraction A;
    TFraction B;
    std::string D = "1";
    bool operator==(const TQuadraticNumber&) const = default;
};

// The form an eigenvalue is written in.
enum class TEigenvalueForm {
    Rational,      // a root of a linear factor: exactly, Value
    Quadratic,     // a root of an irreducible quadratic factor: exactly, in radicals
    Approximate,   // a root of an irreducible factor of degree 3 or more: floating point
};

// One irreducible factor of the characteristic polynomial over the rationals,
// monic (coefficients from the constant term up, the last 1), and how often
// it divides the polynomial.
struct TSpectralFactor {
    std::vector<TFraction> Coefficients;
    int32_t Exponent = 1;
};

// One eigenvalue (each root separately: 2 + √3 and 2 − √3 are two entries).
struct TEigenvalue {
    TEigenvalueForm Form = TEigenvalueForm::Rational;
    // The exact value (Rational, Quadratic); for Approximate A and B are 0.
    TQuadraticNumber Exact;
    // The value as doubles: rounded from the exact value, or the root found in
    // multiple precision and rounded (Approximate). Im is 0 exactly for a real
    // eigenvalue.
    double Re = 0.0;
    double Im = 0.0;
    // Index into TSpectrum::Factors of the factor this is a root of.
    int32_t Factor = 0;
    int32_t Multiplicity = 1;   // algebraic: the factor's exponent
    int32_t Geometric = 1;      // the dimension of the eigenspace
    // Rational: a basis of the kernel of A − λE, n x Geometric, an exact
    // matrix whose columns are the basis vectors, each scaled to coprime
    // integers with a positive first nonzero element. Empty otherwise.
    std::optional<TMatrix> Basis;
    // Rational and Quadratic: the basis vectors' components exactly. A
    // quadratic eigenvalue's vectors have components A + B·√D with the
    // eigenvalue's D, scaled so that all A and B of a vector are coprime
    // integers and its free variable's component is a positive integer; the
    // conjugate eigenvalue's vectors are their conjugates. Rational ones
    // repeat Basis.
    std::vector<std::vector<TQuadraticNumber>> Vectors;
    // Approximate: the basis vectors in floating point, each with its free
    // variable's component 1.
    std::vector<std::vector<std::complex<double>>> ApproximateVectors;
};

struct TSpectrum {
    TFractionReading Reading;
    // det(λE − A), from the constant term up to the leading 1.
    std::vector<TFraction> CharacteristicPolynomial;
    // Its irreducible factors: the linear ones by ascending root, then the
    // quadratics with real roots, then those with complex roots (each by the
    // real part of its roots), then the higher ones by degree.
    std::vector<TSpectralFactor> Factors;
    // The roots, factor by factor in that order. Within a factor the real
    // roots ascend, then the complex ones by real part, the one with the
    // negative imaginary part first in each conjugate pair (2 − √3 before
    // 2 + √3, 1 − 2i before 1 + 2i).
    std::vector<TEigenvalue> Eigenvalues;
};

// The spectrum of `a` with eigenvectors. Refused (message, nullopt) where
// ExactSpectrumApplies is false: not square, empty, larger than 20 x 20, an
// infinite or NaN element.
std::optional<TSpectrum> ExactSpectrum(TMatrix& a);

// ---- Texts -----------------------------------------------------------------
// Russian, UTF-8, with the typographic minus; `separator` writes the decimals
// (the reading line, the approximate roots and vectors with 15 significant
// digits, as the engine's messages do).

// An exact number: "3/2", "−5", "2 + √3", "(1 − √5)/2", "1 + 2i", "−i√2/2".
std::string QuadraticNumberText(const TQuadraticNumber& x);
// Both roots of a quadratic factor, given either: "2 ± √3", "(1 ± √5)/2",
// "1 ± 2i", "±√2".
std::string QuadraticPairText(const TQuadraticNumber& x);
// An eigenvalue's value: the exact text, or "≈ 1,32471795724475",
// "≈ −0,66 − 0,56i" for an approximate one.
std::string EigenvalueValueText(const TEigenvalue& e, char separator);
// The factorisation of the characteristic polynomial: "(λ − 2)(λ − 5)",
// "λ²(λ − 1)", "(λ + 1/2)(λ² − 2)³".
std::string FactorizationText(const TSpectrum& s);
// The message «Собственные значения»: the reading line when there is one, the
// characteristic polynomial and its factors, then one line per rational
// eigenvalue or conjugate pair or higher factor, with the multiplicity:
//   "λ = 2 (кратность 2)", "λ = 2 ± √3", "λ = 1 ± 2i",
//   "λ ≈ 1,32471795724475; −0,662… ± 0,562…i (корни многочлена λ³ − λ − 1)".
std::string EigenvaluesText(const TSpectrum& s, char separator);
// The message «Собственные векторы»: each eigenvalue with its multiplicities
// and basis vectors as tuples, "λ = 5: v = (1, 1)",
// "λ = 2 (кратность 2, собственных векторов 1): v = (1, 1)",
// "λ = 2 + √3: v = (1, −1 + √3)", approximate ones with "≈" and
// «(приближённо)»; components are separated by "; " where they hold
// decimals written with a decimal comma.
std::string EigenvectorsText(const TSpectrum& s, char separator);
// The lines of EigenvectorsText without the reading line, one per eigenvalue.
std::vector<std::string> EigenvectorLines(const TSpectrum& s, char separator);
// The lines of EigenvaluesText from "Собственные значения:" on: one per
// rational eigenvalue, conjugate pair or higher factor.
std::vector<std::string> EigenvalueLines(const TSpectrum& s, char separator);
// One vector as a tuple: "(1, −2)", "(1, −1 + √3)".
std::string VectorText(const std::vector<TQuadraticNumber>& v);
