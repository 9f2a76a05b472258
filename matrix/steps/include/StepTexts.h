#pragma once
// A step-by-step solution (StepSolutions.h) written out: as an HTML document
// for the solution window (matrices in brackets, fractions as fractions, the
// pivot marked, the answer in a frame), as plain text, and as LaTeX (matrices
// as pmatrix, fractions as \frac). A matrix with Determinant set is drawn
// between bars in every form. UTF-8 throughout; no Qt.

#include <string>
#include <vector>

#include "StepSolutions.h"

std::string StepSolutionHtml(const TStepSolution& solution);
std::string StepSolutionPlainText(const TStepSolution& solution);
std::string StepSolutionLatex(const TStepSolution& solution);

// What stands before a determinant step's matrix: "det = " when its running
// factor is 1, else "det = −2/3 · "; in LaTeX "\det = -\frac{2}{3} \cdot ".
std::string DeterminantPrefix(const TFraction& factor, bool latex = false);
// Whether a fraction is below 0, and a numerator without its sign.
bool IsNegative(const TFraction& f);
std::string Magnitude(const std::string& numerator);

// One number in LaTeX: "5", "-\frac{13}{9}".
std::string FractionLatex(const TFraction& value);
// A matrix of ready cell texts, by rows: rows[r][c]. A text that is a
// fraction ("-13/9") is written as \frac; a decimal keeps its text ("0,333").
// A pmatrix up to the 10 columns amsmath allows it, an array in \left( \right)
// beyond.
std::string LatexMatrix(const std::vector<std::vector<std::string>>& rows);
