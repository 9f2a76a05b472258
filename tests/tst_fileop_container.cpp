// The worksheet container: layout, the intermediate files, and what a missing,
// truncated or otherwise damaged container does.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

#include "Errors.h"
#include "FileDamage.h"
#include "FileOp.h"
#include "Utf8Path.h"

namespace {

// The system's own text for an error number, as the messages carry it.
QString Reason(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// Encodes `v` as eight little-endian bytes, low byte first, the form of the container's length
// fields: `Le64(3)` is 03 followed by seven zero bytes, and a negative value keeps its two's
// complement bits through the `uint64_t` cast.
QByteArray Le64(int64_t v)
{
    QByteArray b(8, '\0');
    for (int k = 0; k < 8; ++k)
        b[k] = char(uint64_t(v) >> (8 * k));
    return b;
}

// Paths are UTF-8 `std::string`s, converted with `PathFromUtf8` as the code under test receives
// them.
bool Exists(const std::string& path) { return std::filesystem::exists(PathFromUtf8(path)); }

// Reads the whole file in binary mode; a file that cannot be opened reads as empty.
QByteArray ReadFile(const std::string& path)
{
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Replaces any existing file with exactly these bytes; binary mode leaves line endings as written.
void WriteFile(const std::string& path, const QByteArray& bytes)
{
    std::ofstream out(PathFromUtf8(path), std::ios::binary);
    out.write(bytes.constData(), bytes.size());
}

// What a failed call threw: the kind and the message.
struct TFailure {
    QString kind;
    QString message;
};

// Runs `call` and sorts what it throws by type; anything not caught here leaves the test as an
// error. `ERunError` is tried last and reported as "other".
template <typename Call>
TFailure Failure(Call call)
{
    try {
        call();
    } catch (const ERangeError& e) {
        return {"range", QString::fromStdString(e.what())};
    } catch (const EFileDamaged& e) {
        return {"damaged", QString::fromStdString(e.what())};
    } catch (const EInOutError& e) {
        return {"io", QString::fromStdString(e.what())};
    } catch (const ERunError& e) {
        return {"other", QString::fromStdString(e.what())};
    }
    return {};
}

} // namespace

class TestFileOpContainer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void pack_data();
    void pack();
    void intermediateFilesOverwrittenAndGone();
    void packStopsAtMissingSecondSection();
    void unpack_data();
    void unpack();
    void unpackMissingContainerWritesNothing();
    void randomBytesNeverInventData();
    void sectionFileCannotBeCreated();
    void shortWriteIsAnError();
    void writeBufferRangeTest_data();
    void writeBufferRangeTest();
    void getFileSize();
    void cyrillicPaths();
    void changeFileExt_data();
    void changeFileExt();

private:
    // Every file a test names lives in that test's own temporary directory.
    std::string Path(const char* name) const { return Dir->filePath(name).toStdString(); }
    std::unique_ptr<QTemporaryDir> Dir;
};

// Qt calls `init` before each test function, so each starts in a fresh empty directory; replacing
// the pointer deletes the previous directory.
void TestFileOpContainer::init()
{
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
}

// The expected container is the first length field, the first file's bytes, the second length
// field, then the second file's bytes: two empty files give 8 + 8 = 16 zero bytes, and a 4-byte
// first file gives 8 + 4 + 8 = 20.
void TestFileOpContainer::pack_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("container");
    QTest::newRow("two empty files: 16 zero bytes") << QByteArray() << QByteArray() << QByteArray(16, '\0');
    QTest::newRow("empty matrix section: 20 bytes")
        << QByteArray(4, '\0') << QByteArray()
        << QByteArray::fromHex("0400000000000000" "00000000" "0000000000000000");
    QTest::newRow("lengths then bytes, in order")
        << QByteArray("abc") << QByteArray("\x01\x02\x03\x04\x05", 5)
        << Le64(3) + QByteArray("abc") + Le64(5) + QByteArray("\x01\x02\x03\x04\x05", 5);
    // 70000 is 0x11170, so its length field needs a third byte (70 11 01 00 …); the bytes vary
    // with k so that misplaced data shows.
    QByteArray big(70000, '\0');
    for (int k = 0; k < big.size(); ++k)
        big[k] = char(k * 7);
    QTest::newRow("lengths above 16 bits") << big << QByteArray(300, 'x') << Le64(70000) + big + Le64(300) + QByteArray(300, 'x');
}

