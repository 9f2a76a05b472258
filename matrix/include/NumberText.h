#pragma once
// The one place for number texts: grid cells, messages and prompt answers.

#include <cstdint>
#include <string>

// The general number format with `digits` significant digits and the given
// decimal separator: fixed notation while the decimal exponent e (digits
// before the point) lies in -3 .. digits, scientific ("1,23E-5") otherwise.
// Zero is "0"; infinities and NaN are "INF" / "NAN" with a "-" when negative.
std::string FormatGeneral(double value, int digits, char separator);

// Reads a real number: optional blanks, sign, digits with an optional
// separator and fraction, optional exponent, optional blanks. Anything else,
// and a value beyond the range of double, throws EConvertError.
double ReadReal(const std::string& text, char separator);

// Reads a decimal 32-bit integer (optional leading blanks and sign).
// Throws EConvertError.
int32_t ReadInteger(const std::string& text);

// The decimal digits of k as subscripts ("₁₂") and as superscripts ("¹²"), for
// indices and powers written as on paper.
std::string SubscriptDigits(uint64_t k);
std::string SuperscriptDigits(uint64_t k);
