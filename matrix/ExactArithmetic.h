#pragma once
// Exact rational arithmetic on matrices of doubles. Every finite double is an
// exact rational, so these routines compute the true result of the stored
// elements and round it once, to the nearest double (ties to even, subnormals
// included). Only doubles cross this interface: the multi-precision types stay
// inside ExactArithmetic.cpp.

#include <cstdint>
#include <string>

#include "Columns.h"

enum class TExactStatus {
    Ok,
    NotFinite, // an element is infinite or NaN, which has no exact value
    Singular,  // the square matrix has exact determinant 0
    TooLarge,  // a result rounds beyond the largest double
    TooSmall,  // a nonzero result rounds to zero
};

// Determinant of the square matrix `a` (1 for 0 x 0).
TExactStatus ExactDeterminantOf(const TColumns& a, double& determinant);

// Inverse of the square matrix `a`; `inverse` is set only on success.
TExactStatus ExactInverseOf(const TColumns& a, TColumns& inverse);

// X with A * X = B for the square matrix `a` and `b` of the same number of
// rows; `x` (shaped as `b`) is set only on success.
TExactStatus ExactSolveOf(const TColumns& a, const TColumns& b, TColumns& x);

// Whether the square matrix `a` has exact determinant 0.
TExactStatus ExactSingularityOf(const TColumns& a, bool& singular);

// The exact determinant in decimal scientific form, `digits` significant
// digits rounded to nearest, with the period and a signed exponent
// ("-3.0030032292584791E+892"), however far beyond the range of double.
TExactStatus ExactDeterminantTextOf(const TColumns& a, int digits, std::string& text);

// Rank of the matrix `a` of any shape with `rows` rows.
TExactStatus ExactRankOf(const TColumns& a, int32_t rows, int32_t& rank);
