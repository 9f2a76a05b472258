// Comparing double-precision answers with the exact ones.
#include "PrecisionCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Matrix.h"

namespace {

// Checks double results against exact values, one number or a whole matrix at a time.
// PrecisionLost counts a non-finite result or a changed sign as lost, and otherwise compares the
// relative difference with kPrecisionTolerance. MaxRelativeError returns the worst relative error
// over all elements.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

int Sign(double x) { return (x > 0.0) - (x < 0.0); }

// How far `computed` is from the nonzero `exact`, relative to it.
double RelativeDifference(double computed, double exact)
{
    // The quotient stays finite where computed - exact would overflow.
    return std::isfinite(computed) ? std::fabs(computed / exact - 1.0) : kInfinity;
}

} // namespace

bool PrecisionLost(double computed, double exact)
{
    if (!std::isfinite(computed))
        return true;
    // Zero has sign 0, so a nonzero result for an exact 0 fails here: computed -1e-300 against
    // exact 0 is lost.
    if (Sign(computed) != Sign(exact))
        return true;
    if (exact == 0.0)
        return false; // both zero
    return RelativeDifference(computed, exact) > kPrecisionTolerance;
}

double MaxRelativeError(const TMatrix& computed, const TMatrix& exact)
{
    if (!computed.SameSize(exact))
        return kInfinity;
    // Scale for errors where the exact element is 0: x = 0.5 with largest 4 counts as 0.125; an
    // all-zero exact matrix makes any nonzero x infinite.
    double largest = 0.0;
    for (const auto& column : exact.Data.Items)
        for (double v : column)
            largest = std::max(largest, std::fabs(v));
    double worst = 0.0;
    for (size_t c = 0; c < exact.Data.Items.size(); ++c)
        for (size_t r = 0; r < exact.Data.Items[c].size(); ++r) {
            const double e = exact.Data.Items[c][r];
            const double x = computed.Data.Items[c][r];
            if (!std::isfinite(x))
                return kInfinity;
            if (e != 0.0)
                worst = std::max(worst, RelativeDifference(x, e));
            else if (x != 0.0)
                worst = std::max(worst, largest > 0.0 ? std::fabs(x) / largest : kInfinity);
        }
    return worst;
}
