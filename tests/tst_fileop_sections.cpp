// The matrix and label sections: their bytes, round trips, and damaged
// matrix sections, which must fail cleanly after handing over the records
// before the damage.
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "Cp1251.h"
#include "Errors.h"
#include "FileDamage.h"
#include "LabelSection.h"
#include "MatrixSection.h"
#include "Sections.h"
#include "Utf8Path.h"

namespace {

// The system's own text for an error number, as the messages carry it.
QString Reason(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// Writes the value low byte first; a negative value goes through its two's-complement bits, so -4
// becomes FC FF FF FF.
QByteArray Le32(int32_t v)
{
    QByteArray b(4, '\0');
    for (int k = 0; k < 4; ++k)
        b[k] = char(uint32_t(v) >> (8 * k));
    return b;
}

// Takes the IEEE bit pattern and writes it low byte first, so 1.0 (0x3FF0000000000000) becomes 00
// 00 00 00 00 00 F0 3F, as in example540Bytes.
QByteArray LeDouble(double v)
{
    QByteArray b(8, '\0');
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int k = 0; k < 8; ++k)
        b[k] = char(bits >> (8 * k));
    return b;
}

// A 256-byte stored text from its Windows-1251 bytes.
QByteArray Text256(const QByteArray& cp1251)
{
    // A length byte, the text and zero padding: 1 + n + (255 − n) = 256 bytes, so the text may
    // hold at most 255 bytes.
    return char(cp1251.size()) + cp1251 + QByteArray(255 - cp1251.size(), '\0');
}

// A record written by hand, column by column.
QByteArray Record(int32_t cols, int32_t rows, const std::vector<double>& elements, const QByteArray& name = "M",
                  int32_t left = 0, int32_t top = 0)
{
    // One record: columns, rows, eight bytes per element, the name, an empty comment, left and
    // top, i.e. 528 fixed bytes plus 8 per element. The element list is taken as given and not
    // checked against columns × rows, which lets the damage rows build inconsistent records.
    QByteArray r = Le32(cols) + Le32(rows);
    for (double v : elements)
        r += LeDouble(v);
    return r + Text256(name) + Text256("") + Le32(left) + Le32(top);
}

QByteArray ReadFile(const std::string& path)
{
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void WriteFile(const std::string& path, const QByteArray& bytes)
{
    std::ofstream out(PathFromUtf8(path), std::ios::binary);
    out.write(bytes.constData(), bytes.size());
}

// Fills the matrix column by column: element k lands in column k / rows, row k % rows, so Simp(2,
// 3, {11, 12, 13, 21, 22, 23}) puts 11, 12, 13 in column 0. elements.at throws if the list is
// shorter than columns × rows.
TSimpMatrix Simp(int32_t cols, int32_t rows, const std::vector<double>& elements, std::string name = "M",
                 std::string comment = "", int32_t left = 0, int32_t top = 0)
{
    TMatrix m;
    m.SetSize(cols, rows);
    size_t k = 0;
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r)
            m.Data.Items[size_t(c)][size_t(r)] = elements.at(k++);
    m.Data.Name = std::move(name);
    m.Data.Comment = std::move(comment);
    m.Data.Left = left;
    m.Data.Top = top;
    return m.Data;
}

std::vector<TSimpMatrix> ReadAll(const std::string& path)
{
    std::vector<TSimpMatrix> read;
    // Collects a copy of each matrix's data in the order the reader hands the matrices over.
    ReadMatrixSection(path, [&](TMatrix& m) { read.push_back(m.Data); });
    return read;
}

// Compares bit patterns, so -0.0 and 0.0 count as different where == would call them equal.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// n characters: Cyrillic letters, two bytes each in UTF-8, one in the file.
std::string Cyrillic(int n)
{
    // Each of the 33 letters is two UTF-8 bytes, so substr at 2 × (k % 33) picks the k-th letter,
    // cycling; Cyrillic(300) is 600 bytes holding 300 characters.
    const std::string alphabet = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    std::string s;
    for (int k = 0; k < n; ++k)
        s += alphabet.substr(size_t(2 * (k % 33)), 2);
    return s;
}

} // namespace

