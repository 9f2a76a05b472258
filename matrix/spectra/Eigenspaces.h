#pragma once
// The eigenspaces of a rational square matrix: exactly for a rational
// eigenvalue, and in floating point for a root of an irreducible factor of
// degree 3 or more, whose dimension is found exactly first. Inside of the
// spectra library (FLINT types); the quadratic case is in QuadraticField.h.

#include <complex>
#include <vector>

#include <flint/fmpq.h>
#include <flint/fmpz_poly.h>

#include "Matrix.h"
#include "Rationals.h"

// A basis of the kernel of A − λE as an exact n x g matrix of columns, each
// scaled to coprime integers with a positive first nonzero element; the
// columns in the order of NullSpaceBasis (one per free variable). λ must be
// an eigenvalue.
TMatrix RationalEigenspace(const TRationals& a, const fmpq_t lambda);

// The dimension of the eigenspace of each root of the irreducible factor f of
// the characteristic polynomial that divides it `exponent` times: 1 when the
// exponent is 1, else dim ker f(A) / deg f (the kernel of f(A) is the sum of
// the eigenspaces of f's roots, all of one dimension, as conjugates).
int32_t FactorGeometricMultiplicity(const TRationals& a, const fmpz_poly_t f, int32_t exponent);

// `g` vectors spanning the kernel of A − μE for an eigenvalue μ whose
// eigenspace has dimension g, in floating point: Gauss–Jordan elimination in
// complex long double with complete pivoting, n − g steps, the g columns left
// free; each vector has 1 in its free variable and 0 in the others.
std::vector<std::vector<std::complex<double>>> ApproximateEigenspace(const TRationals& a, std::complex<double> mu,
                                                                     int32_t g);
