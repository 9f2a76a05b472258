#pragma once
// Floating-point decompositions, norms and spectra, computed with LAPACK
// (through LAPACKE, on OpenBLAS). Only Decompositions.cpp sees BLAS or LAPACK:
// this interface shows TMatrix and doubles.
//
// Unlike the expansion, these results follow LAPACK's algorithms and agree with
// the mathematical answer only to rounding (backward stable: each factorisation
// reproduces its operand to a few units of rounding times its norm).
//
// Every function reads the elements of `a` and leaves them alone. Errors follow
// the engine's protocol:
// - an argument the operation does not accept (wrong shape, an infinite or NaN
//   element, a matrix that is not symmetric positive definite, ...) stores its
//   message in a.ErrorText and gives no result: nullptr, std::nullopt, or 0.0
//   for the functions that return a number;
// - a result beyond the range of double, made from finite elements, throws
//   EOverflow, as the product and the determinant do.
// Results are fresh matrices, as Init makes them (no name, comment or position).
//
// Element (i, j) is column i, row j (Matrix.h); "m x n" below means m rows and
// n columns, i.e. RowCount = m, ColCount = n.

#include <memory>
#include <optional>

#include "LuFactors.h"
#include "Matrix.h"

// The sum of the diagonal; square matrices only.
double Trace(TMatrix& a);

enum class TNorm {
    One,       // the largest column sum of absolute values
    Two,       // the largest singular value
    Infinity,  // the largest row sum of absolute values
    Frobenius, // the square root of the sum of squares, computed without overflow on the way
};

// Any shape; 0 for a matrix without elements.
double Norm(TMatrix& a, TNorm kind);

// The condition number in the 2-norm, sigma_max / sigma_min over the min(m, n)
// singular values, for any shape. A matrix whose smallest singular value
// is exactly 0 (singular, or a zero matrix) gives +infinity, with no error: that
// is the condition number's value, not an overflow. A quotient beyond the range
// of double is reported as +infinity in the same way. A matrix without elements
// has no singular values: message, 0.
double ConditionNumber2(TMatrix& a);

// P * A = L * U with partial pivoting (the largest element of each column below
// the diagonal becomes the pivot). Square matrices only. L is unit lower
// triangular, U upper triangular (exact zeros below the diagonal), P a
// permutation matrix. A singular matrix has a factorisation too: U then has an
// exact zero on its diagonal, or a pivot spoiled to a tiny value by rounding.
std::optional<TLuFactors> LuFactors(TMatrix& a);

// A = Q * R by Householder reflections, any m x n: Q is m x m orthogonal, R is
// m x n upper triangular (exact zeros below the diagonal).
struct TQrFactors {
    TMatrix Q;
    TMatrix R;
};
std::optional<TQrFactors> QrFactors(TMatrix& a);

// The lower triangular L with A = L * L^T and a positive diagonal.
//
// The matrix must be symmetric to within rounding: |A - A^T| <= n * eps * |A|
// in the Frobenius norm. What is factored is then the symmetric part
// (A + A^T) / 2, which differs from A by half that at most: no more than the
// backward error the factorisation commits anyway (of order n * eps * |A|). So
// a matrix that is symmetric but for a few roundings (B * S * B^T made by two
// products, say) is accepted without losing accuracy, and an exactly symmetric
// A is factored as it is. It must also be positive definite: the factorisation
// succeeds exactly when every pivot it computes is positive. Otherwise the
// message, and no result.
std::unique_ptr<TMatrix> CholeskyFactor(TMatrix& a);

// A = U * S * V^T for any m x n: U is m x m and V is n x n, both orthogonal;
// S is m x n with the singular values on its diagonal, descending, and zeros
// elsewhere.
struct TSvdFactors {
    TMatrix U;
    TMatrix S;
    TMatrix V;
};
std::optional<TSvdFactors> SvdFactors(TMatrix& a);

// The singular values, descending, as a min(m, n) x 1 column.
std::unique_ptr<TMatrix> SingularValues(TMatrix& a);