class TestFileOpSections : public QObject {
    Q_OBJECT

private slots:
    void init();
    void example540Bytes();
    void record2x3ElementOrder();
    void emptyWorksheet();
    void matrixRoundTrip_data();
    void matrixRoundTrip();
    void namesCutAndConverted();
    void damagedMatrixSection_data();
    void damagedMatrixSection();
    void damagedByRandomBytes();
    void matrixFileFailures();
    void labelTextCutTo255();
    void label600BytesGivesTwo();
    void labelRoundTrip();
    void labelFileFailures();

private:
    std::string Path(const char* name) const { return Dir->filePath(name).toStdString(); }
    // Replaced before every test function by init, so each test writes into an empty directory.
    std::unique_ptr<QTemporaryDir> Dir;
};

void TestFileOpSections::init()
{
    // Qt Test calls init before each test function; resetting the pointer destroys the previous
    // temporary directory, which removes it along with its files.
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
}

void TestFileOpSections::example540Bytes()
{
    const TSimpMatrix a = Simp(1, 1, {1.0}, "A", "Матрица \"A\"", 10, 20);
    WriteMatrixSection(Path("s.tmpm"), {&a});
    // Trace: count 1, columns 1, rows 1, the element 1.0; name: length 1, "A", 254 zeros; comment:
    // length 11, its eleven Windows-1251 bytes, 244 zeros; then left 10 and top 20. 4 + 8 + 8 +
    // 256 + 256 + 8 = 540.
    const QByteArray expected = QByteArray::fromHex("01000000" "01000000" "01000000" "000000000000F03F") +
                                QByteArray::fromHex("0141") + QByteArray(254, '\0') +
                                QByteArray::fromHex("0BCCE0F2F0E8F6E0202241 22") + QByteArray(244, '\0') +
                                QByteArray::fromHex("0A000000" "14000000");
    QCOMPARE(expected.size(), 540);
    QCOMPARE(ReadFile(Path("s.tmpm")), expected);

    const std::vector<TSimpMatrix> back = ReadAll(Path("s.tmpm"));
    QCOMPARE(back.size(), size_t(1));
    QCOMPARE(back[0].Name, std::string("A"));
    QCOMPARE(back[0].Comment, std::string("Матрица \"A\""));
    QCOMPARE(back[0].Items, a.Items);
    QCOMPARE(back[0].Left, 10);
    QCOMPARE(back[0].Top, 20);
}

void TestFileOpSections::record2x3ElementOrder()
{
    // Element (c, r) holds 10c + r, so the order in the file can be read off.
    const TSimpMatrix m = Simp(2, 3, {11, 12, 13, 21, 22, 23});
    WriteMatrixSection(Path("s.tmpm"), {&m});
    const QByteArray bytes = ReadFile(Path("s.tmpm"));
    // One count plus a record of 528 fixed bytes and six elements of 8 bytes: 4 + 528 + 48 = 4 +
    // 576.
    QCOMPARE(bytes.size(), 4 + 576);
    // Columns come before rows, right after the 4-byte count.
    QCOMPARE(bytes.mid(4, 8), Le32(2) + Le32(3));
    const double order[] = {11, 12, 13, 21, 22, 23};
    // Elements start at offset 12 in column order, so (c, r) = (0, 0), (0, 1) and (0, 2) come
    // first.
    for (int k = 0; k < 6; ++k)
        QCOMPARE(bytes.mid(12 + 8 * k, 8), LeDouble(order[k]));
    QCOMPARE(ReadAll(Path("s.tmpm"))[0].Items, m.Items);
}

void TestFileOpSections::emptyWorksheet()
{
    WriteMatrixSection(Path("s.tmpm"), {});
    WriteLabelSection(Path("s.tmpl"), {});
    // An empty matrix section is just a zero count, while an empty label section has no bytes at
    // all.
    QCOMPARE(ReadFile(Path("s.tmpm")), Le32(0));
    QCOMPARE(ReadFile(Path("s.tmpl")), QByteArray());
    QVERIFY(ReadAll(Path("s.tmpm")).empty());
    int labels = 0;
    ReadLabelSection(Path("s.tmpl"), [&](const TLabelRec&) { ++labels; });
    QCOMPARE(labels, 0);
}

