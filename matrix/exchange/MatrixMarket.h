#pragma once
// Matrix Market exchange files (.mtx): dense "array" and sparse "coordinate"
// matrices of real, integer or pattern entries, general, symmetric or
// skew-symmetric. Written as "array real general", column after column.

#include <string_view>

#include "MatrixReading.h"
#include "MatrixWriting.h"

// Whether a text starts with the Matrix Market banner.
bool IsMatrixMarket(std::string_view text);
TMatrixReading ReadMatrixMarket(std::string_view text);
void WriteMatrixMarket(const TMatrix& m, const TBytesOut& sink);
