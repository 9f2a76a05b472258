// Worksheet files through the window: saving and loading round trips, the
// bytes of a saved worksheet, the "Файл" commands and their states, the close
// question, work never lost (atomic save, private intermediate files, a save
// left undone counting as Cancel, loading that asks first), and damaged files.

#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <bit>
#include <cmath>
#include <limits>

#include "FileOp.h"
#include "MatrixGrid.h"
#include "PressLabel.h"
#include "Sections.h"
#include "TilePanel.h"
#include "WorksheetFile.h"
#include "WorksheetFixture.h"

namespace {

// Caption expected on the question that "Новый" asks about a modified worksheet; prompt() compares
// the shown caption with it.
const QString kConfirmCaption = QStringLiteral("Подтверждение");

// Gives the whole file, or the marker "<missing>" when the file cannot be opened, so that a byte
// comparison fails visibly instead of quietly matching an empty file.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only if the file opened and every byte was written; an existing file is truncated first.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of a folder with its bytes (folders as "<dir>").
QStringList Listing(const QString& folder)
{
    // Each entry becomes "name=hex#size", with only the first 32 bytes in hex. That is enough to
    // tell old bytes from new while keeping failure output short. Sorting by name makes two
    // listings of the same folder compare equal as lists.
    QStringList list;
    const QDir dir(folder);
    // Hidden entries are included, so a leftover dot-file beside the worksheet also changes the
    // listing.
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                   QDir::Name)) {
        // A folder shows as "<dir>", with size 5, instead of being read.
        const QByteArray bytes = info.isDir() ? QByteArray("<dir>") : ReadBytes(info.filePath());
        list << info.fileName() + QLatin1Char('=') + QString::fromLatin1(bytes.toHex().left(64))
                    + QLatin1Char('#') + QString::number(bytes.size());
    }
    return list;
}

// Writes the value little-endian: k = 0 puts the lowest byte at `at`. For example, 1000 = 0x3E8
// becomes E8 03 00 00. The bytes at..at+3 must already exist, because indexing does not grow the
// array.
void PutI32(QByteArray& bytes, qsizetype at, qint32 value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = char((quint32(value) >> (8 * k)) & 0xFF);
}

// Same as PutI32 for eight bytes. The unsigned cast makes -5 come out as FB followed by seven FF
// bytes.
void PutI64(QByteArray& bytes, qsizetype at, qint64 value)
{
    for (int k = 0; k < 8; ++k)
        bytes[at + k] = char((quint64(value) >> (8 * k)) & 0xFF);
}

// Reads back what PutI64 writes. Looping from the highest byte down and shifting left each time
// leaves bytes[at] as the least significant byte, so GetI64 of a PutI64(…, 1100) gives 1100.
qint64 GetI64(const QByteArray& bytes, qsizetype at)
{
    quint64 value = 0;
    for (int k = 7; k >= 0; --k)
        value = (value << 8) | quint8(bytes[at + k]);
    return qint64(value);
}

// A worksheet file made by the file layer alone, independent of the window.
void MakeWorksheetFile(const QString& path, const std::vector<TMatrix>& matrices, const std::vector<TLabelRec>& labels)
{
    // The two section files live in a scratch folder that disappears when this function returns,
    // so only the packed file stays at path. A failing QVERIFY here returns from this helper only.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // Pointers into the caller's matrices, valid for the writes below because the vector outlives
    // them.
    std::vector<const TSimpMatrix*> data;
    for (const TMatrix& m : matrices)
        data.push_back(&m.Data);
    const std::string m = scratch.filePath(QStringLiteral("m.tmpm")).toStdString();
    const std::string l = scratch.filePath(QStringLiteral("l.tmpl")).toStdString();
    WriteMatrixSection(m, data);
    WriteLabelSection(l, labels);
    // The layout damaged_data relies on comes from this packing: a 64-bit length, the matrix
    // section, a second 64-bit length, then the label section.
    PackFiles(m, l, path.toStdString());
}

TMatrix Stored(const QString& name, int cols, int rows, QPoint at)
{
    // Element (c, r) holds c*10 + r, so (1, 1) is 11 and (2, 1) is 21. damaged() relies on the 11
    // to spot matrix data that came from unread bytes.
    TMatrix m = TWorksheetFixture::Make(name, cols, rows);
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r)
            m.SetElement(c, r, c * 10 + r);
    // Left and Top are set on the stored data, which is the position written to a file.
    m.Data.Left = at.x();
    m.Data.Top = at.y();
    return m;
}

// Commands the data-driven tests choose from. Shown is not a menu item: it builds a worksheet
// window from a start-up path.
enum class TCommand { New, Load, Append, Save, Shown };

} // namespace

// Registered so that QTest::addColumn and QFETCH can carry a TCommand.
Q_DECLARE_METATYPE(TCommand)

class TestWorksheetFiles : public QObject {
    Q_OBJECT

    TWorksheetFixture f;
    std::unique_ptr<QTemporaryDir> dir_;     // the user's folder
    std::unique_ptr<QTemporaryDir> tmp_;     // stands in for the system's temporary folder
    // TMPDIR as it was before init, put back in cleanup.
    QByteArray savedTmpDir_;

    // A path inside the user's folder of the current test.
    QString At(const QString& name) const { return dir_->filePath(name); }

    TTilePanel* PanelOf(TForm1* sheet, const TMatrix* m) const { return sheet->TileOf(m); }

    void AddTile(const TMatrix& m) { f.sheet->AddMatrixTile(&m, QString(), false); }
    void AddLabel(const QString& text, QPoint at) { f.sheet->AddLabelRecord({text.toStdString(), at.x(), at.y()}); }

