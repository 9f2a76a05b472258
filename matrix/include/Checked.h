#pragma once
// Overflow-tested arithmetic: an integer overflow is the "Integer overflow"
// run-time error rather than a silent wrap, and a floating-point result
// beyond the range of double is the "Floating point overflow" error.

#include <cmath>
#include <cstdint>

#include "Errors.h"

inline int32_t CheckedNarrow(int64_t value)
{
    if (value < INT32_MIN || value > INT32_MAX)
        throw EIntOverflow();
    return static_cast<int32_t>(value);
}

inline int32_t CheckedAdd(int32_t a, int32_t b) { return CheckedNarrow(int64_t(a) + b); }
inline int32_t CheckedSub(int32_t a, int32_t b) { return CheckedNarrow(int64_t(a) - b); }
inline int32_t CheckedMul(int32_t a, int32_t b) { return CheckedNarrow(int64_t(a) * b); }

// Elements are finite, so a non-finite result means that a value went beyond
// the range of double somewhere on the way.
inline double CheckedFinite(double value)
{
    if (!std::isfinite(value))
        throw EOverflow();
    return value;
}
