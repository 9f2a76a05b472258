/*
 * Converts between doubles and text. FormatGeneral rounds a value to 1..17 significant digits
 * through RoundedDigits and writes it in fixed or E notation with a chosen separator. ReadReal and
 * ReadInteger trim spaces and tabs and throw EConvertError on text that is not wholly a number.
 * The digit helpers write a nonnegative integer in Unicode subscript or superscript digits.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "DecimalScan.h"
#include "Errors.h"

namespace {

// The decimal digits of |value| reduced to `precision` significant digits
// (taken from 18, rounded half up on the next digit), without trailing zeros,
// and the exponent e of 0.d1d2... x 10^e.
struct TDecimalDigits {
    std::string digits;
    int exponent = 0;
};

TDecimalDigits RoundedDigits(double magnitude, int precision)
{
    char buffer[64];
    // 18 significant digits: one before the point, 17 after.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, 17);
    const std::string text(buffer, result.ptr);
    // Scientific format always contains an e; the 18 digits before it, without the point, go into
    // all.
    const size_t e = text.find('e');
    std::string all;
    for (size_t k = 0; k < e; ++k)
        if (text[k] != '.')
            all += text[k];
    TDecimalDigits out;
    // The +1 turns d.ddd x 10^p into 0.ddd x 10^(p+1): 1234.5 prints as 1.23450000000000000e+03
    // and gets exponent 4.
    out.exponent = std::stoi(text.substr(e + 1)) + 1;

    std::string kept = all.substr(0, size_t(precision));
    // Only the digit after the last kept one decides, rounding half up; precision <= 17 keeps that
    // index inside the 18 digits. For 99.5 at precision 2, kept "99" carries to "00", k falls
    // below 0, and the result is "10" with exponent 3, trimmed below to "1".
    if (all[size_t(precision)] >= '5') {
        int k = precision - 1;
        while (k >= 0 && kept[size_t(k)] == '9') {
            kept[size_t(k)] = '0';
            --k;
        }
        if (k < 0) {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++out.exponent;
        } else {
            ++kept[size_t(k)];
        }
    }
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    out.digits = kept;
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::string FormatGeneral(double value, int digits, char separator)
{
    // Negative zero also compares equal, so it prints as "0" without a sign.
    if (value == 0.0)
        return "0";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value))
        return sign + "INF";
    if (std::isnan(value))
        return sign + "NAN";

    const int precision = std::clamp(digits, 1, 17);
    const TDecimalDigits d = RoundedDigits(std::fabs(value), precision);
    const int e = d.exponent;
    std::string out = sign;
    // Fixed notation covers 0.0001 up to precision whole digits; the 99.5 example above has e = 3
    // > 2 and goes to E notation as "1E2".
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            out += '0';
            if (!d.digits.empty()) {
                out += separator;
                out.append(size_t(-e), '0');
                out += d.digits;
            }
        } else {
            // Missing whole digits are padded with zeros: 1200 has digits "12" and e = 4, and
            // prints "1200".
            std::string whole = d.digits.substr(0, std::min(d.digits.size(), size_t(e)));
            whole.append(size_t(e) - whole.size(), '0');
            out += whole;
            if (d.digits.size() > size_t(e)) {
                out += separator;
                out += d.digits.substr(size_t(e));
            }
        }
    } else {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += separator;
            out += d.digits.substr(1);
        }
        out += 'E';
        // The shown exponent is e - 1 for the d.ddd form: 0.000015 has e = -4 and prints "1.5E-5".
        const int power = e - 1;
        if (power < 0)
            out += '-';
        out += std::to_string(std::abs(power));
    }
    return out;
}

double ReadReal(const std::string& text, char separator)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && IsBlank(*begin))
        ++begin;
    while (end != begin && IsBlank(end[-1]))
        --end;
    double value = 0.0;
    if (ScanDecimal(begin, end, separator, value) != TScanResult::Ok)
        throw EConvertError::NotAFloat(text);
    return value;
}

int32_t ReadInteger(const std::string& text)
{
    size_t k = 0;
    while (k < text.size() && IsBlank(text[k]))
        ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        negative = text[k] == '-';
        ++k;
    }
    if (k == text.size())
        throw EConvertError::NotAnInteger(text);
    int64_t value = 0;
    for (; k < text.size(); ++k) {
        const char c = text[k];
        if (c < '0' || c > '9')
            throw EConvertError::NotAnInteger(text);
        value = value * 10 + (c - '0');
        // The bound 2^31 lets "-2147483648" through and keeps value * 10 within int64; the range
        // check after the sign refuses "+2147483648".
        if (value > int64_t(INT32_MAX) + 1)
            throw EConvertError::NotAnInteger(text);
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        throw EConvertError::NotAnInteger(text);
    return int32_t(value);
}

namespace {
// Each decimal digit of k becomes its glyph string; for example, 12 gives the glyph for 1 followed
// by the glyph for 2.
std::string DigitGlyphs(uint64_t k, const char* const (&glyphs)[10])
{
    std::string out;
    for (const char d : std::to_string(k))
        out += glyphs[d - '0'];
    return out;
}
} // namespace

std::string SubscriptDigits(uint64_t k)
{
    static const char* const kGlyphs[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    return DigitGlyphs(k, kGlyphs);
}

std::string SuperscriptDigits(uint64_t k)
{
    static const char* const kGlyphs[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    return DigitGlyphs(k, kGlyphs);
}
