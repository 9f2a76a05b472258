#pragma once
// The factors of P * A = L * U, as both the exact forms (without pivoting) and
// the floating-point decompositions (with partial pivoting) give them: L unit
// lower triangular, U upper triangular with exact zeros below the diagonal, P a
// permutation matrix (E when no row was exchanged).

#include "Matrix.h"

struct TLuFactors {
    TMatrix P;
    TMatrix L;
    TMatrix U;
};
