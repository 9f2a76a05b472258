/*
 * Checks how TMatrix::LoadFromText reads a numeric text file into a matrix. Each case writes raw
 * bytes to a new file in a temporary folder, loads it into a matrix filled with other values, and
 * compares the column count, the row count and every cell. The column count comes from the tabs of
 * the first line; values then fill rows in reading order, and missing cells are zero. A failed
 * read must leave a zero matrix of the given size with one fixed message, while a missing file
 * leaves the matrix as it was.
 */
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "EngineTestSupport.h"

namespace {

const char* const kFormatError = "Ошибка обработки файла! Проверьте формат.";

} // namespace

class TestImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void imports_data();
    void imports();
    void failures_data();
    void failures();
    void missingFileLeavesMatrix();
    void keepsNameAndPosition();
    void countTextColumns();

private:
    std::string Write(const QByteArray& bytes);
    // One folder serves the whole test object, and every file from every test function goes into
    // it.
    QTemporaryDir Dir;
    // Numbers the files m1.txt, m2.txt and so on, so no Write reuses a name.
    int Counter = 0;
};

void TestImport::init() { QVERIFY(Dir.isValid()); }

// Binary mode keeps CRLF pairs and odd bytes exactly as given.
std::string TestImport::Write(const QByteArray& bytes)
{
    const QString path = Dir.filePath(QString("m%1.txt").arg(++Counter));
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(bytes.constData(), bytes.size());
    return path.toStdString();
}

void TestImport::imports_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QVector<double>>("byRows");
    QTest::newRow("CRLF lines") << QByteArray("1\t2\r\n3\t4\r\n") << 2 << QVector<double>{1, 2, 3, 4};
    QTest::newRow("no final line break") << QByteArray("1\t2\r\n3\t4") << 2 << QVector<double>{1, 2, 3, 4};
    // Two tabs in the first line give 3 columns. Later lines may separate values with blanks, and
    // the values flow on row by row.
    QTest::newRow("only the first line's tabs count") << QByteArray("1\t2\t3\n4 5 6\n") << 3 << QVector<double>{1, 2, 3, 4, 5, 6};
    // 4 values in 3 columns make 2 rows, and the last row is padded with zeros.
    QTest::newRow("last row padded") << QByteArray("1\t2\t3\n4\n") << 3 << QVector<double>{1, 2, 3, 4, 0, 0};
    QTest::newRow("spaces only: one column") << QByteArray("1 2 3 4") << 1 << QVector<double>{1, 2, 3, 4};
    // An empty field between tabs still counts as a column but gives no value.
    QTest::newRow("two tabs in a row") << QByteArray("1\t\t2\n3\n") << 3 << QVector<double>{1, 2, 3};
    QTest::newRow("trailing tab") << QByteArray("1\t2\t\n3\n") << 3 << QVector<double>{1, 2, 3};
    QTest::newRow("period and exponent") << QByteArray("1.5\t1.5E2\t-2e-1\t+4") << 4 << QVector<double>{1.5, 150, -0.2, 4};
    QTest::newRow("empty file") << QByteArray("") << 1 << QVector<double>{};
    QTest::newRow("blank file") << QByteArray(" \r\n \n") << 1 << QVector<double>{};
    // Byte 0x1A ends the data, even inside the first line.
    QTest::newRow("Ctrl+Z ends the data") << QByteArray("1\t2\n3\t4\n\x1a" "5\t6\n") << 2 << QVector<double>{1, 2, 3, 4};
    QTest::newRow("Ctrl+Z ends the first line") << QByteArray("1\x1a\t2\t3") << 1 << QVector<double>{1};
    // A token is cut after 64 characters, so the 64 ones and the 2 read as two numbers.
    QTest::newRow("65 digits make two tokens")
        << QByteArray(64, '1') + QByteArray("2") << 1
        << QVector<double>{1.1111111111111111e63, 2};
    // Underflow reads as 0, unlike overflow, which fails (see the row "beyond double").
    QTest::newRow("underflow reads as zero") << QByteArray("1e-400") << 1 << QVector<double>{0};
}

