#include "NumberFormat.h"

#include <QLocale>

#include "Errors.h"
#include "NumberText.h"

char DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 128)
        return char(point[0].unicode());
    return '.';
}

QString CellText(double value)
{
    return QString::fromStdString(FormatGeneral(value, 3, DecimalSeparator()));
}

QString MessageNumber(double value)
{
    return QString::fromStdString(FormatGeneral(value, 15, DecimalSeparator()));
}

double ReadNumber(const QString& text)
{
    // A period typed under regional settings with a comma (or the other way
    // round) is meant as the decimal separator, never dropped.
    std::string number = text.toStdString();
    const char separator = DecimalSeparator();
    for (char& c : number)
        if (c == '.' || c == ',')
            c = separator;
    try {
        return ReadReal(number, separator);
    } catch (const EConvertError&) {
        throw EConvertError::NotAFloat(text.toStdString());
    }
}

int32_t ReadWhole(const QString& text)
{
    return ReadInteger(text.toStdString());
}