void TestFileOpSections::matrixRoundTrip_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<std::vector<double>>("elements");
    // The smallest subnormal, which must come back bit for bit rather than flushed to zero.
    const double denormal = std::numeric_limits<double>::denorm_min();
    QTest::newRow("signed zeros, denormals, extremes")
        << 3 << 2
        << std::vector<double>{-0.0, 0.0, denormal, -denormal, 1e308, -1.7976931348623157e308};
    QTest::newRow("inexact fractions") << 1 << 3 << std::vector<double>{0.1, 1.0 / 3.0, -2.5e-300};
    QTest::newRow("infinities") << 2 << 1 << std::vector<double>{std::numeric_limits<double>::infinity(),
                                                                  -std::numeric_limits<double>::infinity()};
    QTest::newRow("empty") << 0 << 0 << std::vector<double>{};
    // Degenerate shapes keep both counts even though they carry no elements.
    QTest::newRow("columns without rows") << 4 << 0 << std::vector<double>{};
    QTest::newRow("rows without columns") << 0 << 4 << std::vector<double>{};
}

void TestFileOpSections::matrixRoundTrip()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(std::vector<double>, elements);
    // The matrix under test between two others, so record boundaries are checked too.
    const TSimpMatrix before = Simp(1, 2, {1, 2}, "Перед", "первая", -5, 7);
    const TSimpMatrix m = Simp(cols, rows, elements, "Матрица №1", "Ёлка «ёж» – €", INT32_MIN, INT32_MAX);
    const TSimpMatrix after = Simp(2, 1, {3, 4}, "После", "", 1, 1);
    WriteMatrixSection(Path("s.tmpm"), {&before, &m, &after});
    // 4 bytes for the count, 528 fixed bytes for each of the three records, and 8 per element: two
    // before, the tested ones, and two after.
    QCOMPARE(ReadFile(Path("s.tmpm")).size(), 4 + 3 * 528 + 8 * (2 + int(elements.size()) + 2));

    const std::vector<TSimpMatrix> back = ReadAll(Path("s.tmpm"));
    QCOMPARE(back.size(), size_t(3));
    QCOMPARE(back[0].Name, before.Name);
    QCOMPARE(back[2].Items, after.Items);
    const TSimpMatrix& got = back[1];
    QCOMPARE(got.ColCount, cols);
    QCOMPARE(got.RowCount, rows);
    // Items is indexed column first; a 4 × 0 matrix must come back as four empty columns and a 0 ×
    // 4 matrix as no columns.
    QCOMPARE(got.Items.size(), size_t(cols));
    for (int c = 0; c < cols; ++c) {
        QCOMPARE(got.Items[size_t(c)].size(), size_t(rows));
        for (int r = 0; r < rows; ++r)
            QVERIFY(SameBits(got.Items[size_t(c)][size_t(r)], m.Items[size_t(c)][size_t(r)]));
    }
    QCOMPARE(got.Name, m.Name);
    QCOMPARE(got.Comment, m.Comment);
    // The extremes of a signed 32-bit value come back as stored.
    QCOMPARE(got.Left, INT32_MIN);
    QCOMPARE(got.Top, INT32_MAX);
}

void TestFileOpSections::namesCutAndConverted()
{
    // A 300-character name, and a comment with two characters the page lacks.
    const TSimpMatrix m = Simp(1, 1, {0}, Cyrillic(300), "日本 and Ж");
    WriteMatrixSection(Path("s.tmpm"), {&m});
    const QByteArray bytes = ReadFile(Path("s.tmpm"));
    // Offset 20 = 4 for the count + 8 for the sizes + 8 for the single element; the name's length
    // byte shows the cut to 255 characters.
    QCOMPARE(uint8_t(bytes[20]), uint8_t(255));
    QCOMPARE(bytes.mid(21, 2), QByteArray("\xE0\xE1")); // "аб" in Windows-1251
    QCOMPARE(bytes.mid(276, 1 + 8), QByteArray("\x08?? and \xC6"));
    const TSimpMatrix back = ReadAll(Path("s.tmpm"))[0];
    // The cut counts characters, so 255 Cyrillic letters survive, which are 510 UTF-8 bytes after
    // reading.
    QCOMPARE(back.Name, Cyrillic(255));
    QCOMPARE(back.Comment, std::string("?? and Ж"));
}

