// Matrix files and the clipboard's HTML: files written by NumPy, SciPy and
// LibreOffice Calc read to the doubles those tools read (tests/data/exchange,
// made by tests/make_exchange_data.py); our own files read back to the same
// doubles, and are byte for byte the files NumPy and SciPy read back there.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "Cancel.h"
#include "EngineTestSupport.h"
#include "MatrixReading.h"
#include "MatrixWriting.h"
#include "tools/ExchangeSamples.h"

namespace {

// Directory of the committed data files, taken from the EXCHANGE_DATA macro.
const QString kData = QStringLiteral(EXCHANGE_DATA);

std::string DataPath(const QString& name) { return (kData + "/" + name).toStdString(); }

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A missing data file ends the whole run through qFatal rather than failing one row.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Row by row, unlike Items, which is stored by columns. This matches the order of the hex list in
// expected.txt.
std::vector<uint64_t> BitsByRows(const TMatrix& m)
{
    std::vector<uint64_t> bits;
    for (int32_t j = 0; j < m.Data.RowCount; ++j)
        for (int32_t i = 0; i < m.Data.ColCount; ++i)
            bits.push_back(std::bit_cast<uint64_t>(m.Data.Items[size_t(i)][size_t(j)]));
    return bits;
}

// Equal bit for bit; NaNs of the same sign stand for one another.
bool SameDoubles(const TMatrix& a, const TMatrix& b)
{
    if (a.Data.ColCount != b.Data.ColCount || a.Data.RowCount != b.Data.RowCount)
        return false;
    for (int32_t i = 0; i < a.Data.ColCount; ++i)
        for (int32_t j = 0; j < a.Data.RowCount; ++j) {
            const double x = a.Data.Items[size_t(i)][size_t(j)];
            const double y = b.Data.Items[size_t(i)][size_t(j)];
            if (std::isnan(x) && std::isnan(y) && std::signbit(x) == std::signbit(y))
                continue;
            if (std::bit_cast<uint64_t>(x) != std::bit_cast<uint64_t>(y))
                return false;
        }
    return true;
}

// Names match the kind column of expected.txt. "?" covers a value outside the four cases.
const char* KindName(TReadingKind kind)
{
    switch (kind) {
    case TReadingKind::Matrix:
        return "matrix";
    case TReadingKind::TwoReadings:
        return "two";
    case TReadingKind::SkipOffer:
        return "skip";
    case TReadingKind::Refusal:
        return "refusal";
    }
    return "?";
}

TMatrix RandomMatrix(int cols, int rows, uint64_t seed)
{
    // A fixed seed makes every run produce the same matrix.
    std::mt19937_64 random(seed);
    TMatrix m;
    m.SetSize(cols, rows);
    for (auto& column : m.Data.Items)
        for (double& v : column) {
            // Every kind of double: random bits, and whole numbers.
            v = random() % 4 == 0 ? double(int64_t(random() % 2000001) - 1000000) : std::bit_cast<double>(random());
        }
    return m;
}

} // namespace

class TestExchangeFiles : public QObject {
    Q_OBJECT

private slots:
    void toolsFiles_data();
    void toolsFiles();
    void refusals_data();
    void refusals();
    void ourFilesAreTheOnesCheckedOutside();
    void roundTrips_data();
    void roundTrips();
    void textImportStandsForTxt_data();
    void textImportStandsForTxt();
    void sizeRefusedBeforeAllocating();
    void calcClipboardHtml();
    void htmlTable();
    void htmlCellTexts();
    void cancelled();
};

void TestExchangeFiles::toolsFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QList<quint64>>("bits");
    // Each line holds a file name, a separator, a kind, rows, cols and then the elements' bits in
    // hex, by rows. Blank lines and lines starting with '#' are skipped.
    std::istringstream lines(FileBytes(kData + "/expected.txt").toStdString());
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, separator, kind;
        int rows = 0, cols = 0;
        fields >> name >> separator >> kind >> rows >> cols;
        QList<quint64> bits;
        for (std::string hex; fields >> hex;) {
            uint64_t value = 0;
            std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
            bits << value;
        }
        // The tag includes the separator, because one file can be listed under both.
        const std::string tag = name + " " + separator;
        QTest::newRow(tag.c_str()) << QString::fromStdString(name) << separator[0] << QString::fromStdString(kind)
                                   << rows << cols << bits;
    }
}

