/*
 * Table-driven Qt tests for turning doubles into text and text back into numbers. FormatGeneral
 * writes a value with a given count of significant digits and a chosen decimal separator, while
 * ReadReal and ReadInteger parse text and throw EConvertError with a message quoting the input.
 * Cell texts use 3 significant digits and message texts use 15. A round-trip test checks that each
 * 3-digit text reads back to a value that formats to the same text. Each _data slot fills rows
 * that its partner slot fetches and compares.
 */
#include <QTest>

#include <cmath>
#include <limits>

#include "Errors.h"
#include "NumberText.h"

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void cellTexts_data();
    void cellTexts();
    void messageTexts_data();
    void messageTexts();
    void readsEveryCellText_data();
    void readsEveryCellText();
    void readReal_data();
    void readReal();
    void readRealRejects_data();
    void readRealRejects();
    void readInteger_data();
    void readInteger();
};

// Rows show where fixed notation ends: 0.0001234 stays fixed but 0.00001234 becomes 1,23E-5, and a
// rounded value needing a fourth integer digit goes to exponent form with trailing zeros dropped.
void TestNumberText::cellTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text"); // written with ',' as the separator
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of zero is not written, while the sign of NaN is (see "-nan").
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("1.5") << 1.5 << "1,5";
    // 12.345 keeps three significant digits: 12,3.
    QTest::newRow("12.345") << 12.345 << "12,3";
    QTest::newRow("100") << 100.0 << "100";
    QTest::newRow("2/3") << 2.0 / 3.0 << "0,667";
    QTest::newRow("0.0001234") << 0.0001234 << "0,000123";
    // 0.0009996 rounds at three digits to 0.001000, which still fits fixed form, and its trailing
    // zeros are dropped.
    QTest::newRow("0.0009996") << 0.0009996 << "0,001";
    QTest::newRow("1234") << 1234.0 << "1,23E3";
    QTest::newRow("1000") << 1000.0 << "1E3";
    // 999.5 rounds up to 1000, which needs four integer digits, so it switches to exponent form:
    // 1,00E3 with zeros dropped gives 1E3.
    QTest::newRow("999.5") << 999.5 << "1E3";
    QTest::newRow("0.00001234") << 0.00001234 << "1,23E-5";
    QTest::newRow("-2.5") << -2.5 << "-2,5";
    QTest::newRow("123456") << 123456.0 << "1,23E5";
    QTest::newRow("999") << 999.0 << "999";
    QTest::newRow("0.5") << 0.5 << "0,5";
    // 9.996 rounds to 10.0, one more integer digit than before, and the trailing zero and
    // separator are dropped.
    QTest::newRow("carry to a new digit") << 9.996 << "10";
    QTest::newRow("1e300") << 1e300 << "1E300";
    // Subnormals keep three significant digits and get a three-digit exponent.
    QTest::newRow("smallest subnormal") << 4.9406564584124654e-324 << "4,94E-324";
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "INF";
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << "-INF";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NAN";
    QTest::newRow("-nan") << -std::numeric_limits<double>::quiet_NaN() << "-NAN";
}

// Each row is checked with both separators, so an expected text may contain ',' only as the
// decimal separator.
void TestNumberText::cellTexts()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatGeneral(value, 3, ',')), text);
    QString withPoint = text;
    withPoint.replace(',', '.');
    QCOMPARE(QString::fromStdString(FormatGeneral(value, 3, '.')), withPoint);
}

// Fifteen significant digits, the precision used for message texts.
void TestNumberText::messageTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("-2") << -2.0 << "-2";
    QTest::newRow("1/3") << 1.0 / 3.0 << "0,333333333333333";
    QTest::newRow("1234 stays fixed") << 1234.0 << "1234";
    // A 15-digit integer still fits fixed form.
    QTest::newRow("15 digits fixed") << 123456789012345.0 << "123456789012345";
    // Sixteen digits are more than 15, so the value is rounded to 1,23456789012346 and shown with
    // an exponent.
    QTest::newRow("16 digits") << 1234567890123456.0 << "1,23456789012346E15";
    QTest::newRow("0.1") << 0.1 << "0,1";
    QTest::newRow("1e-5") << 1e-5 << "1E-5";
    QTest::newRow("24") << 24.0 << "24";
}

void TestNumberText::messageTexts()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatGeneral(value, 15, ',')), text);
}

