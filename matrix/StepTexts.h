#pragma once
// A step-by-step solution (StepSolutions.h) written out: as an HTML document
// for the solution window (matrices in brackets, fractions as fractions, the
// pivot marked, the answer in a frame), as plain text, and as LaTeX (matrices
// as pmatrix, fractions as \frac). UTF-8 throughout; no Qt.

#include <string>
#include <vector>

#include "StepSolutions.h"

std::string StepSolutionHtml(const TStepSolution& solution);
std::string StepSolutionPlainText(const TStepSolution& solution);
std::string StepSolutionLatex(const TStepSolution& solution);

// One number in LaTeX: "5", "-\frac{13}{9}".
std::string FractionLatex(const TFraction& value);
// A pmatrix of ready cell texts, by rows: rows[r][c]. A text that is a
// fraction ("-13/9") is written as \frac; a decimal keeps its text ("0,333").
std::string LatexPmatrix(const std::vector<std::vector<std::string>>& rows);
