#pragma once
// Similar forms of a square matrix in exact rationals: the diagonal form and
// the Jordan form, each with the matrix P of the change of basis,
// P⁻¹·A·P = Form.
//
// The matrix is read as for the exact spectrum (Spectrum.h): at most 20 x 20,
// an exact matrix as its fractions, a plain one as the simplest fractions of
// its doubles. Errors follow the engine's protocol: a matrix the form does not
// exist for (in rationals) stores its Russian message, which says why, in
// a.ErrorText and gives std::nullopt; an element beyond the range of double
// throws EOverflow. Both results are exact matrices.

#include <optional>

#include "Matrix.h"

struct TSimilarity {
    TMatrix P;      // the columns: eigenvectors (and generalised ones), exact
    TMatrix Form;   // D or J, exact
};

// A = P·D·P⁻¹ with D diagonal, when A is diagonalisable over the rationals:
// every eigenvalue rational and each with as many eigenvectors as its
// multiplicity. The eigenvalues stand on D's diagonal in the order of the
// spectrum (ascending), each repeated by its multiplicity; P's columns are
// the eigenvectors of the spectrum's bases in the same order. Refused, with
// the reason:
// - an eigenvalue with fewer eigenvectors than its multiplicity: «Собственному
//   значению 2 кратности 2 отвечает один собственный вектор — матрица не
//   диагонализируема.» (this one first: it holds over any numbers);
// - complex eigenvalues: not diagonalisable over the reals;
// - real irrational eigenvalues: not over the rationals.
std::optional<TSimilarity> Diagonalize(TMatrix& a);

// A = P·J·P⁻¹ with J in Jordan form, when every eigenvalue is rational
// (otherwise a message that says which are not). J has the Jordan blocks of
// each eigenvalue in the order of the spectrum, for one eigenvalue the larger
// blocks first; each block has the eigenvalue on its diagonal and 1 above it.
// P's columns for a block of size k are the chain N^(k−1)·v, …, N·v, v with
// N = A − λE: an eigenvector first, then generalised eigenvectors. Each
// chain is scaled as a whole to coprime integers, its eigenvector with a
// positive first nonzero element.
std::optional<TSimilarity> JordanForm(TMatrix& a);
