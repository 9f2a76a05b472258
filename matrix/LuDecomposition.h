#pragma once
// LU decomposition with partial pivoting, for matrices too large for the
// cofactor expansion. Results agree with the expansion only to rounding.

#include "Columns.h"

// Determinant of the square matrix; exactly 0.0 when a pivot column is all
// zeros. Throws EOverflow when the result lies beyond the range of double.
double LuDeterminant(const TColumns& a);

// Inverse of the square matrix. Returns false (and leaves `inverse` alone)
// when a pivot is exactly zero.
bool LuInverse(const TColumns& a, TColumns& inverse);