// Every finite cell text reads back as the value it shows.
void TestNumberText::readsEveryCellText_data()
{
    QTest::addColumn<double>("value");
    // Each row is named by the value's own text with a point, for example "1.23E3" for 1234.
    for (double v : {1.5, 12.345, 2.0 / 3.0, 0.0001234, 1234.0, 0.00001234, -2.5, 123456.0, -7e-300})
        QTest::newRow(FormatGeneral(v, 3, '.').c_str()) << v;
}

// Compares the re-formatted text, not the double: 12.345 shows as "12,3" and reads back as 12.3,
// which is a different double but formats to the same text.
void TestNumberText::readsEveryCellText()
{
    QFETCH(double, value);
    for (char separator : {',', '.'}) {
        const std::string text = FormatGeneral(value, 3, separator);
        const double shown = ReadReal(text, separator);
        QCOMPARE(FormatGeneral(shown, 3, separator), text);
    }
}

// Rows are written with ','; readReal repeats each row with '.' in its place.
void TestNumberText::readReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("fraction") << "1,5" << 1.5;
    QTest::newRow("scientific") << "1,23E3" << 1230.0;
    QTest::newRow("negative exponent") << "1,23E-5" << 1.23e-5;
    QTest::newRow("lower-case e, plus") << "+2e+2" << 200.0;
    QTest::newRow("blanks around") << "  -3,25 " << -3.25;
    QTest::newRow("leading separator") << ",5" << 0.5;
    QTest::newRow("trailing separator") << "5," << 5.0;
    // An underflowing exponent reads as zero, while "1E400" in readRealRejects_data overflows and
    // is rejected.
    QTest::newRow("underflow reads as zero") << "1E-400" << 0.0;
    QTest::newRow("correctly rounded") << "0,1" << 0.1;
}

void TestNumberText::readReal()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(ReadReal(text.toStdString(), ','), value);
    QString withPoint = text;
    withPoint.replace(',', '.');
    QCOMPARE(ReadReal(withPoint.toStdString(), '.'), value);
}

// Each row carries its separator, since whether a text is rejected depends on it: "1.5" fails with
// ',' and "1,5" fails with '.'.
void TestNumberText::readRealRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");
    QTest::newRow("empty") << "" << ',';
    QTest::newRow("lone minus") << "-" << ',';
    QTest::newRow("two separators") << "1,2,3" << ',';
    // INF and NAN are rejected although FormatGeneral writes them; only finite decimal text is
    // read.
    QTest::newRow("INF") << "INF" << ',';
    QTest::newRow("NAN") << "NAN" << ',';
    QTest::newRow("other separator") << "1.5" << ',';
    QTest::newRow("comma when the point is the separator") << "1,5" << '.';
    QTest::newRow("exponent without digits") << "1E" << ',';
    QTest::newRow("letters") << "abc" << ',';
    QTest::newRow("inner blank") << "1 2" << ',';
    QTest::newRow("beyond double") << "1E400" << ',';
}

// The message quotes the text exactly as given, blanks included.
void TestNumberText::readRealRejects()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    try {
        ReadReal(text.toStdString(), separator);
        QFAIL("no conversion error");
    } catch (const EConvertError& e) {
        QCOMPARE(QString::fromStdString(e.what()), "'" + text + "' is not a valid floating point value");
    }
}

// ReadInteger takes no separator; value is read only for rows where valid is true.
void TestNumberText::readInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("signed") << "-7" << true << -7;
    QTest::newRow("leading blanks") << "  3" << true << 3;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("fraction") << "1,5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // Leading blanks are skipped but a trailing blank is rejected, unlike ReadReal, which accepts
    // blanks on both sides.
    QTest::newRow("trailing blank") << "3 " << false << 0;
    QTest::newRow("letters") << "x" << false << 0;
}

// Valid rows compare the value and return; the others must throw EConvertError with the integer
// message.
void TestNumberText::readInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid) {
        QCOMPARE(ReadInteger(text.toStdString()), value);
        return;
    }
    try {
        ReadInteger(text.toStdString());
        QFAIL("no conversion error");
    } catch (const EConvertError& e) {
        QCOMPARE(QString::fromStdString(e.what()), "'" + text + "' is not a valid integer value");
    }
}

// Runs without a GUI application; the .moc include is needed because the Q_OBJECT class is defined
// in this .cpp.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
