// The extension section after the label section: its records come back as
// written, unknown types are kept for the reader to skip, anything damaged is
// ignored whole, and the container's own reader still sees the two sections.

#include <QTest>

#include "ExtensionSection.h"
#include "FileOp.h"

Q_DECLARE_METATYPE(std::string)

class TestFileopExtension : public QObject {
    Q_OBJECT

    static std::vector<TExtensionRecord> Sample()
    {
        return {{uint32_t(TExtensionType::PlacedAtOrigin), 3, {}},
                {uint32_t(TExtensionType::Rationals), 0, std::string("1/3\0-13/9", 9)},
                {77, -1, "a type of a later version"}};
    }

private slots:
    void roundTrip()
    {
        const std::vector<TExtensionRecord> records = Sample();
        const std::vector<TExtensionRecord> back = DecodeExtension(EncodeExtension(records));
        QCOMPARE(back.size(), records.size());
        for (size_t k = 0; k < records.size(); ++k) {
            QCOMPARE(back[k].Type, records[k].Type);
            QCOMPARE(back[k].Matrix, records[k].Matrix);
            QCOMPARE(back[k].Payload, records[k].Payload);
        }
        QVERIFY(EncodeExtension({}).empty());
    }

    void crc32()
    {
        // The check value of the CRC-32 of zip and PNG.
        QCOMPARE(Crc32("123456789"), 0xCBF43926u);
    }

    // Each damage drops the whole section, so a tile loads as the two
    // sections before it give it.
    void damaged_data()
    {
        QTest::addColumn<std::string>("bytes");
        const std::string good = EncodeExtension(Sample());
        auto with = [&good](size_t at, char byte) {
            std::string b = good;
            b[at] = byte;
            return b;
        };
        QTest::newRow("nothing") << std::string();
        QTest::newRow("other bytes") << std::string("PK\x03\x04 not ours at all, long enough to read");
        QTest::newRow("signature") << with(0, 'm');
        QTest::newRow("a payload byte") << with(good.size() - 3, 'X');
        QTest::newRow("the checksum") << with(21, char(good[21] ^ 1));
        QTest::newRow("cut short") << good.substr(0, good.size() - 1);
        QTest::newRow("length beyond the bytes") << with(12, char(0x7F));
        QTest::newRow("header only") << good.substr(0, 24);
    }
    void damaged()
    {
        QFETCH(std::string, bytes);
        QVERIFY(DecodeExtension(bytes).empty());
    }

    // Bytes after the second section do not disturb the container's reader:
    // an older version opens the file and sees its two sections.
    void containerStillReads()
    {
        const std::string container = EncodeContainer("matrices", "labels") + EncodeExtension(Sample());
        const TContainerSections sections = DecodeContainer(container, "w.hws");
        QCOMPARE(sections.First, std::string_view("matrices"));
        QCOMPARE(sections.Second, std::string_view("labels"));
        QCOMPARE(DecodeExtension(sections.Rest).size(), Sample().size());
    }
};

QTEST_GUILESS_MAIN(TestFileopExtension)
#include "tst_fileop_extension.moc"