// Packs, then unpacks into other names, so the round trip is checked as well as the layout.
void TestFileOpContainer::pack()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, container);
    WriteFile(Path("sheet.tmpm"), first);
    WriteFile(Path("sheet.tmpl"), second);
    PackFiles(Path("sheet.tmpm"), Path("sheet.tmpl"), Path("sheet.hws"));
    QCOMPARE(ReadFile(Path("sheet.hws")), container);

    UnpackFiles(Path("sheet.hws"), Path("back.tmpm"), Path("back.tmpl"));
    QCOMPARE(ReadFile(Path("back.tmpm")), first);
    QCOMPARE(ReadFile(Path("back.tmpl")), second);
}

// Leftover intermediate files and an older, longer container must not leak into the result: the
// container is exactly 8 + 8 + 8 + 6 bytes, and both .tmp1 and .tmp2 are gone afterwards.
void TestFileOpContainer::intermediateFilesOverwrittenAndGone()
{
    WriteFile(Path("sheet.tmpm"), "matrices");
    WriteFile(Path("sheet.tmpl"), "labels");
    WriteFile(Path("sheet.tmp1"), QByteArray(5000, 'j'));
    WriteFile(Path("sheet.tmp2"), QByteArray(5000, 'k'));
    WriteFile(Path("sheet.hws"), QByteArray(9000, 'o')); // an old, longer container is replaced whole
    PackFiles(Path("sheet.tmpm"), Path("sheet.tmpl"), Path("sheet.hws"));
    QCOMPARE(ReadFile(Path("sheet.hws")), Le64(8) + "matrices" + Le64(6) + "labels");
    QVERIFY(!Exists(Path("sheet.tmp1")));
    QVERIFY(!Exists(Path("sheet.tmp2")));
}

// Packing writes the framed first section to .tmp1 before opening the second file, so a missing
// .tmpl fails after that step and before the container exists.
void TestFileOpContainer::packStopsAtMissingSecondSection()
{
    WriteFile(Path("sheet.tmpm"), "matrices");
    const TFailure failure = Failure([&] { PackFiles(Path("sheet.tmpm"), Path("sheet.tmpl"), Path("sheet.hws")); });
    QCOMPARE(failure.kind, QString("io"));
    QVERIFY2(failure.message.startsWith("Cannot open file \"" + QString::fromStdString(Path("sheet.tmpl")) + "\". "),
             qPrintable(failure.message));
    // The step that worked stays on disk; the container was never started.
    QCOMPARE(ReadFile(Path("sheet.tmp1")), Le64(8) + "matrices");
    QVERIFY(!Exists(Path("sheet.hws")));
}

