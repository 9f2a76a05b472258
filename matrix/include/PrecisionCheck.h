#pragma once
// Telling whether a double-precision answer has lost its precision, by
// comparing it with the exact answer (ExactDeterminant, ExactInverse).

#include <cstdint>

class TMatrix;

// Above these orders the exact answer of a general matrix takes longer than
// about 0.2 s, too long to compute alongside every answer, and the check is
// skipped. Measured with bench_engine ("check limit" lines).
constexpr int32_t kPrecisionCheckDeterminantLimit = 150;
constexpr int32_t kPrecisionCheckInverseLimit = 40;

// Largest relative difference from the exact answer that still counts as precise.
constexpr double kPrecisionTolerance = 1e-6;

// True when `computed` has the other sign than `exact` (zero counting as a
// sign of its own), or differs from it relatively by more than the tolerance.
// A non-finite `computed` has always lost.
bool PrecisionLost(double computed, double exact);

// The largest relative difference between corresponding elements. An element
// whose exact value is 0 is measured against the largest exact element instead,
// so rounding noise beside a large neighbour does not count as lost; when every
// exact element is 0, any nonzero computed element is an infinite error.
// Matrices of different sizes, or a non-finite computed element, give infinity.
double MaxRelativeError(const TMatrix& computed, const TMatrix& exact);
