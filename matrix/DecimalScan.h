#pragma once
// Shared by the number readers and the text import: recognises one decimal
// number and converts it exactly (correctly rounded), whatever the C locale.

enum class TScanResult { Ok, Syntax, Overflow };

// [begin, end) must be exactly: an optional '+' or '-', digits with at most
// one `separator` (at least one digit in all), and an optional exponent
// ('E' or 'e', an optional sign, digits). A value too small for a double
// reads as zero; one too large is Overflow.
TScanResult ScanDecimal(const char* begin, const char* end, char separator, double& value);
