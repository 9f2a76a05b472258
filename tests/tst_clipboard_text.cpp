// Matrices as clipboard text: what is written, that it reads back bit for
// bit, what is read from other programs' text, and the message for each text
// that is not a block of numbers.

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "ClipboardText.h"

using Rows = QList<QList<double>>;

namespace {

// Infinity shared by the formatting and round-trip tables.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a matrix from a list of rows. Items is indexed [column][row], and the column count comes
// from the first row, so every row must be at least that long. No rows gives a 0x0 matrix.
TSimpMatrix FromRows(const Rows& rows)
{
    TSimpMatrix m;
    m.RowCount = int32_t(rows.size());
    m.ColCount = rows.isEmpty() ? 0 : int32_t(rows[0].size());
    m.Items.assign(size_t(m.ColCount), std::vector<double>(size_t(m.RowCount)));
    for (int j = 0; j < m.RowCount; ++j)
        for (int i = 0; i < m.ColCount; ++i)
            m.Items[size_t(i)][size_t(j)] = rows[j][i];
    return m;
}

// The inverse of FromRows: reads Items column-major back into a list of rows.
Rows ToRows(const TSimpMatrix& m)
{
    Rows rows;
    for (int j = 0; j < m.RowCount; ++j) {
        QList<double> row;
        for (int i = 0; i < m.ColCount; ++i)
            row << m.Items[size_t(i)][size_t(j)];
        rows << row;
    }
    return rows;
}

// Equal bit for bit; any NaN stands for any other of the same sign.
bool SameBits(double a, double b)
{
    // NaN payloads are not compared, only their sign; every other value must match bit for bit, so
    // 0.0 and -0.0 differ here.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace

class TestClipboardText : public QObject {
    Q_OBJECT

private slots:
    void numberTexts_data();
    void numberTexts();
    void rowsAreLinesAndCellsTabs();
    void roundTripsBitForBit_data();
    void roundTripsBitForBit();
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
};

void TestClipboardText::numberTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("text");

    QTest::newRow("0.1, comma") << 0.1 << ',' << "0,1";
    QTest::newRow("0.1, period") << 0.1 << '.' << "0.1";
    QTest::newRow("integer") << 100.0 << ',' << "100";
    // Whole numbers are written as plain digits: -1000000, 1e15 and even 2^53 print without an
    // exponent.
    QTest::newRow("whole number: digits, never an exponent") << -1000000.0 << ',' << "-1000000";
    QTest::newRow("10^15: digits") << 1e15 << ',' << "1000000000000000";
    QTest::newRow("2^53: the last whole number as digits") << 9007199254740992.0 << ',' << "9007199254740992";
    QTest::newRow("negative zero keeps its sign") << -0.0 << ',' << "-0";
    // The exponent has at least two digits, and the separator replaces the decimal point, as in
    // 1,5e+20.
    QTest::newRow("small: exponent form") << 1e-5 << ',' << "1e-05";
    QTest::newRow("large: exponent form") << 1.5e20 << ',' << "1,5e+20";
    QTest::newRow("third: 17 digits") << 1.0 / 3.0 << ',' << "0,3333333333333333";
    QTest::newRow("infinity") << kInf << ',' << "INF";
    QTest::newRow("minus infinity") << -kInf << ',' << "-INF";
    QTest::newRow("NaN") << std::nan("") << ',' << "NAN";
}

void TestClipboardText::numberTexts()
{
    QFETCH(double, value);
    QFETCH(char, separator);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ClipboardNumber(value, separator)), text);
}

void TestClipboardText::rowsAreLinesAndCellsTabs()
{
    const TSimpMatrix m = FromRows({{1, 2.5, -3}, {4e-7, 5, 6}});
    // Every row ends with a line end, the last one included, and cells are joined by tabs. An
    // empty matrix gives empty text.
    QCOMPARE(QString::fromStdString(FormatClipboardText(m, ',')), QStringLiteral("1\t2,5\t-3\n4e-07\t5\t6\n"));
    QCOMPARE(QString::fromStdString(FormatClipboardText(TSimpMatrix(), ',')), QString());
}