    // Everything a tile shows and holds, elements bit for bit, in list order.
    QStringList Tiles(TForm1* sheet) const
    {
        // One line per tile in MatrixList order, joining what the record stores with where its
        // panel actually sits.
        QStringList tiles;
        for (const auto& entry : sheet->MatrixList) {
            const TSimpMatrix& d = entry.Object->Data;
            const TTilePanel* panel = PanelOf(sheet, entry.Object);
            QStringList bits;
            // Column by column: all rows of column 0 come first, matching the order the elements
            // are laid out.
            for (int c = 0; c < d.ColCount; ++c)
                for (int r = 0; r < d.RowCount; ++r)
                    bits << QString::number(std::bit_cast<quint64>(d.Items[c][r]), 16);
            tiles << QStringLiteral("%1 [%2] {%3} %4x%5 (%6) at %7,%8 shown %9,%10")
                         .arg(entry.String, QString::fromStdString(d.Name), QString::fromStdString(d.Comment))
                         .arg(d.ColCount)
                         .arg(d.RowCount)
                         .arg(bits.join(u' '))
                         .arg(d.Left)
                         .arg(d.Top)
                         .arg(panel ? panel->x() : -1)
                         .arg(panel ? panel->y() : -1);
        }
        return tiles;
    }
    QStringList Labels(TForm1* sheet) const
    {
        QStringList labels;
        for (const auto& entry : sheet->LabelList) {
            // The text comes from the widget itself; "?" marks a list object that is not a
            // TPressLabel.
            const auto* panel = qobject_cast<const TPressLabel*>(entry.Object);
            labels << QStringLiteral("%1 [%2] at %3,%4")
                          .arg(entry.String, panel ? panel->text() : QStringLiteral("?"))
                          .arg(entry.Object->x())
                          .arg(entry.Object->y());
        }
        return labels;
    }
    // Tile names and label texts only, for the state table.
    QStringList Content(TForm1* sheet) const
    {
        // Tiles first, then labels, each in list order. The prefixes keep a tile "A" apart from a
        // label "A".
        QStringList content;
        for (const auto& entry : sheet->MatrixList)
            content << QStringLiteral("tile:") + entry.String;
        for (const auto& entry : sheet->LabelList)
            content << QStringLiteral("label:") + entry.String;
        return content;
    }
    QString Caption(TForm1* sheet) const { return ShownTitle(sheet->SubWindow()); }

    // Looks up a menu item by its object name and triggers it synchronously. The switch in
    // stateTable shows which name runs which command.
    void Trigger(const char* item) { f.sheet->MenuItem(QString::fromLatin1(item))->trigger(); }

    // A worksheet the user has worked on: one tile, one label, a name of its own.
    void MakeOldContent()
    {
        // A stored name and Modified = true make "Новый" and "Загрузить..." ask before discarding.
        // ShowFileName puts only the short name into the caption.
        AddTile(Stored(QStringLiteral("Old"), 1, 1, {30, 30}));
        AddLabel(QStringLiteral("old label"), {30, 200});
        f.sheet->Doc().File.SetName(At(QStringLiteral("old.hws")));
        f.sheet->ShowFileName(FileNamePart(f.sheet->FileName));
        f.sheet->Modified = true;
    }
    QStringList OldContent() const { return {"tile:Old", "label:old label"}; }

    void MakeFileWithF(const QString& path)
    {
        MakeWorksheetFile(path, {Stored(QStringLiteral("F"), 2, 1, {60, 90})}, {{"file label", 5, 250}});
    }

