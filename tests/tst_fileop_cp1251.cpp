// The conversion between UTF-8 and the Windows-1251 bytes of worksheet files.
#include <QTest>

#include <set>
#include <string>

#include "Cp1251.h"

namespace {

// UTF-8 of one code point, built here independently of the unit under test.
std::string Utf8(char32_t cp)
{
    // Follows the standard UTF-8 bit layout, putting the top bits of the code point into the lead
    // byte and six bits into each continuation byte; for example U+0416 (Ж) gives 0xC0|0x10 = 0xD0
    // and 0x80|0x16 = 0x96.
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        // The caller's loop stops at 0x10FFFF, so 0xF0 | (cp >> 18) stays at or below 0xF4.
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

} // namespace

class TestFileOpCp1251 : public QObject {
    Q_OBJECT

private slots:
    void knownBytes_data();
    void knownBytes();
    void encode_data();
    void encode();
    void everyCodePointRoundTrips();
    void utf8Left_data();
    void utf8Left();
};

void TestFileOpCp1251::knownBytes_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    QTest::newRow("А") << 0xC0 << "А";
    QTest::newRow("я") << 0xFF << "я";
    QTest::newRow("Ё") << 0xA8 << "Ё";
    QTest::newRow("ё") << 0xB8 << "ё";
    QTest::newRow("№") << 0xB9 << "№";
    QTest::newRow("€") << 0x88 << "€";
    QTest::newRow("en dash") << 0x96 << "–";
    QTest::newRow("«") << 0xAB << "«";
    QTest::newRow("no-break space") << 0xA0 << "\u00A0";
    QTest::newRow("Ђ") << 0x80 << "Ђ";
    QTest::newRow("ї") << 0xBF << "ї";
    QTest::newRow("Ґ") << 0xA5 << "Ґ";
    QTest::newRow("™") << 0x99 << "™";
    // Decoding 0x98 yields "?", but encoding "?" yields the ASCII byte 0x3F, so knownBytes checks
    // this row in one direction only.
    QTest::newRow("undefined 0x98 reads as ?") << 0x98 << "?";
    QTest::newRow("ASCII") << 0x41 << "A";
    // A zero byte is an ordinary character here: both strings are built with an explicit length of
    // one, so nothing is cut at the NUL.
    QTest::newRow("NUL stays") << 0x00 << QString(QChar(0));
}

void TestFileOpCp1251::knownBytes()
{
    QFETCH(int, byte);
    QFETCH(QString, text);
    // toStdString gives the UTF-8 bytes that both directions of the conversion are compared
    // against.
    const std::string utf8 = text.toStdString();
    QCOMPARE(Cp1251ToUtf8(std::string(1, char(byte))), utf8);
    if (byte != 0x98)
        QCOMPARE(Utf8ToCp1251(utf8), std::string(1, char(byte)));
}

void TestFileOpCp1251::encode_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("cp1251");
    QTest::newRow("Russian word") << QByteArray("Матрица") << QByteArray("\xCC\xE0\xF2\xF0\xE8\xF6\xE0");
    // A well-formed character outside the page becomes a single "?" however many bytes it takes:
    // each of these two three-byte characters does, and so does the four-byte one in the next row.
    QTest::newRow("not in the code page") << QByteArray("日本") << QByteArray("??");
    QTest::newRow("four-byte character") << QByteArray("a\xF0\x9F\x98\x80" "b") << QByteArray("a?b");
    QTest::newRow("Latin-1 letter lacking") << QByteArray("é") << QByteArray("?");
    // Bytes that do not form an acceptable sequence each become their own "?", so the rejected
    // sequences below give as many "?" as they have bytes, e.g. three for the surrogate and four
    // for the value beyond Unicode.
    QTest::newRow("stray continuation byte") << QByteArray("a\x80z") << QByteArray("a?z");
    // Ж encodes to 0xC6, then the lone lead byte at the end becomes "?".
    QTest::newRow("sequence cut at the end") << QByteArray("Ж\xD0") << QByteArray("\xC6?");
    QTest::newRow("sequence cut by ASCII") << QByteArray("\xE2\x82z") << QByteArray("??z");
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QByteArray("??");
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\xAF") << QByteArray("???");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("???");
    QTest::newRow("beyond Unicode") << QByteArray("\xF4\x90\x80\x80") << QByteArray("????");
    QTest::newRow("invalid lead bytes") << QByteArray("\xFE\xFF") << QByteArray("??");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
}

void TestFileOpCp1251::encode()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, cp1251);
    QCOMPARE(QByteArray::fromStdString(Utf8ToCp1251(utf8.toStdString())), cp1251);
}

// Every code point the page has maps to its own byte and back; all others give "?".
void TestFileOpCp1251::everyCodePointRoundTrips()
{
    std::set<unsigned char> used;
    // Walks every code point up to 0x10FFFF, so every unmapped one is also checked to store as a
    // single "?".
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const std::string utf8 = Utf8(cp);
        const std::string stored = Utf8ToCp1251(utf8);
        // Each valid code point, mapped or not, must store as exactly one byte.
        QCOMPARE(stored.size(), size_t(1));
        // A "?" from an unmapped code point is skipped, but the real question mark U+003F keeps
        // its own byte 0x3F in the count.
        if (stored == "?" && cp != U'?')
            continue;
        QVERIFY2(used.insert(static_cast<unsigned char>(stored[0])).second, "two characters share a byte");
        QCOMPARE(Cp1251ToUtf8(stored), utf8);
    }
    QCOMPARE(used.size(), size_t(255)); // every byte but the undefined 0x98
    QVERIFY(!used.count(0x98));
}

void TestFileOpCp1251::utf8Left_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<int>("length");
    QTest::newRow("shorter") << QByteArray("abc") << 5 << QByteArray("abc") << 3;
    // "ЖЖЖЖ" is eight bytes but four characters, so max 2 keeps the first four bytes.
    QTest::newRow("counts characters, not bytes") << QByteArray("ЖЖЖЖ") << 2 << QByteArray("ЖЖ") << 4;
    QTest::newRow("four-byte character is one") << QByteArray("\xF0\x9F\x98\x80x") << 1 << QByteArray("\xF0\x9F\x98\x80") << 2;
    // Each stray continuation byte counts as one character: the length is 3, and max 2 keeps both
    // stray bytes.
    QTest::newRow("malformed byte is one") << QByteArray("\x80\x80z") << 2 << QByteArray("\x80\x80") << 3;
    // A zero maximum gives an empty result, while the length of the whole text is still counted.
    QTest::newRow("zero") << QByteArray("abc") << 0 << QByteArray("") << 3;
}

void TestFileOpCp1251::utf8Left()
{
    QFETCH(QByteArray, text);
    QFETCH(int, max);
    QFETCH(QByteArray, left);
    QFETCH(int, length);
    QCOMPARE(QByteArray::fromStdString(Utf8Left(text.toStdString(), size_t(max))), left);
    QCOMPARE(Utf8Length(text.toStdString()), size_t(length));
    // The cut text stores as the first characters of the whole.
    QCOMPARE(Utf8ToCp1251(left.toStdString()), Utf8ToCp1251(text.toStdString()).substr(0, size_t(max)));
}

QTEST_GUILESS_MAIN(TestFileOpCp1251)
#include "tst_fileop_cp1251.moc"
