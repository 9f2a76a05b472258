/*
 * Converts between numbers and the texts the worksheet shows and reads, always with the separator
 * from DecimalSeparator. TCellFormat is one shared instance whose digit count drives CellText and
 * ElementText; its Changed signal tells the grids to redraw. The display functions differ only in
 * precision: the chosen digits for cells, 15 for messages, and the shortest round-trip text for
 * full values. Each reader throws EConvertError::NotAFloat carrying the text as typed.
 */
#include "NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <iterator>

#include "ClipboardText.h"
#include "Errors.h"
#include "NumberText.h"

char DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // A multi-character or non-ASCII decimal point cannot be returned as one char, so such locales
    // get '.'.
    if (point.size() == 1 && point[0].unicode() < 128)
        return char(point[0].unicode());
    return '.';
}

TCellFormat& TCellFormat::Instance()
{
    // A function-local static, created on the first call and shared by every grid.
    static TCellFormat format;
    return format;
}

void TCellFormat::SetDigits(int digits)
{
    // A repeated count, or one not in kChoices, changes nothing and emits no signal. For example,
    // 6 after 3 emits Changed, while 7 is ignored.
    if (digits == digits_ || std::find(std::begin(kChoices), std::end(kChoices), digits) == std::end(kChoices))
        return;
    digits_ = digits;
    emit Changed();
}

QString CellText(double value)
{
    return QString::fromStdString(FormatGeneral(value, TCellFormat::Instance().Digits(), DecimalSeparator()));
}

QString FullCellText(double value)
{
    return QString::fromStdString(ClipboardNumber(value, DecimalSeparator()));
}

QString MessageNumber(double value)
{
    return QString::fromStdString(FormatGeneral(value, 15, DecimalSeparator()));
}

QString ElementText(const TMatrix& matrix, int col, int row)
{
    if (matrix.IsExact())
        return QString::fromStdString(FractionText(matrix.ExactElement(col, row)));
    // Items is indexed column first, then row.
    return CellText(matrix.Data.Items[size_t(col)][size_t(row)]);
}

namespace {
// A fraction with a decimal of it: "=" when the decimal is the fraction
// itself, "≈" when it is rounded; a whole number alone.
QString FractionWithDecimal(const TFraction& value, const QString& decimal)
{
    const QString fraction = QString::fromStdString(FractionText(value));
    // The denominator is compared as text, so only a whole number skips the decimal.
    if (value.Denominator == "1")
        return fraction;
    // The decimal is read back as a fraction. "0,1" for 1/10 gives the same value and is marked
    // "="; the rounded decimal of 13/9 does not, and is marked "≈".
    const bool whole = ParseFraction(decimal.toStdString()) == value;
    return QStringLiteral("%1 %2 %3").arg(fraction, whole ? QStringLiteral("=") : QStringLiteral("≈"), decimal);
}
} // namespace

QString ElementToolTip(const TMatrix& matrix, int col, int row)
{
    // Both branches show the stored double, exact or not.
    const double value = matrix.Data.Items[size_t(col)][size_t(row)];
    if (!matrix.IsExact())
        return FullCellText(value);
    return FractionWithDecimal(matrix.ExactElement(col, row), FullCellText(value));
}

QString MessageFraction(const TFraction& value)
{
    return FractionWithDecimal(value, MessageNumber(FractionToDouble(value)));
}

TFraction ReadFraction(const QString& text)
{
    // Trimmed first, so spaces around the number do not stop the parse.
    if (const std::optional<TFraction> value = ParseFraction(text.trimmed().toStdString()))
        return *value;
    throw EConvertError::NotAFloat(text.toStdString());
}

double ReadNumber(const QString& text)
{
    // A period typed under regional settings with a comma (or the other way
    // round) is meant as the decimal separator, never dropped.
    std::string number = text.toStdString();
    const char separator = DecimalSeparator();
    // Every '.' and ',' becomes the regional separator. With a comma locale, "1.5" becomes "1,5".
    for (char& c : number)
        if (c == '.' || c == ',')
            c = separator;
    try {
        return ReadReal(number, separator);
    } catch (const EConvertError&) {
        // The rethrown error carries the text as typed, not the rewritten one.
        throw EConvertError::NotAFloat(text.toStdString());
    }
}

int32_t ReadWhole(const QString& text)
{
    return ReadInteger(text.toStdString());
}

bool TypesIntoCell(QChar c)
{
    const char16_t u = c.unicode();
    // 8 is the Backspace character.
    return u == 8 || u == u',' || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E' || u == u'/'
           || (u >= u'0' && u <= u'9') || u == char16_t(DecimalSeparator());
}
