#pragma once
// Numbers as the worksheet shows them and reads them: the one place that
// knows the regional decimal separator and how many digits each place shows.

#include <QString>

#include <cstdint>
#include <string>

// The regional decimal separator of every number shown or read: that of the
// default locale (the system's unless a test sets another). A separator
// outside ASCII falls back to the period.
char DecimalSeparator();

// A grid cell's text: three significant digits.
QString CellText(double value);
// A number in a result message: up to 15 significant digits.
QString MessageNumber(double value);

// Typed numbers and prompt answers: a real number with "." or "," as the
// decimal separator, whatever the regional one; a decimal integer. Both throw
// the conversion error with the system's text.
double ReadNumber(const QString& text);
int32_t ReadWhole(const QString& text);