// `none` is a null array, meaning the file must not exist, which is unlike an empty one;
// `QByteArray("ab")` is never null.
void TestFileOpContainer::unpack_data()
{
    QTest::addColumn<QByteArray>("container");
    QTest::addColumn<QString>("kind");       // empty: unpacking succeeds
    QTest::addColumn<QString>("message");    // a part of the message
    QTest::addColumn<QByteArray>("first");   // expected first section file; null: no file
    QTest::addColumn<QByteArray>("second");

    const QByteArray none;
    const QByteArray ab("ab");
    const QByteArray xyz("xyz");
    const QByteArray valid = Le64(2) + ab + Le64(3) + xyz;
    QTest::newRow("valid") << valid << "" << "" << ab << xyz;
    // Reading stops after the second section; extra bytes are neither refused nor copied.
    QTest::newRow("bytes after the second section ignored") << valid + "trailing" << "" << "" << ab << xyz;
    // A length of 2^32 is refused as out of range before anything is written, even though the file
    // is far shorter, unlike the `INT32_MAX` row, which is reported as damage.
    QTest::newRow("first length 2^32: range error, nothing written")
        << Le64(int64_t(1) << 32) + QByteArray(64, 'a') << "range" << "Range check error" << none << none;
    // The first section is already written when the second length turns out out of range, and it
    // stays on disk.
    QTest::newRow("second length 2^32: range error after the first section")
        << Le64(2) + ab + Le64(int64_t(1) << 32) + xyz << "range" << "Range check error" << ab << none;
    QTest::newRow("largest 64-bit length: range error")
        << Le64(INT64_MAX) + ab << "range" << "Range check error" << none << none;
    QTest::newRow("empty file")
        << QByteArray() << "damaged" << "поле длины первого раздела по смещению 0 обрезано: осталось 0 байт из 8"
        << none << none;
    QTest::newRow("first length cut")
        << Le64(2).left(5) << "damaged" << "поле длины первого раздела по смещению 0 обрезано: осталось 5 байт из 8"
        << none << none;
    // Offset 8 is just past the first length field; 10 bytes are needed and 4 remain.
    QTest::newRow("first section cut")
        << Le64(10) + "abcd" << "damaged" << "первый раздел по смещению 8 должен занимать 10 байт, а до конца файла осталось 4 байта"
        << none << none;
    QTest::newRow("largest 32-bit length in a small file: damage, no huge buffer")
        << Le64(INT32_MAX) + ab << "damaged" << "должен занимать 2147483647 байт, а до конца файла осталось 2 байта"
        << none << none;
    // Offset 10 is 8 bytes of length plus the 2-byte first section.
    QTest::newRow("second length missing")
        << Le64(2) + ab << "damaged" << "поле длины второго раздела по смещению 10 обрезано: осталось 0 байт из 8"
        << ab << none;
    QTest::newRow("second length cut")
        << Le64(2) + ab + Le64(3).left(3) << "damaged" << "поле длины второго раздела по смещению 10 обрезано: осталось 3 байта из 8"
        << ab << none;
    // Offset 18 is 8 + 2 + 8, where the second section begins.
    QTest::newRow("second section cut")
        << Le64(2) + ab + Le64(3) + "x" << "damaged" << "второй раздел по смещению 18 должен занимать 3 байта, а до конца файла осталось 1 байт"
        << ab << none;
    // `Le64(-1)` is eight 0xFF bytes; a negative length is damage, not a range error.
    QTest::newRow("negative first length")
        << Le64(-1) + ab << "damaged" << "длина первого раздела в поле по смещению 0 отрицательна (-1)" << none << none;
    QTest::newRow("very negative first length")
        << Le64(INT64_MIN) + ab << "damaged" << "отрицательна (-9223372036854775808)" << none << none;
    QTest::newRow("negative second length")
        << Le64(2) + ab + Le64(-3) + xyz << "damaged" << "длина второго раздела в поле по смещению 10 отрицательна (-3)"
        << ab << none;
}

// `message` need only occur inside the thrown text; damage messages must also begin by naming the
// container. Each section file must exist exactly when its expected content is not null.
void TestFileOpContainer::unpack()
{
    QFETCH(QByteArray, container);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    WriteFile(Path("sheet.hws"), container);
    const TFailure failure = Failure([&] { UnpackFiles(Path("sheet.hws"), Path("sheet.tmpm"), Path("sheet.tmpl")); });
    QCOMPARE(failure.kind, kind);
    QVERIFY2(failure.message.contains(message), qPrintable(failure.message));
    if (kind == "damaged")
        QVERIFY(failure.message.startsWith("Файл \"" + QString::fromStdString(Path("sheet.hws")) + "\" повреждён: "));
    QCOMPARE(Exists(Path("sheet.tmpm")), !first.isNull());
    QCOMPARE(Exists(Path("sheet.tmpl")), !second.isNull());
    if (!first.isNull())
        QCOMPARE(ReadFile(Path("sheet.tmpm")), first);
    if (!second.isNull())
        QCOMPARE(ReadFile(Path("sheet.tmpl")), second);
}

// A missing container fails with the system's text for ENOENT and leaves no section file behind.
void TestFileOpContainer::unpackMissingContainerWritesNothing()
{
    const TFailure failure = Failure([&] { UnpackFiles(Path("none.hws"), Path("none.tmpm"), Path("none.tmpl")); });
    QCOMPARE(failure.kind, QString("io"));
    QCOMPARE(failure.message,
             "Cannot open file \"" + QString::fromStdString(Path("none.hws")) + "\". " + Reason(ENOENT));
    QVERIFY(!Exists(Path("none.tmpm")));
    QVERIFY(!Exists(Path("none.tmpl")));
}

