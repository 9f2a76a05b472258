#pragma once
// The engine's working form of a matrix's elements: column-major, exactly as
// TSimpMatrix::Items, so algorithms take the stored elements without copying.

#include <vector>

using TColumns = std::vector<std::vector<double>>;