    // Exactly one error box, in the application's box; its text.
    QString OneErrorBox() const
    {
        // On a wrong count or a wrong kind of box this returns a description instead of the text,
        // so the caller's contains/startsWith checks fail with readable output.
        if (f.platform.Messages().size() != 1)
            return QStringLiteral("%1 boxes").arg(f.platform.Messages().size());
        const TShownMessage& box = f.platform.Messages().front();
        if (box.Caption != QStringLiteral("Матрицы") || box.Icon != TMsgIcon::Error)
            return QStringLiteral("not the application's error box: ") + box.Caption;
        return box.Text;
    }
    QList<TPromptKind> PromptKinds() const
    {
        // Kinds of the recorded prompts in the order shown, used to check which dialogs appeared.
        QList<TPromptKind> kinds;
        for (const TShownPrompt& prompt : f.platform.Prompts())
            kinds << prompt.Kind;
        return kinds;
    }

private slots:
    void init()
    {
        // init runs before every test function and every data row, so each row gets fresh folders.
        dir_ = std::make_unique<QTemporaryDir>();
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid() && tmp_->isValid());
        // The program's private folders go here, where the tests can watch them.
        savedTmpDir_ = qgetenv("TMPDIR");
        // Set only after dir_ and tmp_ exist, so these two lie in the real temporary folder and
        // only what the program makes later lands in tmp_.
        qputenv("TMPDIR", tmp_->path().toLocal8Bit());
        QVERIFY(f.Open());
    }
    void cleanup()
    {
        // Any recorded problem text fails the test and is printed as the message.
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
        // No private folder is left behind, whatever happened.
        QCOMPARE(QDir(tmp_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        qputenv("TMPDIR", savedTmpDir_);
        // atomicSave and loadFromReadOnlyFolder leave the folder without write rights. The owner's
        // rights must be back before the folder and its contents can be removed.
        QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dir_.reset();
        tmp_.reset();
    }

    void roundTrip()
    {
        // A NaN with payload bits set. Tiles compares bit patterns, so save and load must carry
        // the payload through unchanged.
        const double nan = std::bit_cast<double>(quint64(0x7ff8000000000123));
        // Fills the 2 x 3 matrix with edge doubles: a value with no exact binary form, negative
        // zero, the smallest denormal, infinity, the NaN and a huge negative number.
        TMatrix a = TWorksheetFixture::Make(QStringLiteral("A"), 2, 3,
                                            {0.1, -0.0, 5e-324, std::numeric_limits<double>::infinity(), nan, -1e300});
        // A comment containing "|" must come back whole.
        a.Data.Comment = "first|second";
        a.Data.Left = 10;
        a.Data.Top = 20;
        // Cyrillic names and comments are expected back intact; only 漢 below is lost.
        TMatrix b = Stored(QStringLiteral("Матрица Б"), 1, 1, {150, 20});
        b.Data.Comment = "Комментарий «ёЁ» №1";
        TMatrix outside = Stored(QStringLiteral("X漢"), 1, 2, {0, 12});
        TMatrix moved = Stored(QStringLiteral("Сдвиг"), 3, 1, {250, 40});
        AddTile(a);
        AddTile(b);
        AddTile(outside);
        AddTile(moved);
        // A tile dragged to the very corner: (0, 0) is its place, not "no place".
        f.sheet->Document().Change<TTileRecord>(3, TPart::Place, [](TTileRecord& t) {
            t.Pos = QPoint(0, 0);
            t.Matrix.Data.Left = 0;
            t.Matrix.Data.Top = 0;
        });
        AddLabel(QStringLiteral("метка один"), {5, 300});
        AddLabel(QStringLiteral("дубль"), {5, 330});
        AddLabel(QStringLiteral("дубль"), {200, 330});
        // An empty label at 0, 0 must survive as well.
        AddLabel(QString(), {0, 0});
        // 300 characters, beyond what a label record keeps; see the 255 expected below.
        AddLabel(QString(300, u'ж'), {7, 360});
        // Captured before saving. After loading, the same lists are expected, with only the lossy
        // parts edited.
        QStringList tiles = Tiles(f.sheet);
        QStringList labels = Labels(f.sheet);

        // Typed without an extension; the file appears as sheet.hws.
        f.platform.QueueSaveFile(At(QStringLiteral("sheet")));
        // The save first asks whether to go on despite the character that cannot be kept. The last
        // prompt checked below is that question, and it names the tile.
        f.platform.QueueConfirm(TAnswer::Yes);   // save though "漢" becomes "?"
        Trigger("N37");
        QVERIFY(QFile::exists(At(QStringLiteral("sheet.hws"))));
        QCOMPARE(f.platform.Prompts().back().Kind, TPromptKind::Question);
        QVERIFY(f.platform.Prompts().back().Text.contains(QStringLiteral("«X漢»")));
        QVERIFY(!f.sheet->Modified);

        // The cursor is put away from the corner, so a 0, 0 tile moved to the mouse on loading
        // would show up as a mismatch in Tiles.
        const QPoint mouse(321, 123);
        f.platform.SetCursorPos(f.ScreenAt(mouse));
        f.platform.QueueOpenFile(At(QStringLiteral("sheet.hws")));
        // Load (N38) replaces the content, so the expected lists are exactly the saved ones, not
        // doubled.
        Trigger("N38");
        QVERIFY(f.platform.Messages().empty());

        // What the file cannot keep: a character outside the code page, more
        // than 255 characters. The tile at the corner stays there.
        tiles[2].replace(QStringLiteral("X漢"), QStringLiteral("X?"));
        // The label text is cut to its first 255 characters.
        labels[4].replace(QString(300, u'ж'), QString(255, u'ж'));
        QCOMPARE(Tiles(f.sheet), tiles);
        QCOMPARE(Labels(f.sheet), labels);
        QCOMPARE(f.sheet->FileName, At(QStringLiteral("sheet.hws")));
        // The caption carries the short name only, without the folder.
        QCOMPARE(Caption(f.sheet), QStringLiteral("Файл - \"sheet.hws\""));
        QVERIFY(!f.sheet->Modified);
    }

    void startUpWindowRestoresEverything()
    {
        AddTile(Stored(QStringLiteral("A"), 2, 2, {40, 50}));
        AddLabel(QStringLiteral("итог"), {60, 200});
        f.platform.QueueSaveFile(At(QStringLiteral("w.hws")));
        Trigger("N37");
        // A second window built straight from the saved path, the start-up route, must show
        // exactly what the first window shows.
        TForm1* second = TForm1::CreateWorksheet(f.area.get(), At(QStringLiteral("w.hws")), f.platform, {});
        QCOMPARE(Tiles(second), Tiles(f.sheet));
        QCOMPARE(Labels(second), Labels(f.sheet));
        QVERIFY(!second->Modified);
        QCOMPARE(Caption(second), QStringLiteral("Файл - \"w.hws\""));
    }

    // A start-up file that fails part-way: the box is shown, and the window
    // stays open with what was read, modified so that closing asks.
    void startUpWithDamagedFile()
    {
        const QString path = At(QStringLiteral("cut.hws"));
        MakeWorksheetFile(path, {Stored(QStringLiteral("T1"), 1, 1, {10, 10}), Stored(QStringLiteral("T2"), 2, 2, {80, 10})},
                          {{"L", 10, 200}});
        QByteArray bytes = ReadBytes(path);
        // 548 = 8 + 4 + 536 is where T2's first size field lies. A size of 1000 cannot fit in the
        // bytes that are left.
        PutI32(bytes, 548, 1000);   // the sizes of T2
        QVERIFY(WriteBytes(path, bytes));

        TForm1* sheet = TForm1::CreateWorksheet(f.area.get(), path, f.platform, {});
        // The box names the full path passed in.
        QVERIFY(OneErrorBox().startsWith(QStringLiteral("Файл \"%1\" (раздел матриц) повреждён: ").arg(path)));
        QVERIFY(sheet->SubWindow()->isVisible());
        // T1 comes before the damaged record and stays; T2 is dropped.
        QCOMPARE(Content(sheet), (QStringList{"tile:T1", "label:L"}));
        // What was read is all there is: the caption marks it modified.
        QCOMPARE(Caption(sheet), QStringLiteral("Файл - \"cut.hws\"*"));
        QVERIFY(sheet->Modified);
    }

    // The example of the matrix section: one 1 x 1 matrix A holding 1 with
    // the comment Матрица "A" at (10, 20), and no label.
    void savedBytes()
    {
        // A single 1 x 1 tile holding 1.0 at (10, 20), and no labels.
        TMatrix a = TWorksheetFixture::Make(QStringLiteral("A"), 1, 1, {1.0});
        a.Data.Left = 10;
        a.Data.Top = 20;
        AddTile(a);
        f.platform.QueueSaveFile(At(QStringLiteral("one.hws")));
        Trigger("N37");

        // Count, columns and rows as 32-bit values, then 1.0 as a little-endian double. Next comes
        // a 256-byte name field (length byte, text, zero padding: 2 + 254) and a 256-byte comment
        // field (12 + 244).
        QByteArray section = QByteArray::fromHex("01000000" "01000000" "01000000" "000000000000F03F" "0141");
        section += QByteArray(254, '\0');
        section += QByteArray::fromHex("0BCCE0F2F0E8F6E020224122");
        section += QByteArray(244, '\0');
        // Left 10 and Top 20 as 32-bit little-endian values.
        section += QByteArray::fromHex("0A000000" "14000000");
        // 4 + 4 + 4 + 8 + 256 + 256 + 4 + 4 = 540.
        QCOMPARE(section.size(), 540);
        // 0x021C = 540 comes first as a 64-bit little-endian length. The eight trailing zero bytes
        // are the second length: an empty label section.
        QByteArray expected = QByteArray::fromHex("1C02000000000000") + section + QByteArray(8, '\0');
        // Compared as hex so that a mismatch prints readable bytes.
        QCOMPARE(ReadBytes(At(QStringLiteral("one.hws"))).toHex(), expected.toHex());
    }

    void positions_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("loaded");
        // Must match the cursor point set in positions().
        const QPoint mouse(77, 66);
        QTest::newRow("a stored position") << QPoint(10, 20) << QPoint(10, 20);
        // Only a tile with both coordinates zero counts as unplaced when appended; a zero in one
        // coordinate is kept.
        QTest::newRow("(0, 0) goes to the mouse") << QPoint(0, 0) << mouse;
        QTest::newRow("(0, 12) is used unchanged") << QPoint(0, 12) << QPoint(0, 12);
        QTest::newRow("(7, 0) is used unchanged") << QPoint(7, 0) << QPoint(7, 0);
        // Negative coordinates are kept as they are.
        QTest::newRow("negative") << QPoint(-30, 15) << QPoint(-30, 15);
    }
    void positions()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, loaded);
        MakeWorksheetFile(At(QStringLiteral("p.hws")), {Stored(QStringLiteral("P"), 1, 1, stored)},
                          {{"label", stored.x(), stored.y()}});
        f.platform.SetCursorPos(f.ScreenAt(QPoint(77, 66)));
        f.platform.QueueOpenFile(At(QStringLiteral("p.hws")));
        // N41 appends: the file's content is added to the empty worksheet.
        Trigger("N41");
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        const TMatrix* m = f.sheet->MatrixList[0].Object;
        QCOMPARE(PanelOf(f.sheet, m)->pos(), loaded);
        // The stored Left/Top follow the panel, so a later save writes where the tile is shown.
        QCOMPARE(QPoint(f.Stored(m).Left, f.Stored(m).Top), loaded);
        // A label keeps its stored position, (0, 0) too.
        QCOMPARE(f.sheet->LabelList[0].Object->pos(), stored);
    }

    // A load asks nothing: a tile stored without a name comes without one.
    void emptyNameStaysEmpty()
    {
        MakeWorksheetFile(At(QStringLiteral("e.hws")), {Stored(QString(), 1, 1, {5, 5})}, {});
        f.platform.QueueOpenFile(At(QStringLiteral("e.hws")));
        Trigger("N41");
        QCOMPARE(Content(f.sheet), QStringList{"tile:"});
        // A naming question would have added a second prompt.
        QVERIFY(f.platform.Prompts().size() == 1);   // the file dialog alone
    }

    void stateTable_data()
    {
        QTest::addColumn<TCommand>("command");
        QTest::addColumn<bool>("modifiedBefore");
        QTest::addColumn<QString>("chosen");   // empty: the dialog is cancelled
        QTest::addColumn<QStringList>("content");
        QTest::addColumn<QString>("fileName");  // "{dir}" stands for the folder
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("modified");

        // These lists match what MakeOldContent and MakeFileWithF produce.
        const QStringList old{"tile:Old", "label:old label"};
        const QStringList file{"tile:F", "label:file label"};
        const QString oldName = QStringLiteral("{dir}/old.hws");
        const QString oldCaption = QStringLiteral("Файл - \"old.hws\"");

        // With the queued No, New discards the modified content. The name resets to "Новый" and
        // the worksheet is unmodified.
        QTest::newRow("Новый") << TCommand::New << true << "" << QStringList{} << "Новый" << "Файл - \"Новый\""
                               << false;
        QTest::newRow("Загрузить, file chosen")
            << TCommand::Load << true << "file.hws" << file << "{dir}/file.hws" << "Файл - \"file.hws\"" << false;
        // No, then the open dialog is cancelled: nothing is cleared and the worksheet stays
        // modified.
        QTest::newRow("Загрузить, dialog cancelled")
            << TCommand::Load << true << "" << old << oldName << oldCaption << true;
        // The worksheet keeps its own name: it is not the appended file.
        QTest::newRow("Подгрузить, file chosen")
            << TCommand::Append << false << "file.hws"
            << QStringList{"tile:Old", "tile:F", "label:old label", "label:file label"} << oldName << oldCaption
            << true;
        QTest::newRow("Подгрузить, dialog cancelled")
            << TCommand::Append << false << "" << old << oldName << oldCaption << true;
        // "saved" is written as saved.hws, and that becomes the worksheet's name.
        QTest::newRow("Сохранить, file chosen")
            << TCommand::Save << true << "saved" << old << "{dir}/saved.hws" << "Файл - \"saved.hws\"" << false;
        QTest::newRow("Сохранить, dialog cancelled")
            << TCommand::Save << true << "" << old << oldName << oldCaption << true;
        QTest::newRow("shown with an existing start-up file")
            << TCommand::Shown << false << "file.hws" << file << "{dir}/file.hws" << "Файл - \"file.hws\"" << false;
        QTest::newRow("shown with a start-up file of another extension")
            << TCommand::Shown << false << "file.txt" << file << "{dir}/file.txt" << "Файл - \"file.txt\"" << false;
        // A missing start-up file gives an empty worksheet under that name and no error box.
        QTest::newRow("shown with no such file")
            << TCommand::Shown << false << "none.hws" << QStringList{} << "{dir}/none.hws" << "Файл - \"none.hws\""
            << false;
        QTest::newRow("shown with no start-up path")
            << TCommand::Shown << false << "" << QStringList{} << "Новый" << "Файл - \"Новый\"" << false;
    }
    void stateTable()
    {
        QFETCH(TCommand, command);
        QFETCH(bool, modifiedBefore);
        QFETCH(QString, chosen);
        QFETCH(QStringList, content);
        QFETCH(QString, fileName);
        QFETCH(QString, caption);
        QFETCH(bool, modified);

        // Both files exist in every row; only the chosen name decides which one is used.
        MakeFileWithF(At(QStringLiteral("file.hws")));
        QVERIFY(WriteBytes(At(QStringLiteral("file.txt")), "not a worksheet"));
        MakeOldContent();
        // Overrides the Modified set by MakeOldContent, for rows that start unmodified.
        f.sheet->Modified = modifiedBefore;
        // An empty choice becomes nullopt, which stands for a cancelled dialog.
        const std::optional<QString> answer = chosen.isEmpty() ? std::nullopt : std::optional(At(chosen));
        // The worksheet is modified: "Новый" and "Загрузить..." ask first.
        if (modifiedBefore && (command == TCommand::New || command == TCommand::Load))
            f.platform.QueueConfirm(TAnswer::No);

        // Menu commands act on the existing window, while Shown makes another one; the checks
        // below follow `sheet`.
        TForm1* sheet = f.sheet;
        switch (command) {
        case TCommand::New:
            Trigger("N42");
            break;
        case TCommand::Load:
            f.platform.QueueOpenFile(answer);
            Trigger("N38");
            break;
        case TCommand::Append:
            f.platform.QueueOpenFile(answer);
            Trigger("N41");
            break;
        case TCommand::Save:
            f.platform.QueueSaveFile(answer);
            Trigger("N37");
            break;
        case TCommand::Shown:
            sheet = TForm1::CreateWorksheet(f.area.get(), answer.value_or(QString()), f.platform, {});
            break;
        }

        // No row of the table shows an error box.
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(Content(sheet), content);
        // The placeholder is replaced by this test's folder.
        QCOMPARE(sheet->FileName, QString(fileName).replace(QStringLiteral("{dir}"), dir_->path()));
        // A modified worksheet's caption carries the mark.
        QCOMPARE(Caption(sheet), caption + (modified ? QStringLiteral("*") : QString()));
        QCOMPARE(bool(sheet->Modified), modified);
        if (command == TCommand::Save && answer)
            QVERIFY(QFile::exists(At(QStringLiteral("saved.hws"))));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("tile");
        QTest::addColumn<bool>("label");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");         // -1: no question
        QTest::addColumn<QString>("saveTo");     // for Yes; empty: the dialog is cancelled
        QTest::addColumn<bool>("closes");

        QTest::newRow("not modified") << true << false << false << -1 << "" << true;
        // Modified but holding nothing: nothing would be lost, so closing asks nothing.
        QTest::newRow("modified, but empty") << false << false << true << -1 << "" << true;
        QTest::newRow("Yes saves and closes") << true << false << true << int(TAnswer::Yes) << "kept" << true;
        // Yes with the save dialog cancelled counts as Cancel, and the window stays open.
        QTest::newRow("Yes, save dialog cancelled: stays open")
            << true << false << true << int(TAnswer::Yes) << "" << false;
        QTest::newRow("No closes unsaved") << true << false << true << int(TAnswer::No) << "" << true;
        QTest::newRow("Cancel stays open") << true << false << true << int(TAnswer::Cancel) << "" << false;
        // One label is enough content for the question to be asked.
        QTest::newRow("a single label asks too") << false << true << true << int(TAnswer::Cancel) << "" << false;
    }
    void closeQuestion()
    {
        QFETCH(bool, tile);
        QFETCH(bool, label);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(QString, saveTo);
        QFETCH(bool, closes);

        if (tile)
            AddTile(Stored(QStringLiteral("A"), 1, 1, {10, 10}));
        if (label)
            AddLabel(QStringLiteral("L"), {10, 100});
        f.sheet->Modified = modified;
        // Only rows that expect a question queue an answer.
        if (answer >= 0)
            f.platform.QueueConfirm(TAnswer(answer));
        // The worksheet has no file of its own, so Yes leads to a save dialog.
        if (answer == int(TAnswer::Yes))
            f.platform.QueueSaveFile(saveTo.isEmpty() ? std::nullopt : std::optional(At(saveTo)));

        // A QPointer nulls itself when the window is deleted.
        QPointer<TForm1> sheet = f.sheet;
        // close() returns false when the close was refused.
        QCOMPARE(sheet->SubWindow()->close(), closes);
        // Runs the pending deferred deletions, so a closed window is really destroyed before the
        // QPointer check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(!sheet, closes);
        QCOMPARE(PromptKinds().count(TPromptKind::Confirm), answer >= 0 ? 1 : 0);
        if (answer >= 0)
            QCOMPARE(f.platform.Prompts().front().Text, QStringLiteral("Сохранить рабочий лист \"Новый\"?"));
        // kept.hws exists only in the row that answers Yes and names a file.
        QCOMPARE(QFile::exists(At(QStringLiteral("kept.hws"))), !saveTo.isEmpty());
        if (sheet)
            QVERIFY(sheet->Modified);
    }

    void prompt()
    {
        AddTile(Stored(QStringLiteral("A"), 1, 1, {10, 10}));
        // The question names only "мой лист.hws", the part after the last backslash.
        f.sheet->Doc().File.SetName(QStringLiteral("C:\\data\\мой лист.hws"));
        f.platform.QueueConfirm(TAnswer::Cancel);
        // Cancel: New stops and the tile stays.
        Trigger("N42");
        QCOMPARE(f.platform.Prompts().size(), 1u);
        const TShownPrompt& shown = f.platform.Prompts().front();
        QCOMPARE(shown.Kind, TPromptKind::Confirm);
        QCOMPARE(shown.Text, QStringLiteral("Сохранить рабочий лист \"мой лист.hws\"?"));
        QCOMPARE(shown.Caption, kConfirmCaption);
        // Not modified: nothing is asked.
        f.sheet->Modified = false;
        // Not modified: New clears without a second prompt, so the count stays at one and the tile
        // list is empty.
        Trigger("N42");
        QCOMPARE(f.platform.Prompts().size(), 1u);
        QCOMPARE(f.sheet->MatrixList.Count(), 0);
    }

    void saveDialog()
    {
        // Both dialogs are cancelled; only the prompts they showed are checked.
        f.platform.QueueSaveFile(std::nullopt);
        Trigger("N37");
        f.platform.QueueOpenFile(std::nullopt);
        Trigger("N41");
        QCOMPARE(PromptKinds(), (QList<TPromptKind>{TPromptKind::SaveFile, TPromptKind::OpenFile}));
        for (const TShownPrompt& shown : f.platform.Prompts())
            QCOMPARE(shown.Text, QStringLiteral("Рабочий лист|*.hws"));
        QCOMPARE(f.platform.Prompts().front().Initial, QStringLiteral(".hws"));
    }

    void saveChangesTheExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "sheet" << "sheet.hws";
        QTest::newRow("another extension") << "sheet.txt" << "sheet.hws";
        // Only the part after the last dot is replaced: a.b.c becomes a.b.hws.
        QTest::newRow("the last dot counts") << "a.b.c" << "a.b.hws";
    }
    void saveChangesTheExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        AddTile(Stored(QStringLiteral("A"), 1, 1, {10, 10}));
        f.platform.QueueSaveFile(At(typed));
        Trigger("N37");
        // A single entry: no intermediate file is left beside the worksheet.
        QCOMPARE(Listing(dir_->path()).size(), 1);
        QVERIFY(QFile::exists(At(written)));
        QCOMPARE(f.sheet->FileName, At(written));
    }

    // A save that fails at any step leaves the old file, FileName, caption and Modified as they were.
    void atomicSave_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("failure");
        QTest::newRow("the target is a folder") << "sheet.hws" << "folder";
        // 251 + 4 = 255 characters, so a file beside the target whose name needs more characters
        // than this cannot be made.
        QTest::newRow("no file can be made beside the target") << QString(251, u'n') + ".hws" << "long name";
        QTest::newRow("read-only folder") << "sheet.hws" << "read-only";
    }
    void atomicSave()
    {
        QFETCH(QString, target);
        QFETCH(QString, failure);
        const QString path = At(target);
        if (failure == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(WriteBytes(path, "the old worksheet"));
        if (failure == QLatin1String("read-only")) {
            // The owner may still list the folder but not create files in it.
            QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner));
            if (WriteBytes(At(QStringLiteral("probe")), "x"))
                QSKIP("this user writes into read-only folders (the superuser does)");
        }
        AddTile(Stored(QStringLiteral("A"), 2, 2, {10, 10}));
        // The name is set without any file on disk, to see it unchanged after the failure.
        f.sheet->Doc().File.SetName(QStringLiteral("before.hws"));
        f.sheet->ShowFileName(f.sheet->FileName);
        // After the failure the folder must look exactly like this: old bytes intact and nothing
        // left over.
        const QStringList before = Listing(dir_->path());

        f.platform.QueueSaveFile(path);
        Trigger("N37");

        const QString shown = OneErrorBox();
        // The text is printed as the failure message if it does not match.
        QVERIFY2(shown.contains(QStringLiteral("Cannot create file \"")), qPrintable(shown));
        QCOMPARE(Listing(dir_->path()), before);
        QCOMPARE(f.sheet->FileName, QStringLiteral("before.hws"));
        // The caption keeps the unsaved mark.
        QCOMPARE(Caption(f.sheet), QStringLiteral("Файл - \"before.hws\"*"));
        QVERIFY(f.sheet->Modified);
    }

    // A save needs room only where its file goes: with no usable temporary
    // folder it saves all the same, and loads again.
    void saveNeedsNoTemporaryFolder()
    {
        // A regular file takes the place of the temporary folder, so anything the program tries to
        // make under TMPDIR cannot be created.
        QVERIFY(WriteBytes(tmp_->filePath(QStringLiteral("not a folder")), "x"));
        qputenv("TMPDIR", tmp_->filePath(QStringLiteral("not a folder")).toLocal8Bit());
        AddTile(Stored(QStringLiteral("A"), 2, 2, {10, 10}));
        f.platform.QueueSaveFile(At(QStringLiteral("sheet.hws")));
        Trigger("N37");
        f.platform.QueueOpenFile(At(QStringLiteral("sheet.hws")));
        // Appending what was just saved doubles the tile, which shows that the saved file reads
        // back.
        Trigger("N41");
        // TMPDIR is put back and the file removed before the checks, so a failing check does not
        // also make cleanup's empty-tmp_ comparison fail.
        qputenv("TMPDIR", tmp_->path().toLocal8Bit());
        QFile::remove(tmp_->filePath(QStringLiteral("not a folder")));
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(Content(f.sheet), (QStringList{"tile:A", "tile:A"}));
        // Only sheet.hws is left in the user's folder.
        QCOMPARE(Listing(dir_->path()).size(), 1);
    }

    // A user's own files with the names of the intermediate files survive
    // saving and loading, and nothing else appears beside the worksheet file.
    void privateIntermediates()
    {
        // Files whose names an intermediate file beside sheet.hws could take. Each holds its own
        // name, so any overwrite shows.
        const QStringList own{"sheet.tmpm", "sheet.tmpl", "sheet.tmp1", "sheet.tmp2", "section.tmpm", "section.tmp1"};
        for (const QString& name : own)
            QVERIFY(WriteBytes(At(name), "mine: " + name.toUtf8()));
        AddTile(Stored(QStringLiteral("A"), 2, 2, {10, 10}));
        AddLabel(QStringLiteral("L"), {10, 100});
        f.platform.QueueSaveFile(At(QStringLiteral("sheet.hws")));
        Trigger("N37");
        const QStringList afterSave = Listing(dir_->path());
        // The six files of the user plus sheet.hws.
        QCOMPARE(afterSave.size(), own.size() + 1);

        f.platform.QueueOpenFile(At(QStringLiteral("sheet.hws")));
        // Load brings back A and L; the append then adds them again, so each appears twice.
        Trigger("N38");
        f.platform.QueueOpenFile(At(QStringLiteral("sheet.hws")));
        Trigger("N41");
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(Content(f.sheet), (QStringList{"tile:A", "tile:A", "label:L", "label:L"}));
        // Loading writes nothing into the user's folder.
        QCOMPARE(Listing(dir_->path()), afterSave);
        for (const QString& name : own)
            QCOMPARE(ReadBytes(At(name)), "mine: " + name.toUtf8());
    }

    void loadFromReadOnlyFolder()
    {
        MakeFileWithF(At(QStringLiteral("ro.hws")));
        const QStringList before = Listing(dir_->path());
        // The folder loses write rights: loading must not need to create anything beside the file.
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner));
        f.platform.QueueOpenFile(At(QStringLiteral("ro.hws")));
        Trigger("N38");
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(Content(f.sheet), (QStringList{"tile:F", "label:file label"}));
        QCOMPARE(Listing(dir_->path()), before);
    }

    // Yes, then a save left undone (dialog cancelled, or failing): the
    // command stops as if Cancel had been answered.
    void unfinishedSave_data()
    {
        QTest::addColumn<TCommand>("command");
        QTest::addColumn<bool>("fails");
        QTest::newRow("Новый, dialog cancelled") << TCommand::New << false;
        QTest::newRow("Новый, save fails") << TCommand::New << true;
        QTest::newRow("Загрузить, dialog cancelled") << TCommand::Load << false;
        QTest::newRow("Загрузить, save fails") << TCommand::Load << true;
    }
    void unfinishedSave()
    {
        QFETCH(TCommand, command);
        QFETCH(bool, fails);
        MakeOldContent();
        // A directory at the save target makes the save fail.
        QVERIFY(QDir().mkdir(At(QStringLiteral("folder.hws"))));
        f.platform.QueueConfirm(TAnswer::Yes);
        // nullopt stands for a cancelled save dialog.
        f.platform.QueueSaveFile(fails ? std::optional(At(QStringLiteral("folder.hws"))) : std::nullopt);
        Trigger(command == TCommand::New ? "N42" : "N38");

        QCOMPARE(Content(f.sheet), OldContent());
        QCOMPARE(f.sheet->FileName, At(QStringLiteral("old.hws")));
        QVERIFY(f.sheet->Modified);
        // After the undone save no open dialog follows.
        QCOMPARE(PromptKinds(), (QList<TPromptKind>{TPromptKind::Confirm, TPromptKind::SaveFile}));
        // An error box appears only when a save was tried and failed.
        QCOMPARE(f.platform.Messages().size(), fails ? 1u : 0u);
    }

    void closingWithFailingSaveStaysOpen()
    {
        AddTile(Stored(QStringLiteral("A"), 1, 1, {10, 10}));
        QVERIFY(QDir().mkdir(At(QStringLiteral("folder.hws"))));
        f.platform.QueueConfirm(TAnswer::Yes);
        f.platform.QueueSaveFile(At(QStringLiteral("folder.hws")));
        // The save failed, so the close is refused.
        QVERIFY(!f.sheet->SubWindow()->close());
        QVERIFY(OneErrorBox().contains(QStringLiteral("Cannot create file")));
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        QVERIFY(f.sheet->Modified);
    }

    // Да to the question before closing a worksheet that has a file saves to
    // that file, as «Сохранить» does: no dialog.
    void closingSavesToItsOwnFile()
    {
        AddTile(Stored(QStringLiteral("A"), 1, 1, {10, 10}));
        // The first save gives the worksheet its own file, own.hws.
        f.platform.QueueSaveFile(At(QStringLiteral("own.hws")));
        Trigger("N37");
        // Adding B after the save marks the worksheet modified again.
        AddTile(Stored(QStringLiteral("B"), 1, 1, {100, 10}));
        // Clears the record, so only the prompts of the close are counted.
        f.platform.ClearLog();
        f.platform.QueueConfirm(TAnswer::Yes);
        QVERIFY(f.sheet->SubWindow()->close());
        // Only the question: no save dialog appears.
        QCOMPARE(f.platform.Prompts().size(), size_t(1));
        QCOMPARE(f.platform.Prompts()[0].Kind, TPromptKind::Confirm);
        // The file, decoded by the file layer, now holds both tiles.
        QCOMPARE(DecodeWorksheetFile(At(QStringLiteral("own.hws")).toStdString()).Matrices.size(), size_t(2));
        // The window was closed and destroyed; the pointer is cleared before cleanup runs.
        f.sheet = nullptr;
    }

    // A read-only file is replaced only when the user says so (Нет, the
    // default, keeps it); replaced, it keeps its mode.
    void readOnlyFileAsks_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("Нет keeps it") << false;
        QTest::newRow("Да replaces it") << true;
    }
    void readOnlyFileAsks()
    {
        QFETCH(bool, replace);
        const QString path = At(QStringLiteral("ro.hws"));
        QVERIFY(WriteBytes(path, "the old worksheet"));
        // Readable by owner, group and others, writable by none.
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path, readOnly));
        AddTile(Stored(QStringLiteral("A"), 1, 1, {10, 10}));
        f.platform.QueueSaveFile(path);
        // This answers the replace question, which comes after the save dialog.
        f.platform.QueueConfirm(replace ? TAnswer::Yes : TAnswer::No);
        Trigger("N37");
        const TShownPrompt& asked = f.platform.Prompts().back();
        QCOMPARE(asked.Kind, TPromptKind::Question);
        QCOMPARE(asked.Text, QStringLiteral("Файл \"ro.hws\" только для чтения. Всё равно заменить его?"));
        // The old bytes are replaced only on Да.
        QCOMPARE(ReadBytes(path) == QByteArray("the old worksheet"), !replace);
        QCOMPARE(bool(f.sheet->Modified), !replace);
        // The mode is compared after masking, so the read-only bits set above must be back after a
        // replacement.
        QCOMPARE(QFile::permissions(path) & 0x7077, readOnly);
    }

    // "Загрузить..." asks to save first and clears nothing until a file is chosen.
    void loadAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("chosen");   // empty: the open dialog is cancelled
        QTest::addColumn<QStringList>("content");
        QTest::addColumn<bool>("opened");      // the open dialog was shown
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("modified");

        const QStringList old{"tile:Old", "label:old label"};
        const QStringList file{"tile:F", "label:file label"};
        // Cancel: no open dialog, nothing cleared, still modified.
        QTest::newRow("Cancel") << int(TAnswer::Cancel) << "" << old << false << false << true;
        QTest::newRow("No, dialog cancelled") << int(TAnswer::No) << "" << old << true << false << true;
        QTest::newRow("No, file chosen") << int(TAnswer::No) << "file.hws" << file << true << false << false;
        // Yes saves to first.hws before the open dialog is shown.
        QTest::newRow("Yes, saved, file chosen") << int(TAnswer::Yes) << "file.hws" << file << true << true << false;
        // Saved, then the load is cancelled: the old content stays, but it is no longer modified.
        QTest::newRow("Yes, saved, dialog cancelled") << int(TAnswer::Yes) << "" << old << true << true << false;
    }
    void loadAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(QString, chosen);
        QFETCH(QStringList, content);
        QFETCH(bool, opened);
        QFETCH(bool, saved);
        QFETCH(bool, modified);

        MakeFileWithF(At(QStringLiteral("file.hws")));
        MakeOldContent();
        f.platform.QueueConfirm(TAnswer(answer));
        if (answer == int(TAnswer::Yes))
            f.platform.QueueSaveFile(At(QStringLiteral("first")));
        if (opened)
            f.platform.QueueOpenFile(chosen.isEmpty() ? std::nullopt : std::optional(At(chosen)));
        Trigger("N38");

        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(Content(f.sheet), content);
        QCOMPARE(PromptKinds().contains(TPromptKind::OpenFile), opened);
        QCOMPARE(QFile::exists(At(QStringLiteral("first.hws"))), saved);
        QCOMPARE(f.sheet->Modified, modified);
    }

    void focusGoesToTheWorksheet_data()
    {
        QTest::addColumn<TCommand>("command");
        QTest::newRow("Новый") << TCommand::New;
        QTest::newRow("Загрузить") << TCommand::Load;
    }
    void focusGoesToTheWorksheet()
    {
        QFETCH(TCommand, command);
        MakeFileWithF(At(QStringLiteral("file.hws")));
        AddTile(Stored(QStringLiteral("A"), 1, 1, {10, 10}));
        f.sheet->Modified = false;
        // Focus is put in the grid of a tile that New or Load removes, so the test sees where
        // focus goes once its widget is gone.
        TMatrixGrid* grid = PanelOf(f.sheet, f.sheet->MatrixList[0].Object)->Grid();
        grid->setFocus();
        // Waits until the focus change has been processed, since focus arrives through events.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        if (command == TCommand::Load)
            f.platform.QueueOpenFile(At(QStringLiteral("file.hws")));
        Trigger(command == TCommand::New ? "N42" : "N38");
        QWidget* focused = QApplication::focusWidget();
        // Focus must land inside the worksheet window, not be lost.
        QVERIFY(focused && f.sheet->SubWindow()->isAncestorOf(focused));
        // The worksheet's shortcuts answer again.
        f.platform.QueueInput(QStringLiteral("B"));
        QTest::keyClick(focused, Qt::Key_M, Qt::ControlModifier);
        // After New the new tile is alone; after Load the file's F is there too, so the count is
        // 2.
        QCOMPARE(f.sheet->MatrixList.Count(), command == TCommand::New ? 1 : 2);
    }

    // Damaged worksheet files: one clear error box each, no crash, nothing
    // invented; tiles made from records read before the fault stay.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");       // the box's text begins so; {file} is the worksheet file
        QTest::addColumn<QStringList>("content");  // after "Подгрузить..." onto the tile "Old"

        // The good file: matrices T1 (1 x 1) and T2 (2 x 2), one label.
        // Matrix section at 8: count at 8, T1 at 12 (536 bytes), T2 at 548
        // (560 bytes); second length at 1108, label section at 1116.
        QByteArray good;
        {
            // A scratch folder only for building the good file, read into memory before it goes.
            QTemporaryDir scratch;
            const QString path = scratch.filePath(QStringLiteral("good.hws"));
            MakeWorksheetFile(path, {Stored(QStringLiteral("T1"), 1, 1, {10, 10}), Stored(QStringLiteral("T2"), 2, 2, {80, 10})},
                              {{"L", 10, 200}});
            good = ReadBytes(path);
        }
        // The size fixes the layout that the offsets below rely on.
        QCOMPARE(good.size(), 1380);
        // Labels are read before matrices: a fault among the matrices keeps them.
        const QStringList none{"tile:Old"};
        const QStringList labelOnly{"tile:Old", "label:L"};
        const QStringList first{"tile:Old", "tile:T1", "label:L"};
        const QString damaged = QStringLiteral("Файл \"{file}\" повреждён: ");
        const QString inMatrices = QStringLiteral("Файл \"{file}\" (раздел матриц) повреждён: ");
        // Returns a copy of the good bytes after applying the given change.
        auto with = [&good](auto change) {
            QByteArray bytes = good;
            change(bytes);
            return bytes;
        };

        QTest::newRow("intact") << good << QString() << QStringList{"tile:Old", "tile:T1", "tile:T2", "label:L"};
        // none: nothing is appended and the old tile is left alone.
        QTest::newRow("empty file") << QByteArray() << damaged << none;
        QTest::newRow("cut in the first length") << good.left(5) << damaged << none;
        // 608 lies inside T2, but the file is shorter than the first length says, so nothing is
        // taken, T1 included.
        QTest::newRow("cut in the matrix section") << good.left(8 + 600) << damaged << none;
        // 1111 leaves only three of the second length's eight bytes.
        QTest::newRow("cut in the second length") << good.left(1108 + 3) << damaged << none;
        QTest::newRow("cut in the label section") << good.left(1116 + 100) << damaged << none;
        QTest::newRow("negative first length") << with([](QByteArray& b) { PutI64(b, 0, -5); }) << damaged << none;
        QTest::newRow("negative second length") << with([](QByteArray& b) { PutI64(b, 1108, -1); }) << damaged
                                                << none;
        // 2^32 does not fit in 32 bits, and this row expects a different box text.
        QTest::newRow("first length of 2 to the 32nd")
            << with([](QByteArray& b) { PutI64(b, 0, qint64(1) << 32); }) << "Range check error" << none;
        // 5000 is more than the whole 1380-byte file.
        QTest::newRow("first length beyond the file")
            << with([](QByteArray& b) { PutI64(b, 0, 5000); }) << damaged << none;
        // The whole records before the count runs out of bytes stay.
        const QStringList both{"tile:Old", "tile:T1", "tile:T2", "label:L"};
        // A count of 3 at offset 8: two records are read in full, the third runs out of bytes, and
        // both read records stay.
        QTest::newRow("more matrices than the bytes hold")
            << with([](QByteArray& b) { PutI32(b, 8, 3); }) << inMatrices << both;
        QTest::newRow("a huge matrix count")
            << with([](QByteArray& b) { PutI32(b, 8, std::numeric_limits<qint32>::max()); }) << inMatrices << both;
        // 548 and 552 hold T2's column and row counts; 1000 x 1000 doubles far exceed the bytes,
        // so only T1 stays.
        QTest::newRow("sizes the bytes cannot hold")
            << with([](QByteArray& b) {
                   PutI32(b, 548, 1000);
                   PutI32(b, 552, 1000);
               })
            << inMatrices << first;
        // The largest 32-bit sizes: their product times 8 bytes exceeds 2^63, so it cannot even be
        // held in 64 bits.
        QTest::newRow("largest sizes")
            << with([](QByteArray& b) {
                   PutI32(b, 548, std::numeric_limits<qint32>::max());
                   PutI32(b, 552, std::numeric_limits<qint32>::max());
               })
            << inMatrices << first;
        // Still room for two records by the count, but T2 lacks its last 20 bytes.
        QTest::newRow("the section ends inside a record")
            << with([](QByteArray& b) {
                   // Removes the last 20 bytes of T2, just before 1108, and lowers the first
                   // length from 1100 to 1080. The outer lengths then agree with the file, and
                   // only the record is short.
                   b.remove(1108 - 20, 20);
                   PutI64(b, 0, GetI64(b, 0) - 20);
               })
            << inMatrices << first;
        // Fixed seeds give the same bytes every run, with lengths from 1 to 2999.
        for (quint32 seed : {1u, 2u, 3u}) {
            QRandomGenerator random(seed);
            QByteArray bytes(qsizetype(random.bounded(1, 3000)), '\0');
            for (char& byte : bytes)
                byte = char(random.bounded(256));
            // The text is empty because random bytes can fail anywhere; damaged() only checks that
            // exactly one box appears and that nothing is appended.
            QTest::addRow("random bytes, seed %u", seed) << bytes << QString() << none;
        }
        QTest::newRow("no worksheet file") << QByteArray("<none>") << "Cannot open file \"{file}\"" << none;
    }
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(QStringList, content);
        const QString path = At(QStringLiteral("bad.hws"));
        if (bytes != "<none>")
            QVERIFY(WriteBytes(path, bytes));
        // The Old tile at (300, 300) must stay in every row.
        AddTile(Stored(QStringLiteral("Old"), 1, 1, {300, 300}));
        f.platform.QueueOpenFile(path);
        Trigger("N41");

        const bool intact = qstrcmp(QTest::currentDataTag(), "intact") == 0;
        const bool random = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("random"));
        if (intact) {
            QVERIFY(f.platform.Messages().empty());
        } else {
            const QString text = OneErrorBox();
            // Random rows skip the text check, as their expected text is empty.
            if (!random)
                QVERIFY2(text.contains(QString(shown).replace(QStringLiteral("{file}"), path)), qPrintable(text));
            // The user is told about their file, never about a private one.
            QVERIFY2(!text.contains(tmp_->path()), qPrintable(text));
        }
        // Tiles appended before a fault stay; nothing beyond them appears.
        QCOMPARE(Content(f.sheet), content);
        // No byte that was not read becomes matrix data.
        for (const auto& entry : f.sheet->MatrixList)
            if (entry.String != QLatin1String("Old"))
                QCOMPARE(entry.Object->Data.Items[0][0], 11.0);
    }
};

// Creates the application object the widgets need and runs every private slot, with init and
// cleanup around each row.
QTEST_MAIN(TestWorksheetFiles)
#include "tst_worksheet_files.moc"