void TestImport::imports()
{
    QFETCH(QByteArray, file);
    QFETCH(int, cols);
    QFETCH(QVector<double>, byRows);
    TMatrix m = ByRows({{9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}}); // nothing of it may survive
    m.LoadFromText(Write(file));
    QVERIFY2(!m.HasError(false), m.ErrorText.c_str());
    QCOMPARE(m.Data.ColCount, cols);
    // Rows are the value count divided by the columns, rounded up: 4 values in 3 columns give (4 +
    // 2) / 3 = 2.
    QCOMPARE(m.Data.RowCount, int(byRows.size() + cols - 1) / cols);
    // Items is indexed column first, so value k sits in column k % cols and row k / cols.
    for (int k = 0; k < cols * m.Data.RowCount; ++k)
        QCOMPARE(m.Data.Items[size_t(k % cols)][size_t(k / cols)], k < byRows.size() ? byRows[k] : 0.0);
}

// cols and rows give the size left after a failed read, with the rows reaching the row of the bad
// token.
void TestImport::failures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("comma") << QByteArray("1,5") << 1 << 1;
    QTest::newRow("letter in the second row") << QByteArray("1\t2\n3\tx\n5\t6") << 2 << 2;
    QTest::newRow("beyond double") << QByteArray("1\t1e400") << 2 << 1;
    QTest::newRow("Cyrillic byte") << QByteArray("1\t\xc0") << 2 << 1;
    QTest::newRow("first token of the third row") << QByteArray("1\t2\n3\t4\nbad") << 2 << 3;
    // With one column each token is a row, so the fifth token makes 5 rows.
    QTest::newRow("fifth token of one column") << QByteArray("1 2\n3 4\nbad") << 1 << 5;
}

void TestImport::failures()
{
    QFETCH(QByteArray, file);
    QFETCH(int, cols);
    QFETCH(int, rows);
    TMatrix m = ByRows({{9, 9}, {9, 9}});
    m.LoadFromText(Write(file));
    QCOMPARE(Q(m.ErrorText), kFormatError);
    QCOMPARE(m.Data.ColCount, cols);
    QCOMPARE(m.Data.RowCount, rows);
    for (const auto& column : m.Data.Items)
        for (double v : column)
            QCOMPARE(v, 0.0);
}

void TestImport::missingFileLeavesMatrix()
{
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    const std::string path = Dir.filePath("нет такого.txt").toStdString();
    m.LoadFromText(path);
    QCOMPARE(Q(m.ErrorText), "Файл \"" + Q(path) + " не найден!");
    QCOMPARE(RowsOf(m), Rows({{1, 2}, {3, 4}}));

    // Clears the pending message, so the next text comes from the folder load alone.
    m.HasError(true);
    m.LoadFromText(Dir.path().toStdString()); // a folder is not a file
    QCOMPARE(Q(m.ErrorText), "Cannot open file \"" + Dir.path() + "\". Это не обычный файл, а папка, устройство или канал.");
}

// Loading replaces only the values: name, comment and position are kept.
void TestImport::keepsNameAndPosition()
{
    TMatrix m;
    m.Data.Name = "A";
    m.Data.Comment = "c";
    m.Data.Left = 5;
    m.Data.Top = 6;
    m.LoadFromText(Write("1\t2"));
    QCOMPARE(Q(m.Data.Name), "A");
    QCOMPARE(Q(m.Data.Comment), "c");
    QCOMPARE(m.Data.Left, 5);
    QCOMPARE(m.Data.Top, 6);
}

void TestImport::countTextColumns()
{
    // Columns are the first line's tabs plus one, and an empty file has 1.
    QCOMPARE(CountTextColumns(Write("a\tb\tc\r\nd\te")), 3);
    QCOMPARE(CountTextColumns(Write("")), 1);
}

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