void TestClipboardText::roundTripsBitForBit_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<Rows>("rows");

    const Rows edges = {
        {0.1, 1.0 / 3.0, -0.0, 0.0},
        {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
         std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min()},
        {1e-5, 1.5e20, 123456789012345678.0, -2.5},
        {kInf, -kInf, std::nan(""), -std::nan("")},
    };
    // Every kind of double: random bit patterns, 40 x 50.
    std::mt19937_64 random(9);
    Rows patterns;
    for (int j = 0; j < 50; ++j) {
        QList<double> row;
        for (int i = 0; i < 40; ++i)
            row << std::bit_cast<double>(random());
        patterns << row;
    }
    // Both datasets run once under each separator.
    for (char separator : {',', '.'}) {
        const QByteArray tag(1, separator);
        QTest::newRow("edges, " + tag) << separator << edges;
        QTest::newRow("bit patterns, " + tag) << separator << patterns;
    }
}

void TestClipboardText::roundTripsBitForBit()
{
    QFETCH(char, separator);
    QFETCH(Rows, rows);

    const TSimpMatrix source = FromRows(rows);
    const std::string text = FormatClipboardText(source, separator);
    // Accept is needed because the datasets contain infinities and NaNs.
    const TClipboardRead read = ReadClipboardText(text, separator, TNonFinite::Accept);
    QVERIFY2(read.Ok(), read.Error.c_str());
    QCOMPARE(read.Block.ColCount, source.ColCount);
    QCOMPARE(read.Block.RowCount, source.RowCount);
    for (int i = 0; i < source.ColCount; ++i)
        for (int j = 0; j < source.RowCount; ++j)
            QVERIFY2(SameBits(read.Block.Items[i][j], source.Items[i][j]),
                     qPrintable(QStringLiteral("column %1, row %2").arg(i + 1).arg(j + 1)));
}

void TestClipboardText::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<Rows>("rows");

    const Rows twoByTwo = {{1, 2}, {3, 4}};
    QTest::newRow("tabs, no final line end") << "1\t2\n3\t4" << ',' << twoByTwo;
    QTest::newRow("CR LF, final line end") << "1\t2\r\n3\t4\r\n" << ',' << twoByTwo;
    QTest::newRow("empty lines at the end") << "1\t2\n3\t4\n\n  \n" << ',' << twoByTwo;
    // Tabs, semicolons and runs of blanks all separate cells. Trailing empty or blank lines and a
    // leading UTF-8 byte order mark are ignored.
    QTest::newRow("semicolons") << "1;2\n3;4" << ',' << twoByTwo;
    QTest::newRow("runs of blanks") << "  1    2 \n3 4" << ',' << twoByTwo;
    QTest::newRow("blanks around tabs") << "1 \t 2\n3\t  4" << ',' << twoByTwo;
    // When the separator is the period, a comma separates cells instead of marking decimals.
    QTest::newRow("commas under the period") << "1,2\n3,4" << '.' << twoByTwo;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" "1\t2\n3\t4" << ',' << twoByTwo;
    QTest::newRow("comma decimals under the comma") << "1,5\t-2,25" << ',' << Rows{{1.5, -2.25}};
    // Under the comma separator a period is also read as a decimal point.
    QTest::newRow("period decimals under the comma") << "1.5 -2.25" << ',' << Rows{{1.5, -2.25}};
    QTest::newRow("period decimals under the period") << "1.5;-2.25" << '.' << Rows{{1.5, -2.25}};
    QTest::newRow("exponents and signs") << "1e-05\t1,5E+20\t+7" << ',' << Rows{{1e-5, 1.5e20, 7}};
    QTest::newRow("one column") << "1\n2\n3\n" << ',' << Rows{{1}, {2}, {3}};
    // Words for infinity are read regardless of case, and "Infinity" is accepted as well as "INF".
    QTest::newRow("non-finite words") << "INF\t-inf\tInfinity" << ',' << Rows{{kInf, -kInf, kInf}};
    // A value too small for a double reads as 0, whereas one too large is refused in refuses_data.
    QTest::newRow("underflow reads as zero") << "1e-400" << ',' << Rows{{0.0}};
}