void TestExchangeFiles::toolsFiles()
{
    QFETCH(QString, name);
    QFETCH(char, separator);
    QFETCH(QString, kind);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QList<quint64>, bits);
    const TMatrixReading reading = ReadMatrixFile(DataPath(name), separator);
    QCOMPARE(QString(KindName(reading.Kind)), kind);
    // A refusal has no matrix to compare, so only the kind is checked.
    if (kind == "refusal")
        return;
    QCOMPARE(reading.Matrix.Data.RowCount, rows);
    QCOMPARE(reading.Matrix.Data.ColCount, cols);
    const std::vector<uint64_t> got = BitsByRows(reading.Matrix);
    for (size_t k = 0; k < got.size(); ++k) {
        const double x = std::bit_cast<double>(got[k]);
        const double y = std::bit_cast<double>(uint64_t(bits[qsizetype(k)]));
        // Any two NaNs are accepted here, whatever their sign or payload. Every other element must
        // be bit-identical.
        QVERIFY2(got[k] == bits[qsizetype(k)] || (std::isnan(x) && std::isnan(y)),
                 qPrintable(QStringLiteral("element %1: %2, expected %3").arg(k).arg(x, 0, 'g', 17).arg(y, 0, 'g', 17)));
    }
}

void TestExchangeFiles::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("complex") << "complex.npy"
                             << "В файле NumPy комплексные числа («<c16»), а матрица хранит только вещественные.";
    QTest::newRow("object") << "object.npy"
                            << "В файле NumPy массив объектов Python (dtype object): чисел в самом файле нет, "
                               "прочитать его нельзя.";
    QTest::newRow("three dimensions") << "cube.npy" << "В файле NumPy массив с 3 измерениями, а матрица двумерна.";
    QTest::newRow("strings") << "strings.npy"
                             << "В файле NumPy элементы типа «<U1» — это не числа, которые может хранить матрица.";
    QTest::newRow("structured") << "structured.npy"
                                << "В файле NumPy массив записей со своими полями (structured dtype), а не чисел.";
    QTest::newRow("complex Matrix Market") << "mm_complex.mtx"
                                           << "В файле Matrix Market комплексные числа, а матрица хранит только "
                                              "вещественные.";
}

void TestExchangeFiles::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The expected messages name the format and the element type that made the file unreadable.
    const TMatrixReading reading = ReadMatrixFile(DataPath(name), ',');
    QCOMPARE(reading.Kind, TReadingKind::Refusal);
    QCOMPARE(Q(reading.Refusal), message);
}

// NumPy and SciPy read the committed files to the same doubles (way_back.txt,
// by the data script); the writers still write exactly those bytes.
void TestExchangeFiles::ourFilesAreTheOnesCheckedOutside()
{
    // Each sample file is written again and must equal the committed bytes. The files NumPy and
    // SciPy checked are then exactly the ones the writers produce now.
    for (const TSampleFile& file : SampleFiles()) {
        const TMatrix m = file.Exact ? SampleExactMatrix() : SamplePlainMatrix();
        const std::string bytes = WriteMatrixFile(m, file.Format, file.Separator);
        QVERIFY2(FileBytes(kData + "/written/" + QString::fromStdString(file.Name)) == QByteArray::fromStdString(bytes),
                 file.Name.c_str());
    }
    QCOMPARE(FileBytes(kData + "/written/written_comma.html"), QByteArray::fromStdString(MatrixHtml(SamplePlainMatrix(), ',')));
    // way_back.txt must hold exactly 8 verdict lines, each of a form that reports full agreement.
    const QList<QByteArray> verdicts = FileBytes(kData + "/way_back.txt").trimmed().split('\n');
    QCOMPARE(verdicts.size(), 8);
    for (const QByteArray& verdict : verdicts)
        QVERIFY2(verdict.contains(": 12 of 12 doubles the same") || verdict.contains(": 6 of 6 doubles the same")
                     || verdict.endsWith(": the same fractions")
                     || verdict.contains("12 of 12 cells numbers, 12 of them equal"),
                 verdict.constData());
}

void TestExchangeFiles::roundTrips_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("exact");
    // Six formats, two separators, and exact or plain make 24 rows. The format travels as an int
    // and is cast back.
    const std::pair<TFileFormat, const char*> formats[] = {
        {TFileFormat::Csv, "CSV"}, {TFileFormat::Tsv, "TSV"}, {TFileFormat::Npy, "npy"},
        {TFileFormat::MatrixMarket, "mtx"}, {TFileFormat::Latex, "LaTeX"}, {TFileFormat::Markdown, "Markdown"}};
    for (const auto& [format, name] : formats)
        for (const char separator : {',', '.'})
            for (const bool exact : {false, true}) {
                const std::string tag = std::string(name) + " " + separator + (exact ? " exact" : " plain");
                QTest::newRow(tag.c_str()) << int(format) << separator << exact;
            }
}