void TestFileOpSections::damagedMatrixSection_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("delivered");

    // one is 536 bytes, three is 600 and tall is 1328 (528 fixed plus 8 per element). Only one and
    // tall are ever delivered, which the value check in damagedMatrixSection relies on.
    const QByteArray one = Record(1, 1, {1});
    const QByteArray three = Record(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const QByteArray tall = Record(1, 100, std::vector<double>(100, 2.0));
    QTest::newRow("empty file") << QByteArray() << "damaged" << "поле числа матриц по смещению 0 обрезано: осталось 0 байт из 4" << 0;
    // A count field of only two bytes fails before any record is read.
    QTest::newRow("count cut") << QByteArray("\x01\x00", 2) << "damaged" << "осталось 2 байта из 4" << 0;
    // The whole records before the count runs out of bytes are kept.
    QTest::newRow("count beyond the bytes")
        << Le32(3) + one + one << "damaged" << "число матриц 3 не помещается в оставшиеся 1072 байта" << 2;
    // INT32_MAX × 528 lies far beyond 32 bits; the row expects the count to be rejected while the
    // one whole record after it is still delivered, as with count 3 over 2 × 536 = 1072 bytes in
    // the row above.
    QTest::newRow("largest count")
        << Le32(INT32_MAX) + one << "damaged" << "число матриц 2147483647 не помещается" << 1;
    // 4 + 536 + 124 bytes: after the count 660 bytes remain, less than 2 × 528, so the count fails
    // even though the first record is whole and delivered.
    QTest::newRow("count 2, one whole record and 660 bytes")
        << Le32(2) + one + QByteArray(660 - one.size(), '\0') << "damaged" << "число матриц 2 не помещается" << 1;
    // Record 2 starts at 4 + 536 = 540 and has 600 − 10 = 590 bytes; 590 covers the 528 fixed
    // bytes but not 528 + 9 × 8 = 600.
    QTest::newRow("record 2 ends inside its elements")
        << Le32(2) + one + three.left(three.size() - 10) << "damaged"
        << "запись матрицы № 2 по смещению 540 (3 × 3) не помещается в оставшиеся 590 байт" << 1;
    // Here the count check passes (3 × 528 fits in 1870 bytes), so the failure comes from record 3
    // at 4 + 1328 + 536 = 1868, where only 6 of its 8 size bytes exist.
    QTest::newRow("record 3 ends inside its sizes")
        << Le32(3) + tall + one + Le32(1) + QByteArray(2, '\0') << "damaged"
        << "поле размеров матрицы № 3 по смещению 1868 обрезано: осталось 6 байт из 8" << 2;
    // 4 + 1328 puts record 2 at 1332, where only the four bytes of Le32(5) remain.
    QTest::newRow("record 2 missing after a large record 1")
        << Le32(2) + tall + Le32(5) << "damaged" << "поле размеров матрицы № 2 по смещению 1332 обрезано: осталось 4 байта из 8" << 1;
    // A record with no elements is 528 bytes, exactly what remains, so only its sizes make it too
    // long.
    QTest::newRow("sizes beyond the bytes")
        << Le32(1) + Record(INT32_MAX, INT32_MAX, {}) << "damaged"
        << "запись матрицы № 1 по смещению 4 (2147483647 × 2147483647) не помещается в оставшиеся 528 байт" << 0;
    // 16384 × 1048576 = 2^34 elements, a product that by itself overflows 32 bits.
    QTest::newRow("sizes whose product needs 2^35 bytes")
        << Le32(1) + Record(16384, 1048576, {}) << "damaged" << "(16384 × 1048576) не помещается" << 0;
    // Three elements make 528 + 24 = 552 bytes, where a 2 × 2 record needs 560.
    QTest::newRow("one element too few")
        << Le32(1) + Record(2, 2, {1, 2, 3}) << "damaged" << "(2 × 2) не помещается в оставшиеся 552 байта" << 0;
    // With zero rows the record needs no element bytes, so the size check passes, and a separate
    // limit of 1048576 rows and 16384 columns rejects it.
    QTest::newRow("columns without rows beyond the column limit")
        << Le32(2) + one + Record(16385, 0, {}) << "damaged"
        << "запись матрицы № 2 по смещению 540 задаёт 0 строк и 16385 столбцов, а в матрице их не бывает больше "
           "1048576 и 16384"
        << 1;
    QTest::newRow("0 x 2^31 - 1") << Le32(1) + Record(INT32_MAX, 0, {}) << "damaged"
                                  << "задаёт 0 строк и 2147483647 столбцов" << 0;
    // A record exactly at the limits is accepted and read without error.
    QTest::newRow("columns without rows up to the limit") << Le32(1) + Record(16384, 0, {}) << "" << "" << 1;
    QTest::newRow("rows without columns up to the limit") << Le32(1) + Record(0, 1048576, {}) << "" << "" << 1;
    // After a 0 × 1048576 record (528 bytes, ending at 532), the row expects the small 1 × 0
    // record that follows to be rejected as an empty matrix over the limit.
    QTest::newRow("empty matrices beyond their budget")
        << Le32(2) + Record(0, 1048576, {}) + Record(1, 0, {}) << "damaged"
        << "запись матрицы № 2 по смещению 532 — пустая матрица сверх предела" << 1;
    // Negative sizes raise ERangeError rather than EFileDamaged, and the records before them are
    // still delivered.
    QTest::newRow("negative column count in record 2")
        << Le32(2) + one + Record(-1, 5, {}) << "range" << "Range check error" << 1;
    QTest::newRow("negative row count")
        << Le32(1) + Record(3, -2, {}) << "range" << "Range check error" << 0;
    // A negative count is read as zero records with no error, and the record after it is ignored.
    QTest::newRow("negative count reads nothing") << Le32(-7) + one << "" << "" << 0;
    // With a zero count the three trailing bytes are never looked at.
    QTest::newRow("zero count reads nothing") << Le32(0) + QByteArray(3, 'x') << "" << "" << 0;
    QTest::newRow("bytes after the last record ignored") << Le32(1) + one + "tail" << "" << "" << 1;
}

