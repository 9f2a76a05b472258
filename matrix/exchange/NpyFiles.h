#pragma once
// NumPy's .npy: an array of numbers with a header that says its type, byte
// order, memory order and shape. Read for versions 1.0 to 3.0; written as
// version 1.0, little-endian doubles in Fortran order, which is the order of
// the matrix's columns.

#include "ByteInput.h"
#include "MatrixReading.h"
#include "MatrixWriting.h"

// Whether bytes start as an .npy file does.
bool IsNpy(std::string_view start);
// From the first byte of the file. A 1-D array is a column, a 0-D one a 1 x 1.
TMatrixReading ReadNpy(TByteInput& input);
void WriteNpy(const TMatrix& m, const TBytesOut& sink);