void TestExchangeFiles::roundTrips()
{
    QFETCH(int, format);
    QFETCH(char, separator);
    QFETCH(bool, exact);
    const auto fileFormat = TFileFormat(format);
    // A plain row uses a 13×17 random matrix. An exact row uses the sample of fractions.
    TMatrix m = exact ? SampleExactMatrix() : RandomMatrix(13, 17, 28);
    if (!exact && (fileFormat == TFileFormat::Latex || fileFormat == TFileFormat::Markdown)) {
        // Text for people: no infinities, which a spreadsheet would not take either.
        for (auto& column : m.Data.Items)
            for (double& v : column)
                if (!std::isfinite(v))
                    v = 0.5;
    }
    QTemporaryDir dir;
    const std::string path = dir.filePath("m" + QString::fromStdString(FileExtension(fileFormat))).toStdString();
    // Written in binary mode, so the reader sees the writer's bytes unchanged.
    std::ofstream(path, std::ios::binary) << WriteMatrixFile(m, fileFormat, separator);
    const TMatrixReading reading = ReadMatrixFile(path, separator);
    // A CSV of whole numbers under the period also reads as decimal commas:
    // the first reading is the one it was written as.
    QVERIFY2(reading.Kind == TReadingKind::Matrix || reading.Kind == TReadingKind::TwoReadings, reading.Refusal.c_str());
    QVERIFY(SameDoubles(reading.Matrix, m));
    // Only the text formats are expected to read back as fractions; npy and Matrix Market rows
    // must come back plain.
    const bool keepsFractions = fileFormat != TFileFormat::Npy && fileFormat != TFileFormat::MatrixMarket;
    QCOMPARE(reading.Matrix.IsExact(), exact && keepsFractions);
    // For an exact round trip, the fractions' texts must also match, not only their doubles.
    if (exact && keepsFractions)
        QCOMPARE(ExactText(reading.Matrix), ExactText(m));
}

void TestExchangeFiles::textImportStandsForTxt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QList<double>>("byRows");
    // The import's rule: the first line's tabs fix the columns.
    QTest::newRow("spaces in .txt: the import's column") << "m.txt" << QByteArray("1 2\n3 4\n") << 1
                                                         << QList<double>{1, 2, 3, 4};
    // A shorter last row is padded with zeros, giving 6 values for 3 columns.
    QTest::newRow("last row padded in .txt") << "m.txt" << QByteArray("1\t2\t3\n4\n") << 3
                                             << QList<double>{1, 2, 3, 4, 0, 0};
    // A .txt file without tabs or spaces goes to the general reader, which splits at semicolons.
    QTest::newRow("semicolons in .txt: the reader") << "m.txt" << QByteArray("1;2\n3;4\n") << 2
                                                    << QList<double>{1, 2, 3, 4};
    QTest::newRow("spaces in .csv: rows") << "m.csv" << QByteArray("1 2\n3 4\n") << 2 << QList<double>{1, 2, 3, 4};
    // A little-endian UTF-16 file starts with FF FE. The length of 10 is given explicitly because
    // the bytes contain zeros.
    QTest::newRow("UTF-16 text") << "m.tsv" << QByteArray("\xFF\xFE" "1\0\t\0" "2\0\n\0", 10) << 2
                                 << QList<double>{1, 2};
}

void TestExchangeFiles::textImportStandsForTxt()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, cols);
    QFETCH(QList<double>, byRows);
    QTemporaryDir dir;
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
    const TMatrixReading reading = ReadMatrixFile(path, ',');
    QCOMPARE(KindName(reading.Kind), "matrix");
    QCOMPARE(reading.Matrix.Data.ColCount, cols);
    QList<double> got;
    for (int32_t j = 0; j < reading.Matrix.Data.RowCount; ++j)
        for (int32_t i = 0; i < cols; ++i)
            got << reading.Matrix.Data.Items[size_t(i)][size_t(j)];
    QCOMPARE(got, byRows);
    if (name.endsWith(".txt")) {
        TMatrix imported;
        imported.LoadFromText(path);
        // The older import reports no error only for the files that contain a space or a tab. The
        // semicolon file is expected to fail there.
        QCOMPARE(imported.ErrorText.empty(), bytes.contains(' ') || bytes.contains('\t'));
    }
}

