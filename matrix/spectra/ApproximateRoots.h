#pragma once
// The roots of an irreducible integer polynomial of degree 3 or more, which
// have no form in radicals a student could use: found by the Aberth–Ehrlich
// iteration, first in long double, then in multiple precision until every
// root is resolved, and rounded once to double. Inside of the spectra library.

#include <complex>
#include <vector>

#include <flint/fmpz_poly.h>

// The roots of the square-free f (degree >= 1), each rounded to double. A
// root found nearer to its own mirror image than to any other root is real,
// with imaginary part exactly 0. Order: the real roots ascending, then the complex
// ones by real part, each conjugate pair with the negative imaginary part
// first.
std::vector<std::complex<double>> ApproximateRoots(const fmpz_poly_t f);
