#pragma once
// The numbers a + b·√d of a quadratic field, exactly: the roots of an
// irreducible quadratic factor and the eigenvectors that belong to them,
// found by Gaussian elimination over Q(√d) itself. Inside of the spectra
// library (FLINT types).

#include <cstdint>
#include <memory>

#include <flint/fmpq_mat.h>
#include <flint/fmpz_poly.h>

#include "MultiPrecision.h"
#include "Spectrum.h"

// n = s²·d with d square-free (the sign stays with d; n ≠ 0). The square part
// is found by trial division up to 2^16 and a final square test, so for an n of
// more than 100 bits with a square of a larger prime in it, d may keep that
// square: the radical is then correct but not fully simplified.
void SquareFreeSplit(const fmpz_t n, fmpz_t s, fmpz_t d);

// The roots of the irreducible a·x² + b·x + c (a > 0): Center ± Coefficient·√D,
// Coefficient > 0, D square-free (negative: complex roots).
struct TQuadraticRoots {
    TFmpq Center;
    TFmpq Coefficient;
    TFmpz D;
};
void QuadraticRootsOf(const fmpz_poly_t f, TQuadraticRoots& roots);

// A matrix over Q(√d): element (r, c) is A(r, c) + B(r, c)·√d.
struct TSurdMatrix {
    fmpq_mat_t A;
    fmpq_mat_t B;
    TSurdMatrix(slong rows, slong cols)
    {
        fmpq_mat_init(A, rows, cols);
        fmpq_mat_init(B, rows, cols);
    }
    ~TSurdMatrix()
    {
        fmpq_mat_clear(A);
        fmpq_mat_clear(B);
    }
    TSurdMatrix(const TSurdMatrix&) = delete;
    TSurdMatrix& operator=(const TSurdMatrix&) = delete;
};

// A basis of the kernel of M − (p + q·√d)·E for the square rational M, over
// Q(√d): the columns of the n x g result, column t for the
// t-th free variable of the reduced echelon form, scaled so that all its
// numbers are coprime integers, its free variable's component positive.
std::unique_ptr<TSurdMatrix> SurdKernel(const fmpq_mat_t m, const fmpq_t p, const fmpq_t q, const fmpz_t d);

// The numbers of TQuadraticNumber: x + y·√d.
TQuadraticNumber QuadraticNumberOf(const fmpq_t x, const fmpq_t y, const fmpz_t d);

// Scales the numbers of one vector (its rational parts, and the surd parts
// when given; `count` each) by one positive rational so that they are coprime
// integers; then, with `positiveFirst`, flips the sign of all so that the
// first nonzero of `rational` is positive. A zero vector stays.
void ScaleToCoprimeIntegers(fmpq* const* rational, fmpq* const* surd, slong count, bool positiveFirst);