void TestFileOpSections::damagedMatrixSection()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(int, delivered);
    WriteFile(Path("s.tmpm"), section);
    int got = 0;
    QString gotKind;
    QString gotMessage;
    try {
        // Every row builds records named "M" whose delivered values are 1 or 2; a record made of
        // stray bytes would break these checks.
        ReadMatrixSection(Path("s.tmpm"), [&](TMatrix& m) {
            // A delivered record is whole: its values are the ones written, never stray bytes.
            QCOMPARE(m.Data.Name, std::string("M"));
            for (const auto& column : m.Data.Items)
                for (double v : column)
                    QVERIFY(v == 1.0 || v == 2.0);
            ++got;
        });
    } catch (const EFileDamaged& e) {
        gotKind = "damaged";
        gotMessage = QString::fromStdString(e.what());
    } catch (const ERangeError& e) {
        gotKind = "range";
        gotMessage = QString::fromStdString(e.what());
    }
    // With no exception both strings stay empty and contains("") holds, so error-free rows need
    // only the kind and the count to match.
    QCOMPARE(gotKind, kind);
    QVERIFY2(gotMessage.contains(message), qPrintable(gotMessage));
    // Damage messages open with the file's path; range errors carry no such prefix.
    if (kind == "damaged")
        QVERIFY(gotMessage.startsWith("Файл \"" + QString::fromStdString(Path("s.tmpm")) + "\" повреждён: "));
    QCOMPARE(got, delivered);
}