void TestExchangeFiles::sizeRefusedBeforeAllocating()
{
    QTemporaryDir dir;
    const std::string npy = dir.filePath("big.npy").toStdString();
    // 2000000×3 exceeds the limit of 1048576 rows named in the message. The header is padded with
    // spaces and ends in a newline.
    std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': (2000000, 3), }";
    header.resize(118, ' ');
    header += '\n';
    // The magic string and version 1.0 come first, then a two-byte little-endian header length,
    // then the header.
    std::ofstream(npy, std::ios::binary) << std::string("\x93NUMPY\x01\x00", 8) << char(header.size()) << '\0' << header;
    const QString tooBig = "Матрица из 2000000 строк и 3 столбцов слишком велика: в матрице может быть не больше "
                           "1048576 строк и 16384 столбцов.";
    QCOMPARE(Q(ReadMatrixFile(npy, ',').Refusal), tooBig);
    const std::string mtx = dir.filePath("big.mtx").toStdString();
    std::ofstream(mtx, std::ios::binary) << "%%MatrixMarket matrix coordinate real general\n2000000 3 1\n1 1 5\n";
    // Matrix Market gives the same refusal for the same size, read from its size line.
    QCOMPARE(Q(ReadMatrixFile(mtx, ',').Refusal), tooBig);
    const std::string short_ = dir.filePath("short.npy").toStdString();
    header = "{'descr': '<f8', 'fortran_order': False, 'shape': (1000, 1000), }";
    header.resize(117, ' ');
    header += '\n';
    // 1000×1000 doubles would need 8,000,000 bytes, but only 80 follow the header, so the file
    // counts as truncated.
    std::ofstream(short_, std::ios::binary) << std::string("\x93NUMPY\x01\x00", 8) << char(header.size()) << '\0'
                                            << header << std::string(80, '\0');
    QCOMPARE(Q(ReadMatrixFile(short_, ',').Refusal),
             "Файл NumPy обрывается: в нём меньше чисел, чем говорит его заголовок.");
}

// Calc's clipboard HTML: the values from sdval, not the 2 decimals shown,
// percentages as numbers; its header row offered to skip.
void TestExchangeFiles::calcClipboardHtml()
{
    const QByteArray html = FileBytes(kData + "/calc_ru.html");
    const TMatrixReading reading = ReadSpreadsheetHtml(std::string_view(html.constData(), size_t(html.size())), ',');
    // The text in the first cell makes the reader offer to skip the first row. Refusal then
    // explains why, and Matrix holds the numbers without that row.
    QCOMPARE(KindName(reading.Kind), "skip");
    QCOMPARE(Q(reading.Refusal), "Строка 1, столбец 1: «Длина» — не число.");
    // As Calc holds them: 1234567,891 shown as 1 234 567,89; 12,50% is 0,125.
    QCOMPARE(RowsOf(reading.Matrix),
             Rows({{1234567.891, 0.125, -1000000, 0.333333333333333}, {-0.005, 0.0333, 0.1, 0.666666666666667}}));
}

void TestExchangeFiles::htmlTable()
{
    TMatrix m = RandomMatrix(7, 5, 53);
    m.Data.Items[0][0] = -1000000;
    m.Data.Items[1][0] = 0.1;
    const std::string html = MatrixHtml(m, ',');
    // sdval always uses a period, while the shown text uses the chosen separator, so 0.1 appears
    // as 0,1 under ','.
    QVERIFY(html.find("<td sdval=\"-1000000\" sdnum=\"1033;\">-1000000</td><td sdval=\"0.1\" sdnum=\"1033;\">0,1</td>")
            != std::string::npos);
    for (const char separator : {',', '.'}) {
        const TMatrixReading reading = ReadSpreadsheetHtml(MatrixHtml(m, separator), separator);
        QCOMPARE(KindName(reading.Kind), "matrix");
        QVERIFY(SameDoubles(reading.Matrix, m));
    }
}

// Entities as spreadsheets and browsers write them; a broken one is text.
void TestExchangeFiles::htmlCellTexts()
{
    // &nbsp; is a thousands gap, &minus; is a minus sign, &#x31;&#48; spell "10", and a th cell
    // with "3 %" reads as 0.03.
    const TMatrixReading reading = ReadSpreadsheetHtml(
        "<TABLE><TR><TD>1&nbsp;234,5</TD><TD>&minus;2</TD><td>&#x31;&#48;</td><th> 3\n%</th></TR></TABLE>", ',');
    QCOMPARE(KindName(reading.Kind), "matrix");
    QCOMPARE(RowsOf(reading.Matrix), Rows({{1234.5, -2, 10, 0.03}}));
    // An unknown entity is kept as literal text, so its cell is not a number.
    QCOMPARE(Q(ReadSpreadsheetHtml("<table><tr><td>1</td><td>&#xZZ;</td></tr></table>", ',').Refusal),
             "Строка 1, столбец 2: «&#xZZ;» — не число.");
}

void TestExchangeFiles::cancelled()
{
    // The flag is already set when reading starts, so a text of 100000 lines must end in
    // ECancelled rather than in a matrix.
    std::atomic<bool> cancel{true};
    TCancelScope scope(&cancel);
    const std::string text = QStringLiteral("1;2;3;4\n").repeated(100000).toStdString();
    QVERIFY_THROWS_EXCEPTION(ECancelled, ReadMatrixText(text, ','));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestExchangeFiles)
#include "tst_exchange_files.moc"
