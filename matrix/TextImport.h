#pragma once
// The text import (TMatrix::LoadFromText) of bytes already read: the file
// readers that try it first get its matrix, or its message, without reading
// the file again. Engine-internal.

#include <string_view>

#include "Matrix.h"

// What LoadFromText of a file holding `bytes` makes of `m`: the same
// elements and size, or the same ErrorText.
void LoadFromTextBytes(TMatrix& m, std::string_view bytes);