// Valid sections with random bytes overwritten, cut short or made longer:
// reading them ends in a run-time error or not at all, and every matrix handed
// over is exactly the record at its place in the bytes.
void TestFileOpSections::damagedByRandomBytes()
{
    const TSimpMatrix a = Simp(2, 2, {1, 2, 3, 4}, "A", "первая", 1, 2);
    const TSimpMatrix b = Simp(1, 3, {5, 6, 7}, "Б", "", 3, 4);
    const TSimpMatrix c = Simp(0, 2, {}, "", "пустая", 0, 0);
    const std::string valid = EncodeMatrixSection({&a, &b, &c});
    // A fixed seed makes every run try the same 2000 damaged sections.
    std::mt19937 random(7);
    int failed = 0;
    int whole = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = valid;
        // Zero to three random bytes are overwritten; then in one round of four the bytes are cut
        // to a random length, and in one of eight up to 599 copies of one byte are appended.
        for (int k = int(random() % 4); k > 0; --k)
            bytes[random() % bytes.size()] = char(random());
        if (random() % 4 == 0)
            bytes.resize(random() % (bytes.size() + 1));
        if (random() % 8 == 0)
            bytes.append(random() % 600, char(random()));
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        // Reads a little-endian signed 32-bit value at the given offset, independently of the code
        // under test.
        const auto i32 = [&](size_t at) {
            return int32_t(uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 |
                           uint32_t(p[at + 3]) << 24);
        };
        // Offset of the next record, just past the count; it advances as each delivered matrix is
        // checked against the raw bytes.
        size_t at = 4;
        int delivered = 0;
        try {
            DecodeMatrixSection(bytes, "s", [&](TMatrix& m) {
                // Each delivered record must at least fit its 528 fixed bytes within the section.
                QVERIFY(at + 528 <= bytes.size());
                QCOMPARE(m.Data.ColCount, i32(at));
                QCOMPARE(m.Data.RowCount, i32(at + 4));
                at += 8;
                for (const auto& column : m.Data.Items)
                    for (double v : column) {
                        uint64_t stored = 0;
                        // Builds the 64-bit pattern from the high byte down, the reverse of the
                        // order in which LeDouble writes.
                        for (int k = 7; k >= 0; --k)
                            stored = stored << 8 | p[at + size_t(k)];
                        QCOMPARE(std::bit_cast<uint64_t>(v), stored);
                        at += 8;
                    }
                // The name's length byte sits at at, with its text after it, and the comment's at
                // at + 256; left and top follow at 512 and 516, after which 520 more bytes end the
                // record.
                QCOMPARE(m.Data.Name, Cp1251ToUtf8(bytes.substr(at + 1, p[at])));
                QCOMPARE(m.Data.Comment, Cp1251ToUtf8(bytes.substr(at + 257, p[at + 256])));
                QCOMPARE(m.Data.Left, i32(at + 512));
                QCOMPARE(m.Data.Top, i32(at + 516));
                at += 520;
                ++delivered;
            });
            // A read without an exception must have delivered exactly the stored count, or nothing
            // when that count is negative.
            QCOMPARE(delivered, std::max(i32(0), 0));
            ++whole;
        } catch (const ERunError&) {
            ++failed;
        }
    }
    // 2000 rounds with these odds must reach both outcomes often, so neither path goes untested.
    QVERIFY(failed > 100 && whole > 100); // both outcomes were reached
}

void TestFileOpSections::matrixFileFailures()
{
    const std::string missing = Path("missing.tmpm");
    try {
        ReadAll(missing);
        QFAIL("reading a missing file succeeded");
    } catch (const EInOutError& e) {
        // The message quotes the path, then the system's text for ENOENT.
        QCOMPARE(QString(e.what()), "Cannot open file \"" + QString::fromStdString(missing) + "\". " + Reason(ENOENT));
    }
    const std::string noFolder = Path("no folder/s.tmpm");
    try {
        // The folder "no folder" was never made in the fresh directory, so creating the file fails
        // with ENOENT.
        WriteMatrixSection(noFolder, {});
        QFAIL("writing into a missing folder succeeded");
    } catch (const EInOutError& e) {
        QCOMPARE(QString(e.what()), "Cannot create file \"" + QString::fromStdString(noFolder) + "\". " + Reason(ENOENT));
    }
}

