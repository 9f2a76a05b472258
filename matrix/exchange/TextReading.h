#pragma once
// The readings of ReadRows made the reading the window gets: the questions
// and their answers in Russian. Shared by the text, HTML and file readers.

#include "MatrixReading.h"
#include "ReadRows.h"

// One outcome: a matrix, an offer to skip labels, or a refusal.
TMatrixReading ReadingOf(TRowsOutcome outcome);
TMatrixReading RefusalReading(std::string message);
// Rows of cells in any notation read under `policy`.
TMatrixReading ReadSource(TRowSource& source, const TRowsPolicy& policy);