void TestClipboardText::reads()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    QFETCH(Rows, rows);

    const TClipboardRead read = ReadClipboardText(text.toStdString(), separator, TNonFinite::Accept);
    QVERIFY2(read.Ok(), read.Error.c_str());
    QCOMPARE(ToRows(read.Block), rows);
}

void TestClipboardText::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("acceptNonFinite");
    QTest::addColumn<QString>("message");

    // Rows and columns in messages are counted from 1.
    const QString noNumbers = QStringLiteral("Строка 1, столбец 1: в буфере обмена нет чисел.");
    QTest::newRow("empty") << "" << ',' << true << noNumbers;
    QTest::newRow("blank lines only") << " \n\r\n" << ',' << true << noNumbers;
    // A short row is reported at the first missing column: row 2 has 2 cells and the first row 3,
    // so column 3.
    QTest::newRow("row too short") << "1\t2\t3\n4\t5" << ',' << true
                                   << "Строка 2, столбец 3: не хватает чисел — в этой строке их 2, а в первой 3.";
    QTest::newRow("row too long") << "1\t2\n3\t4\t5\n" << ',' << true
                                  << "Строка 2, столбец 3: лишняя ячейка — в первой строке их 2.";
    QTest::newRow("a word") << "1\t2\n3\tчетыре" << ',' << true << "Строка 2, столбец 2: «четыре» — не число.";
    // A word of 40 characters is quoted as its first 30 followed by an ellipsis.
    QTest::newRow("a long word is cut") << "1 " + QString(40, u'ж') << ',' << true
                                        << "Строка 1, столбец 2: «" + QString(30, u'ж') + "…» — не число.";
    // Under the period, the comma splits "1,2.5.5" into "1" and "2.5.5", and the second cell is
    // not a number.
    QTest::newRow("a comma under the period separates") << "1,2.5.5" << '.' << true
                                                       << "Строка 1, столбец 2: «2.5.5» — не число.";
    // Under the comma, one cell using both marks is refused as a whole.
    QTest::newRow("both separators in one number") << "1,5.5" << ',' << true
                                                  << "Строка 1, столбец 1: «1,5.5» — не число.";
    QTest::newRow("empty cell") << "1\t\t3" << ',' << true << "Строка 1, столбец 2: пустая ячейка.";
    // An empty line between rows is refused, though trailing empty lines are accepted.
    QTest::newRow("empty line inside") << "1\n\n2" << ',' << true << "Строка 2, столбец 1: пустая строка.";
    QTest::newRow("beyond double") << "1\t-1e400" << ',' << true
                                   << "Строка 1, столбец 2: число «-1e400» слишком велико по модулю.";
    // With Refuse, an infinity that Accept would read becomes an error naming its cell.
    QTest::newRow("infinity where cells take none") << "1\t-INF" << ',' << false
                                                     << "Строка 1, столбец 2: «-INF» — не конечное число, в ячейку "
                                                        "его вставить нельзя.";
    // The first cell past the limit of 16384 columns is reported, at column 16385, long before the
    // million cells are reached.
    QTest::newRow("a million columns") << QStringLiteral("1\t").repeated(1000000) << ',' << true
                                       << "Строка 1, столбец 16385: слишком много столбцов — не больше 16384.";
    // 1048577 rows is one more than the limit of 1048576, and the error names that last row.
    QTest::newRow("1048577 rows") << QStringLiteral("1\n").repeated(1048577) << ',' << true
                                  << "Строка 1048577, столбец 1: слишком много строк — не больше 1048576.";
}

void TestClipboardText::refuses()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    QFETCH(bool, acceptNonFinite);
    QFETCH(QString, message);

    const TClipboardRead read = ReadClipboardText(text.toStdString(), separator,
                                                  acceptNonFinite ? TNonFinite::Accept : TNonFinite::Refuse);
    QCOMPARE(QString::fromStdString(read.Error), message);
    // Nothing half-read is handed over.
    QCOMPARE(read.Block.ColCount, 0);
    QCOMPARE(read.Block.RowCount, 0);
    QVERIFY(read.Block.Items.empty());
}

QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboard_text.moc"
