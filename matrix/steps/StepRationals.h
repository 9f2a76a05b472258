#pragma once
// Inside of the step-by-step solutions (StepSolutions.cpp, StepExpansions.cpp):
// a rational matrix by rows, the words every method shares, and the step
// records made from FLINT's rationals. Engine-internal, like Rationals.h.

#include <cstdint>
#include <string>

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>

#include "MultiPrecision.h"
#include "Rationals.h"
#include "StepSolutions.h"

// rows x cols rationals, (r, c) from 0: the order a student reads a matrix
// in. FLINT's layout is the tile's (Rationals.h); only the reading differs.
class TQMatrix : public TRationals {
public:
    TQMatrix(int32_t rows, int32_t cols) : TRationals(cols, rows) {}
    fmpq* At(int32_t r, int32_t c) const { return TRationals::At(c, r); }
};

TStepMatrix StepMatrixOf(const TQMatrix& m, int32_t augmentedFrom = -1);
// The same for a matrix that stands for its determinant (drawn with bars).
TStepMatrix DeterminantMatrixOf(const TQMatrix& m);

// A number in a phrase: "2/3", "−5" (the typographic minus).
std::string NumberWord(const fmpq_t q);
// The same in parentheses when negative, for products: "(−5)".
std::string FactorWord(const fmpq_t q);

// The determinant of a square matrix (1 for 0 x 0).
void DeterminantOf(const TQMatrix& m, fmpq_t out);
// The matrix without row `row` and column `col`.
TQMatrix MinorOf(const TQMatrix& m, int32_t row, int32_t col);

struct TSpectrum;
struct TSylvester;

// The methods written out with minors and determinants (StepExpansions.cpp);
// `a` is already checked and read.
void ExpandDeterminant(TStepSolution& solution, const TQMatrix& a);
void AdjugateInverse(TStepSolution& solution, const TQMatrix& a);
void CramerSolve(TStepSolution& solution, const TQMatrix& a, const TQMatrix& b);
// The eigenvalues and eigenvectors and Sylvester's criterion
// (StepSpectra.cpp), from `a` as read and the spectra library's answer for
// the same numbers.
void EigenBySteps(TStepSolution& solution, const TQMatrix& a, const TSpectrum& spectrum, char separator);
void SylvesterBySteps(TStepSolution& solution, const TQMatrix& a, const TSylvester& criterion);