void TestFileOpSections::labelTextCutTo255()
{
    // One label is 264 bytes: a 256-byte text, then left and top; the 300 letters are cut to 255.
    WriteLabelSection(Path("s.tmpl"), {{Cyrillic(300), 3, -4}});
    const QByteArray bytes = ReadFile(Path("s.tmpl"));
    QCOMPARE(bytes.size(), 264);
    QCOMPARE(uint8_t(bytes[0]), uint8_t(255));
    // Left sits at offset 256 and top at 260, after the text.
    QCOMPARE(bytes.mid(256), Le32(3) + Le32(-4));
    std::vector<TLabelRec> back;
    ReadLabelSection(Path("s.tmpl"), [&](const TLabelRec& l) { back.push_back(l); });
    QCOMPARE(back.size(), size_t(1));
    QCOMPARE(back[0].Text, Cyrillic(255));
}

void TestFileOpSections::label600BytesGivesTwo()
{
    const QByteArray first = Text256("one") + Le32(1) + Le32(2);
    const QByteArray second = Text256("\xE4\xE2\xE0") + Le32(-3) + Le32(4); // "два"
    // Two records of 264 bytes make 528; the 72 bytes after them are less than a record and are
    // ignored without error.
    WriteFile(Path("s.tmpl"), first + second + QByteArray(72, '\x7f'));
    std::vector<TLabelRec> back;
    ReadLabelSection(Path("s.tmpl"), [&](const TLabelRec& l) { back.push_back(l); });
    QCOMPARE(back.size(), size_t(2));
    QCOMPARE(back[0].Text, std::string("one"));
    QCOMPARE(back[0].Left, 1);
    QCOMPARE(back[0].Top, 2);
    QCOMPARE(back[1].Text, std::string("два"));
    QCOMPARE(back[1].Left, -3);
    QCOMPARE(back[1].Top, 4);
}

void TestFileOpSections::labelRoundTrip()
{
    const std::vector<TLabelRec> labels = {
        {"", 0, 0}, {"Надпись", 10, 20}, {"x", INT32_MIN, INT32_MAX}, {Cyrillic(255), -1, 1}, {"\"«»\"", 5, 5}};
    WriteLabelSection(Path("s.tmpl"), labels);
    // The label section has no count: five records are just 5 × 264 bytes.
    QCOMPARE(ReadFile(Path("s.tmpl")).size(), 5 * 264);
    std::vector<TLabelRec> back;
    ReadLabelSection(Path("s.tmpl"), [&](const TLabelRec& l) { back.push_back(l); });
    QCOMPARE(back.size(), labels.size());
    for (size_t k = 0; k < labels.size(); ++k) {
        QCOMPARE(back[k].Text, labels[k].Text);
        QCOMPARE(back[k].Left, labels[k].Left);
        QCOMPARE(back[k].Top, labels[k].Top);
    }
}

void TestFileOpSections::labelFileFailures()
{
    // Returns the error text, or "no error" when the call returns normally, so a missing exception
    // shows up as a mismatch.
    const auto message = [](auto call) -> QString {
        try {
            call();
        } catch (const EInOutError& e) {
            return e.what();
        }
        return "no error";
    };
    // Label section errors use fixed texts without the path, unlike the matrix section's messages.
    QCOMPARE(message([&] { ReadLabelSection(Path("missing.tmpl"), [](const TLabelRec&) {}); }),
             QString("File not found"));
    QCOMPARE(message([&] { WriteLabelSection(Path("no folder/s.tmpl"), {}); }), QString("Path not found"));
    // Where /dev/full exists, opening succeeds but writing fails with ENOSPC, which the test
    // expects to surface as "Disk full".
    if (std::filesystem::exists("/dev/full"))
        QCOMPARE(message([&] { WriteLabelSection("/dev/full", {{"full", 1, 1}}); }), QString("Disk full"));
}

QTEST_GUILESS_MAIN(TestFileOpSections)
#include "tst_fileop_sections.moc"