// Whatever the bytes, unpacking either fails with a run-time error or writes
// exactly the slices the length fields name; a section file never holds a
// byte the container does not hold at that place.
void TestFileOpContainer::randomBytesNeverInventData()
{
    // Fixed seed, so the 400 containers repeat between runs.
    std::mt19937 random(20240607);
    const auto bytesOf = [&](int n) {
        QByteArray b(n, '\0');
        for (auto& c : b)
            c = char(random());
        return b;
    };
    // Mostly the true length, sometimes a little off, sometimes anything at all.
    const auto lengthFor = [&](int n) -> int64_t {
        switch (random() % 4) {
        case 0:
            // The true length moved by -3 to +3.
            return n + int64_t(random() % 7) - 3;
        case 1:
            // Two 32-bit draws joined into any 64-bit value, negative ones included.
            return int64_t(uint64_t(random()) << 32 | random());
        default:
            return n;
        }
    };
    int unpacked = 0;
    for (int round = 0; round < 400; ++round) {
        // Section sizes 0 to 19; 0 to 3 trailing bytes follow the second section.
        const int n1 = int(random() % 20);
        const int n2 = int(random() % 20);
        QByteArray bytes = Le64(lengthFor(n1)) + bytesOf(n1) + Le64(lengthFor(n2)) + bytesOf(n2) + bytesOf(int(random() % 4));
        // A third of the containers are cut at a random point from 0 to their full size.
        if (random() % 3 == 0)
            bytes.truncate(int(random() % uint32_t(bytes.size() + 1)));
        // Outputs of the previous round are removed so that `Exists` reports only this round.
        std::filesystem::remove(PathFromUtf8(Path("r.tmpm")));
        std::filesystem::remove(PathFromUtf8(Path("r.tmpl")));
        WriteFile(Path("r.hws"), bytes);
        const TFailure failure = Failure([&] { UnpackFiles(Path("r.hws"), Path("r.tmpm"), Path("r.tmpl")); });
        // Only success, a range error or damage are accepted; an I/O error or another run-time
        // error fails the test.
        QVERIFY2(failure.kind != "other" && failure.kind != "io", qPrintable(failure.message));
        if (Exists(Path("r.tmpm"))) {
            const QByteArray first = ReadFile(Path("r.tmpm"));
            // A first section file may exist after a failure too, but its size must match its
            // length field and its bytes the slice after it.
            QCOMPARE(bytes.left(8), Le64(first.size()));
            QCOMPARE(bytes.mid(8, first.size()), first);
            if (Exists(Path("r.tmpl"))) {
                const QByteArray second = ReadFile(Path("r.tmpl"));
                // The second length field sits at 8 + n1, and its section right after it.
                QCOMPARE(bytes.mid(8 + first.size(), 8), Le64(second.size()));
                QCOMPARE(bytes.mid(16 + first.size(), second.size()), second);
                ++unpacked;
            }
        }
        // The second section file exists exactly when unpacking succeeded, so no failure leaves it
        // behind.
        QCOMPARE(Exists(Path("r.tmpl")), failure.kind.isEmpty());
    }
    // The mix reached both the successful and the failing paths.
    QVERIFY(unpacked > 50 && unpacked < 350);
}

// The container is valid, with an empty second section, so the only failure left is creating the
// first file in a folder that does not exist; the second file is then never written.
void TestFileOpContainer::sectionFileCannotBeCreated()
{
    WriteFile(Path("sheet.hws"), Le64(2) + "ab" + Le64(0));
    const std::string missingFolder = Path("no such folder/sheet.tmpm");
    const TFailure failure = Failure([&] { UnpackFiles(Path("sheet.hws"), missingFolder, Path("sheet.tmpl")); });
    QCOMPARE(failure.kind, QString("io"));
    QCOMPARE(failure.message,
             "Cannot create file \"" + QString::fromStdString(missingFolder) + "\". " + Reason(ENOENT));
    QVERIFY(!Exists(Path("sheet.tmpl")));
}

void TestFileOpContainer::shortWriteIsAnError()
{
    // Writes to /dev/full always fail with ENOSPC.
    if (!std::filesystem::exists("/dev/full"))
        QSKIP("needs a device that is always full");
    const std::string bytes(100000, 'x');
    const TFailure failure = Failure([&] { WriteBufferToFile(bytes.data(), "/dev/full", int64_t(bytes.size())); });
    QCOMPARE(failure.kind, QString("io"));
    QCOMPARE(failure.message, "Cannot write file \"/dev/full\". " + Reason(ENOSPC));
    // A write small enough to sit in the stream's buffer fails when it is flushed.
    const TFailure small = Failure([&] { WriteBufferToFile(bytes.data(), "/dev/full", 10); });
    QCOMPARE(small.kind, QString("io"));
}

