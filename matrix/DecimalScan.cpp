/*
 * Checks the whole text against the number grammar by itself, so that from_chars can neither
 * accept a prefix nor forms such as "inf" or hexadecimal. It then lets from_chars make the
 * correctly rounded conversion, on a copy with '.' in place of the regional separator when needed.
 * When from_chars reports the result out of range, the position of the leading digit decides
 * between a signed zero and Overflow.
 */
#include "DecimalScan.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

TScanResult ScanDecimal(const char* begin, const char* end, char separator, double& value)
{
    const char* p = begin;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* mantissa = p;
    int digits = 0;
    // Decimal position of the first significant digit, relative to the point.
    int64_t leadingExponent = 0;
    bool seenSeparator = false;
    bool seenNonZero = false;
    const char* separatorAt = nullptr;
    for (; p != end; ++p) {
        if (IsDigit(*p)) {
            ++digits;
            if (*p != '0')
                seenNonZero = true;
            // Example: "123.4" counts 3 and "0.001" counts -2. The value then lies in [10^(k-1),
            // 10^k) with k = leadingExponent + exponent.
            if (!seenSeparator && seenNonZero)
                ++leadingExponent;
            else if (seenSeparator && !seenNonZero)
                --leadingExponent;
        } else if (*p == separator && !seenSeparator) {
            // A second separator falls to the else branch and ends the loop, and the check for
            // leftover text then gives Syntax.
            seenSeparator = true;
            separatorAt = p;
        } else {
            break;
        }
    }
    if (digits == 0)
        return TScanResult::Syntax;
    int64_t exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p == end || !IsDigit(*p))
            return TScanResult::Syntax;
        // Once the exponent passes 10^8 it stops growing, so an exponent of any length cannot
        // overflow int64_t. from_chars still sees the full text and reports it out of range.
        for (; p != end && IsDigit(*p); ++p)
            if (exponent < 100000000)
                exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    if (p != end)
        return TScanResult::Syntax;

    // from_chars wants '.' and no '+': hand it a normalised copy only when
    // needed, on the stack unless the text is unusually long.
    const char* first = mantissa;
    char shortCopy[64];
    std::string longCopy;
    if (separator != '.' && separatorAt) {
        const size_t length = size_t(end - mantissa);
        char* copy = shortCopy;
        if (length > sizeof shortCopy) {
            longCopy.assign(mantissa, end);
            copy = longCopy.data();
        } else {
            std::copy(mantissa, end, copy);
        }
        // The copy starts after the sign, as first does, so from_chars never sees a '+'.
        copy[size_t(separatorAt - mantissa)] = '.';
        first = copy;
        end = copy + length;
    }
    double magnitude = 0.0;
    const auto [ptr, ec] = std::from_chars(first, end, magnitude, std::chars_format::general);
    // Example: for "1e-400", k = 1 - 400 <= 0 and the text reads as zero. "1e400" gives Overflow
    // and leaves `value` unchanged.
    if (ec == std::errc::result_out_of_range) {
        // Out of range either way: the decimal exponent of the leading digit tells which.
        if (!seenNonZero || leadingExponent + exponent <= 0) {
            value = negative ? -0.0 : 0.0;
            return TScanResult::Ok;
        }
        return TScanResult::Overflow;
    }
    if (ec != std::errc() || ptr != end)
        return TScanResult::Syntax;
    value = negative ? -magnitude : magnitude;
    return TScanResult::Ok;
}
