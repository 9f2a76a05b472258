#pragma once
// Quadratic forms and bases in exact rationals: Sylvester's criterion and the
// Gram–Schmidt orthogonalisation of the columns.
//
// An exact matrix is read as its fractions, a plain one as the simplest
// fractions of its doubles, and the result's Reading says which numbers were
// so read (FractionReading.h). Errors follow the engine's protocol: a matrix
// the operation does not take stores its Russian message in a.ErrorText and
// gives std::nullopt; an element beyond the range of double throws EOverflow.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FractionReading.h"
#include "Matrix.h"

// Rows and columns at most, for both: n determinants of up to n x n in exact
// fractions, or n columns projected on each other, stay within a fraction of
// a second, and nobody reads more minors or vectors than this.
inline constexpr int32_t kMaxQuadraticFormSize = 50;

enum class TDefiniteness {
    Positive,   // every leading principal minor > 0
    Negative,   // the signs alternate from minus: (−1)^k Δ_k > 0
    Neither,    // neither: indefinite or only semidefinite
};

struct TSylvester {
    TFractionReading Reading;
    std::vector<TFraction> Minors;   // Δ₁ … Δₙ, the leading principal minors
    TDefiniteness Verdict = TDefiniteness::Positive;
    // The minor (from 1) that decides: n for a definite form (all of them are
    // needed); for Neither the later of the first minor that rules out
    // positive and the first that rules out negative definiteness.
    int32_t Deciding = 0;
    // Those two first minors (from 1), 0 where none does.
    int32_t NotPositiveAt = 0;
    int32_t NotNegativeAt = 0;
};

// The criterion for the symmetric matrix of a quadratic form, 1 .. 50 rows.
// A matrix that is not symmetric is refused, with the first pair of
// elements that differ: the matrix of a form is symmetric by its
// definition, and reading a typing error through the symmetric part would
// answer a question the student did not ask.
std::optional<TSylvester> SylvesterCriterion(TMatrix& a);

// The message: the reading line when there is one, then SylvesterLines.
std::string SylvesterText(const TSylvester& result, char separator);
// Every minor on one line, and the verdict with the minors that decide it.
std::vector<std::string> SylvesterLines(const TSylvester& result);

struct TGramSchmidt {
    TFractionReading Reading;
    // u₁ = a₁, u_k = a_k − Σ_{j<k} (a_k, u_j)/(u_j, u_j) · u_j: the columns of
    // `a` made pairwise orthogonal, not normalised, exact.
    TMatrix Orthogonal;
    // The same columns divided by their lengths, exact, when every length is
    // rational; nothing otherwise.
    std::optional<TMatrix> Orthonormal;
};

// Orthogonalises the columns of `a` (any shape up to 50 x 50 with at least
// one element). Linearly dependent columns are refused, naming the first
// column that depends on those before it: the process is for a basis.
std::optional<TGramSchmidt> GramSchmidt(TMatrix& a);
