#pragma once
// The floating-point spectrum (Eigenvalues in Decompositions.h) cannot tell a
// multiple eigenvalue from a few close ones: rounding perturbs A by a backward
// error of about n·eps·‖A‖, which moves a simple eigenvalue of a symmetric
// matrix by as much, but splits an eigenvalue of multiplicity m with one
// Jordan block into m values about ‖A‖·(n·eps)^(1/m) apart ([[1, 1], [−1, 3]]
// gives 1.99999998 and 2.00000002 for the double eigenvalue 2). These
// functions find the eigenvalues that lie within that reach of each other and
// say that they may be one multiple eigenvalue; the exact spectrum
// (Spectrum.h) answers for certain where it applies.

#include <cstdint>
#include <string>
#include <vector>

#include "Matrix.h"

// The groups of eigenvalues that the computation cannot tell apart: rows
// (from 0) of `eigenvalues`, as Eigenvalues(a) gives them (n x 1, or n x 2
// with the imaginary parts), each group of two or more, ascending. A group of
// m is a set connected by distances below 10·‖A‖·(n·eps)^(1/m) (a symmetric
// `a`: 10·n·eps·‖A‖, its eigenvalues being that well conditioned), ‖A‖ the
// Frobenius norm; multiplicities whose reach is wider than ‖A‖/100 are not
// looked for (for large m it spans the whole spectrum). Nothing for a matrix with a non-finite element or a shape
// that does not match.
std::vector<std::vector<int32_t>> UnresolvedEigenvalues(TMatrix& a, const TMatrix& eigenvalues);

// One sentence per such group, "" when there is none:
// «Собственные значения 1,99999998 и 2,00000002 различаются меньше, чем
// позволяет точность вычисления с плавающей точкой: возможно, это одно
// собственное значение кратности 2.» (15 digits, `separator`).
std::string UnresolvedEigenvaluesNote(TMatrix& a, const TMatrix& eigenvalues, char separator);
