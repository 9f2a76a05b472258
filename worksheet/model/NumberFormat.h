#pragma once
// Numbers as the worksheet shows them and reads them: the one place that
// knows the regional decimal separator and how many digits each place shows.

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

#include "Matrix.h"

// The regional decimal separator of every number shown or read: that of the
// default locale (the system's unless a test sets another). A separator
// outside ASCII falls back to the period.
char DecimalSeparator();

// How many significant digits grid cells show: 3 unless the user chose 6,
// 10 or 15. One choice for the whole program; every grid follows it.
class TCellFormat : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDigits = 3;
    static constexpr int kChoices[] = {3, 6, 10, 15};

    static TCellFormat& Instance();
    int Digits() const { return digits_; }
    // A count that is not one of the choices is ignored.
    void SetDigits(int digits);

signals:
    void Changed();

private:
    int digits_ = kDefaultDigits;
};

// A grid cell's text, with the chosen number of significant digits.
QString CellText(double value);
// A cell's whole value: the shortest text that reads back to the same double.
QString FullCellText(double value);
// A number in a result message: up to 15 significant digits.
QString MessageNumber(double value);

// Element (col, row), both from 0, as its cell shows it: the fraction of an
// exact matrix ("13/9", "-1/3", "5"), otherwise CellText of its double.
QString ElementText(const TMatrix& matrix, int col, int row);
// The same element's whole value for its tooltip: the fraction and the
// decimal of an exact element ("1/10 = 0,1", "13/9 ≈ 1,4444444444444444"),
// otherwise
// FullCellText.
QString ElementToolTip(const TMatrix& matrix, int col, int row);
// An exact value in a result message: the fraction, then the decimal in the
// message format ("-13/9 ≈ -1,44444444444444", "-73/2 = -36,5"); a whole
// number alone.
QString MessageFraction(const TFraction& value);

// Typed numbers of an exact matrix: a decimal exactly as typed ("0,1" is
// 1/10) or a fraction ("-13/9", " 1 / 3 "). Throws the conversion error with
// the system's text for anything else.
TFraction ReadFraction(const QString& text);

// Typed numbers and prompt answers: a real number with "." or "," as the
// decimal separator, whatever the regional one; a decimal integer. Both throw
// the conversion error with the system's text.
double ReadNumber(const QString& text);
int32_t ReadWhole(const QString& text);

// Whether a character typed into a cell stays: digits, signs, either decimal
// separator, the exponent's letter, the fraction's slash and Backspace, what
// a number is typed with whatever the regional separator.
bool TypesIntoCell(QChar c);