// Sizes of 2^31 and 2^32 and a negative size are all refused as range errors.
void TestFileOpContainer::writeBufferRangeTest_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("2^31") << (qint64(1) << 31);
    QTest::newRow("2^32") << (qint64(1) << 32);
    QTest::newRow("negative") << qint64(-1);
}

// No file may exist afterwards, so the size is refused before the file is created.
void TestFileOpContainer::writeBufferRangeTest()
{
    QFETCH(qint64, size);
    const char byte = 'x';
    const TFailure failure = Failure([&] { WriteBufferToFile(&byte, Path("big"), size); });
    QCOMPARE(failure.kind, QString("range"));
    QCOMPARE(failure.message, QString("Range check error"));
    QVERIFY(!Exists(Path("big")));
}

// A missing file throws with the system's text for ENOENT; only the message is compared.
void TestFileOpContainer::getFileSize()
{
    WriteFile(Path("a"), QByteArray(12345, 'a'));
    QCOMPARE(GetFileSize(Path("a")), int64_t(12345));
    WriteFile(Path("e"), QByteArray());
    QCOMPARE(GetFileSize(Path("e")), int64_t(0));
    const TFailure failure = Failure([&] { GetFileSize(Path("missing")); });
    QCOMPARE(failure.message,
             "Cannot open file \"" + QString::fromStdString(Path("missing")) + "\". " + Reason(ENOENT));
}

// Non-ASCII folder and file names go through pack and unpack as UTF-8; the section files are
// deleted in between, so unpacking must create them again, and no .tmp1 may remain.
void TestFileOpContainer::cyrillicPaths()
{
    const QString folder = Dir->filePath("Рабочие листы");
    QVERIFY(QDir().mkpath(folder));
    const std::string base = (folder + "/лист.hws").toStdString();
    const std::string m = ChangeFileExt(base, ".tmpm");
    const std::string l = ChangeFileExt(base, ".tmpl");
    WriteFile(m, "матрицы");
    WriteFile(l, "надписи");
    PackFiles(m, l, base);
    std::filesystem::remove(PathFromUtf8(m));
    std::filesystem::remove(PathFromUtf8(l));
    UnpackFiles(base, m, l);
    QCOMPARE(ReadFile(m), QByteArray("матрицы"));
    QCOMPARE(ReadFile(l), QByteArray("надписи"));
    QVERIFY(!Exists(ChangeFileExt(base, ".tmp1")));
}

// The extension after the last dot in the last name is replaced, where `\`, `/` and `:` end a
// folder or drive; without such a dot, `ext` is appended. "a/.hidden" counts as all extension, and
// an empty path gives `ext` alone.
void TestFileOpContainer::changeFileExt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("result");
    QTest::newRow("replaces") << "C:\\w\\sheet.hws" << ".tmp1" << "C:\\w\\sheet.tmp1";
    QTest::newRow("dot in a folder only: appends") << "C:\\w.d\\sheet" << ".hws" << "C:\\w.d\\sheet.hws";
    QTest::newRow("slash separates too") << "/home/u.v/sheet" << ".hws" << "/home/u.v/sheet.hws";
    QTest::newRow("colon separates") << "C:sheet.txt" << ".hws" << "C:sheet.hws";
    QTest::newRow("last dot counts") << "a/b.tar.gz" << ".tmpm" << "a/b.tar.tmpm";
    QTest::newRow("name that is all extension") << "a/.hidden" << ".hws" << "a/.hws";
    QTest::newRow("dot at the end") << "sheet." << ".hws" << "sheet.hws";
    QTest::newRow("no name") << "dir/" << ".hws" << "dir/.hws";
    QTest::newRow("empty") << "" << ".hws" << ".hws";
    QTest::newRow("Cyrillic") << "Листы\\лист.1.hws" << ".tmpl" << "Листы\\лист.1.tmpl";
}

void TestFileOpContainer::changeFileExt()
{
    QFETCH(QString, path);
    QFETCH(QString, ext);
    QFETCH(QString, result);
    QCOMPARE(QString::fromStdString(ChangeFileExt(path.toStdString(), ext.toStdString())), result);
}

QTEST_GUILESS_MAIN(TestFileOpContainer)
#include "tst_fileop_container.moc"