// Eigenvalues of a square matrix. A matrix symmetric to within rounding (the
// test of CholeskyFactor) goes to the symmetric solver, on its symmetric part,
// and its eigenvalues are real. Any other goes to the general solver: balanced
// first (permutations that isolate eigenvalues, and a diagonal similarity that
// evens out the norms of rows and columns wherever it at least halves the
// norm of the matrix), then brought to real Schur form. So the eigenvalues of
// a badly scaled matrix, D M D^-1 with D diagonal, are found to rounding
// relative to about |M| rather than |D M D^-1|. An eigenvalue is real when its
// imaginary part is exactly 0, as the solver returns it for every 1 x 1 block
// of the Schur form. A small nonzero imaginary part is kept: it belongs to a
// 2 x 2 block the solver could not split into real eigenvalues (a rotation by
// a tiny angle has exactly such eigenvalues cos t +- i sin t), and no
// threshold could tell the two apart.
//
// The result is n x 1 (the eigenvalues) when all are real, else n x 2: column
// 1 the real parts, column 2 the imaginary parts.
//
// Order: ascending by real part, then by the absolute value of the imaginary
// part; the two members of a conjugate pair come next to each other, the one
// with the negative imaginary part first. (Sorting by the imaginary part
// itself would separate pairs that share a real part, such as +-i and +-2i.)
std::unique_ptr<TMatrix> Eigenvalues(TMatrix& a);

// Eigenvectors, n x n, in the order of the eigenvalues above.
// - A real eigenvalue: its column is a real eigenvector of unit Euclidean length.
// - A conjugate pair a -+ ib (b > 0) in rows k and k + 1: columns k and k + 1
//   hold the real and the imaginary part of the eigenvector v of a + ib, the
//   member with the positive imaginary part; v = x + iy has unit length as a
//   complex vector (|x|^2 + |y|^2 = 1), and conj(v) belongs to a - ib. Then
//   A * x = a x - b y and A * y = b x + a y.
// Each vector's phase is fixed so that its first largest component is real and
// positive; moduli within a relative 1e-6 of the largest count as largest, so
// that components equal but for rounding (common in symmetric structures) do
// not decide the sign by their last bits.
// The eigenvectors of a defective matrix are nearly parallel and describe the
// eigenspace poorly; that is the nature of such matrices.
std::unique_ptr<TMatrix> Eigenvectors(TMatrix& a);

// The eigenvalues and eigenvectors above, from one computation.
struct TEigenDecomposition {
    TMatrix Values;
    TMatrix Vectors;
};
std::optional<TEigenDecomposition> EigenDecomposition(TMatrix& a);

// The Moore-Penrose pseudo-inverse, n x m for an m x n matrix, through the SVD:
// singular values not above max(m, n) * eps * sigma_max count as zero.
std::unique_ptr<TMatrix> PseudoInverse(TMatrix& a);

// The x minimising |A x - b| (Euclidean), one column of x per column of b; of
// all such x the one of least length, so a rank-deficient or wide A has an
// answer too. The SVD decides the rank, as for the pseudo-inverse: singular
// values not above max(m, n) * eps * sigma_max count as zero, so x = A+ b to
// rounding. b must have as many rows as A; the result is n x k for A m x n and
// b m x k. An error is stored on `a`, also when it is b's fault.
std::unique_ptr<TMatrix> LeastSquares(TMatrix& a, const TMatrix& b);

// Determinant and inverse by the engine's blocked LU with partial pivoting
// (LuDecomposition.h), for matrices of any size, with the determinant family's
// messages. Square matrices only. A pivot that is exactly zero makes the
// matrix singular: the determinant is then exactly 0.0, and the inverse gives
// the message. A determinant beyond the range of double throws EOverflow, one
// too small for it becomes 0 (or a subnormal), and an inverse with an element
// beyond the range throws EOverflow.
double BlockedLuDeterminant(TMatrix& a);
std::unique_ptr<TMatrix> BlockedLuInverse(TMatrix& a);
