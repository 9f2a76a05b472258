// Exact tiles in the worksheet: "Точные дроби", what the grid shows, the
// commands and their messages, typed fractions, the clipboard, the file's
// extension record and undo. Expected fractions come from Python's
// fractions module.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <cstring>

#include "ExtensionSection.h"
#include "FileOp.h"
#include "TileMenuFixture.h"
#include "WorksheetFile.h"

using Values = QList<double>;

namespace {
// [[4, 7, 2], [3, 6, 1], [2, 5, 3]], column after column: determinant 9.
const Values kHomework{4, 3, 2, 7, 6, 5, 2, 1, 3};

// Compares the doubles bit for bit rather than by value, so -0.0 and 0.0 count as different. Lists
// of different sizes are unequal before any bytes are read, and two empty lists are equal because
// memcmp over zero bytes returns 0.
bool SameBits(const Values& a, const Values& b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0;
}
} // namespace

class TestWorksheetFractions : public QObject {
    Q_OBJECT

    TTileMenuFixture f;
    // Holds the files the file tests write. Rows of one data-driven test reuse the same file name,
    // so each row overwrites the previous row's file.
    QTemporaryDir dir_;

    // The row count is values.size() / cols, and values run column after column. The matrix is
    // made exact before its tile is added and focused, so the next Trigger acts on an exact tile.
    TTilePanel* Exact(const QString& name, int cols, const Values& values)
    {
        TMatrix m = TWorksheetFixture::Make(name, cols, int(values.size()) / cols, values);
        m.MakeExact();
        return f.AddFocused(std::move(m));
    }
    // Relies on every command that makes a tile appending it at the end of MatrixList. In-place
    // commands leave one tile, so this is then the original tile.
    TTilePanel* Newest() const { return f.sheet->Tile(f.sheet->MatrixList.Count() - 1); }

private slots:
    // QtTest calls init and cleanup around every data row as well as every test function, so each
    // row starts on a freshly opened sheet.
    void init() { QVERIFY(f.Open()); }
    // Runs the fixture's leftover check while the sheet is still open, and only then closes it.
    void cleanup()
    {
        f.VerifyNothingLeft();
        QVERIFY(f.Close());
    }

    // The menu item turns a tile exact and back, no double changing, as one
    // step each; the item is checked on an exact tile.
    void toggle()
    {
        // Covers a decimal, a repeating fraction, an exact half, a negative whole number, a tiny
        // number and negative zero. All of them must keep their exact bits through both toggles.
        const Values values{0.1, 1.0 / 3, 0.5, -4, 2.5e-300, -0.0};
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 3, values));
        // Cleared so that the later check proves the toggle itself set the flag.
        f.sheet->Modified = false;
        QAction* item = f.sheet->MenuItem(QStringLiteral("ExactFractions"));
        // Emitting aboutToShow lets the menu refresh its check state as it would when really
        // shown. The same emit is needed again after the toggle before isChecked is read.
        emit f.sheet->PopupMenu1->aboutToShow();
        QVERIFY(item->isCheckable() && !item->isChecked());

        f.Trigger("ExactFractions");
        const TMatrix& m = f.MatrixOf(tile);
        QVERIFY(m.IsExact());
        // Turning the tile exact changes only how values are held and shown. The doubles,
        // including the sign of -0.0, stay bit for bit.
        QVERIFY(SameBits(TTileMenuFixture::Elements(m), values));
        // 2.5e-300 is no decimal fraction as a double: its simplest fraction
        // has a denominator of some 300 digits.
        QStringList texts = TTileMenuFixture::Texts(tile->Grid());
        // Only the start and length of this cell are checked. It is then blanked so that the
        // remaining cells can be compared as one list.
        QVERIFY(texts[4].startsWith(QStringLiteral("1/")) && texts[4].size() > 290);
        texts[4].clear();
        // The simplest fraction for each double is shown: 0.1 gives 1/10, not the binary value,
        // and -0.0 shows as "0".
        QCOMPARE(texts, (QStringList{"1/10", "1/3", "1/2", "-4", "", "0"}));
        QVERIFY(tile->IsExact());
        QVERIFY(f.sheet->Modified);
        // The tooltip pairs the fraction with its decimal, written with a decimal comma.
        QCOMPARE(tile->Grid()->model()->data(tile->Grid()->model()->index(0, 0), Qt::ToolTipRole).toString(),
                 QStringLiteral("1/10 = 0,1"));
        emit f.sheet->PopupMenu1->aboutToShow();
        QVERIFY(item->isChecked());

        f.Trigger("ExactFractions");
        QVERIFY(!f.MatrixOf(tile).IsExact());
        QVERIFY(!tile->IsExact());
        QVERIFY(SameBits(TTileMenuFixture::Elements(f.MatrixOf(tile)), values));

        // Undone twice: exact, then plain again.
        f.sheet->MenuItem(QStringLiteral("Undo"))->trigger();
        QVERIFY(f.MatrixOf(tile).IsExact());
        QCOMPARE(tile->Grid()->Cells()->CellText(0, 0), QStringLiteral("1/10"));
        f.sheet->MenuItem(QStringLiteral("Undo"))->trigger();
        QVERIFY(!f.MatrixOf(tile).IsExact());
        QCOMPARE(tile->Grid()->Cells()->CellText(0, 0), QStringLiteral("0,1"));
        QVERIFY(f.platform.Messages().empty());
    }

    void toggleRefusesInfinity()
    {
        // An infinity has no fraction, so this tile cannot become exact.
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 1, 2, {1, qInf()}));
        f.sheet->Modified = false;
        // The undo item's text names the last step. If it is the same after the refusal, the
        // refused toggle recorded no step.
        const QString lastStep = f.sheet->MenuItem(QStringLiteral("Undo"))->text();
        f.Trigger("ExactFractions");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QVERIFY(!f.MatrixOf(tile).IsExact());
        QVERIFY(!f.sheet->Modified);
        QCOMPARE(f.sheet->MenuItem(QStringLiteral("Undo"))->text(), lastStep);
    }

    // Commands on exact tiles compute exactly; their messages give the
    // fraction first and no lost-precision box follows.
    void commands_data()
    {
        // The operator's answers are queued as input for the prompts, such as the new tile's name
        // or a scale factor. A message of "*" means exactly one box whose text is not checked.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("cols");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("message");      // the one box, or ""
        QTest::addColumn<QStringList>("result");   // the new or changed tile's cells, or none
        QTest::newRow("inverse") << "N19" << QStringList{"B"} << 3 << kHomework << ""
                                 << QStringList{"13/9", "-7/9", "1/3", "-11/9", "8/9", "-2/3", "-5/9", "2/9", "1/3"};
        QTest::newRow("inverse in place") << "N9" << QStringList{} << 3 << kHomework << ""
                                          << QStringList{"13/9", "-7/9", "1/3", "-11/9", "8/9", "-2/3", "-5/9", "2/9", "1/3"};
        QTest::newRow("determinant") << "N5" << QStringList{} << 3 << kHomework << "Определитель равен 9"
                                     << QStringList{};
        // With fractions, 1/10·9/10 − 3/10·3/10 = 9/100 − 9/100 gives exactly 0. The same pair
        // gives rank 1, and its inverse is refused with one box.
        QTest::newRow("determinant 0 of a singular pair") << "N5" << QStringList{} << 2 << Values{0.1, 0.3, 0.3, 0.9}
                                                          << "Определитель равен 0" << QStringList{};
        QTest::newRow("rank 1 of the same") << "Rank" << QStringList{} << 2 << Values{0.1, 0.3, 0.3, 0.9}
                                            << "Ранг матрицы равен 1" << QStringList{};
        QTest::newRow("singular inverse") << "N19" << QStringList{} << 2 << Values{0.1, 0.3, 0.3, 0.9} << "*"
                                          << QStringList{};
        // In these rows the message writes "=" where the decimal is exactly the fraction (-73/2 =
        // -36,5) and "≈" where it is rounded (1/6 to 15 significant digits).
        QTest::newRow("fraction determinant") << "N5" << QStringList{} << 2 << Values{0.5, 0, 0, 1.0 / 3}
                                              << "Определитель равен 1/6 ≈ 0,166666666666667" << QStringList{};
        QTest::newRow("a determinant the decimal shows whole") << "N5" << QStringList{} << 2 << Values{0.5, 0, 0, -73}
                                                               << "Определитель равен -73/2 = -36,5" << QStringList{};
        QTest::newRow("scaled by a fraction") << "N16" << QStringList{"1/3"} << 1 << Values{4, 3, 2} << ""
                                              << QStringList{"4/3", "1", "2/3"};
        // The typed "0,1" is taken as exactly 1/10, so 4·1/10 gives 2/5 rather than the product of
        // doubles.
        QTest::newRow("scaled by a decimal, exactly") << "N16" << QStringList{"0,1"} << 1 << Values{4, 3, 2} << ""
                                                      << QStringList{"2/5", "3/10", "1/5"};
        // Two columns {0.1, 0.5} and {1/3, 2} transpose to the columns {0.1, 1/3} and {0.5, 2}.
        // Cells are listed column after column.
        QTest::newRow("transposed") << "N20" << QStringList{"T"} << 2 << Values{0.1, 0.5, 1.0 / 3, 2} << ""
                                    << QStringList{"1/10", "1/3", "1/2", "2"};
    }
    void commands()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, answers);
        QFETCH(int, cols);
        QFETCH(Values, values);
        QFETCH(QString, message);
        QFETCH(QStringList, result);
        TTilePanel* tile = Exact(QStringLiteral("A"), cols, values);
        // Answers must be queued before the command runs, since its prompts read them in order.
        for (const QString& answer : answers)
            f.platform.QueueInput(answer);
        f.Trigger(item.toLatin1());
        // An empty expected message means the command must show no box at all, including the
        // lost-precision one.
        if (message.isEmpty()) {
            QVERIFY2(f.platform.Messages().empty(), qPrintable(f.platform.Messages().front().Text));
        } else {
            QCOMPARE(f.platform.Messages().size(), size_t(1));
            if (message != QLatin1String("*"))
                QCOMPARE(f.platform.Messages()[0].Text, message);
        }
        // Commands that show only a box must neither add a tile nor make the operand plain.
        if (!result.isEmpty()) {
            TTilePanel* shown = Newest();
            QVERIFY(f.MatrixOf(shown).IsExact());
            QCOMPARE(TTileMenuFixture::Texts(shown->Grid()), result);
            QVERIFY(shown->IsExact());
        } else {
            QCOMPARE(f.sheet->MatrixList.Count(), 1);
            QVERIFY(f.MatrixOf(tile).IsExact());
        }
    }

    // Two-matrix commands are exact when both operands are, plain otherwise.
    void productOfExactAndPlain()
    {
        // A holds diag(1/2, 1/3) exactly. P and B both hold diag(1, 3), but only B is made exact.
        // The two are placed apart on the sheet.
        Exact(QStringLiteral("A"), 2, {0.5, 0, 0, 1.0 / 3});
        f.Add(TWorksheetFixture::Make(QStringLiteral("P"), 2, 2, {1, 0, 0, 3}), {200, 10});
        TTilePanel* b = f.Add(TWorksheetFixture::Make(QStringLiteral("B"), 2, 2, {1, 0, 0, 3}), {300, 10});
        f.MatrixOf(b).MakeExact();
        // Refocusing A makes it the left operand. PickName chooses the right one, and the queued
        // text names the product.
        f.Focus(f.sheet->Tile(0)->Grid());
        f.PickName = QStringLiteral("B");
        f.platform.QueueInput(QStringLiteral("AB"));
        f.Trigger("N13");
        // Exact times exact gives diag(1/2·1, 1/3·3) = diag(1/2, 1), all exact.
        QVERIFY(f.MatrixOf(Newest()).IsExact());
        QCOMPARE(TTileMenuFixture::Texts(Newest()->Grid()), (QStringList{"1/2", "0", "0", "1"}));

        f.Focus(f.sheet->Tile(0)->Grid());
        f.PickName = QStringLiteral("P");
        f.platform.QueueInput(QStringLiteral("AP"));
        f.Trigger("N13");
        QVERIFY(!f.MatrixOf(Newest()).IsExact());
        // With a plain operand the product is computed in doubles, so the expected second entry is
        // 3·(1.0/3) evaluated in floating point.
        QVERIFY(SameBits(TTileMenuFixture::Elements(f.MatrixOf(Newest())), Values({0.5, 0, 0, 3 * (1.0 / 3)})));
    }

    // Typed fractions turn a plain tile exact; an exact tile takes decimals
    // as typed; what is no number is refused with its cell named.
    void typing_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");   // the cells after Cохранить, or the box's text
        // Spaces around the sign, numerator and slash are accepted. One typed fraction turns the
        // whole tile exact, so the untouched 0.5 then shows as 1/2.
        QTest::newRow("a fraction in a plain tile") << false << " -13 / 9 " << QStringList{"-13/9", "1/2"};
        QTest::newRow("a decimal in a plain tile") << false << "0,1" << QStringList{"0,1", "0,5"};
        // An exact tile accepts a point as well as the comma and stores the decimal as its exact
        // fraction.
        QTest::newRow("a decimal in an exact tile") << true << "0.1" << QStringList{"1/10", "1/2"};
        // A single expected string is the refusal box. It names row and column, counted from 1.
        QTest::newRow("no denominator") << false << "1/0" << QStringList{"Строка 1, столбец 1: «1/0» — не число."};
        QTest::newRow("two slashes") << true << "1/2/3" << QStringList{"Строка 1, столбец 1: «1/2/3» — не число."};
    }
    void typing()
    {
        QFETCH(bool, exact);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 1, 2, {7, 0.5}));
        if (exact)
            f.MatrixOf(tile).MakeExact();
        // Editing is entered with one command and saved with another. The cell is typed in
        // between.
        f.Trigger("N2");
        tile->Grid()->Cells()->SetCellText(0, 0, typed);
        f.Trigger("C1");
        // On refusal the grid stays in editing and the stored value keeps its old 7, so nothing is
        // half saved.
        if (shown.size() == 1) {
            QCOMPARE(f.platform.Messages().size(), size_t(1));
            QCOMPARE(f.platform.Messages()[0].Text, shown[0]);
            QVERIFY(tile->Grid()->Editing());
            QCOMPARE(f.MatrixOf(tile).Data.Items[0][0], 7.0);
            return;
        }
        QVERIFY(!tile->Grid()->Editing());
        QCOMPARE(TTileMenuFixture::Texts(tile->Grid()), shown);
        // The tile is exact exactly when the first cell, the typed one, shows a slash.
        QCOMPARE(f.MatrixOf(tile).IsExact(), shown[0].contains(u'/'));
    }

    // A tile that cannot become exact takes a typed fraction as its nearest
    // number; a fraction beyond the range of double is no number.
    void typingWhereFractionsCannotGo()
    {
        // The infinity keeps the tile from becoming exact, so the typed 1/4 is stored as the
        // double 0.25, and neither a box nor an error text appears.
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 1, 2, {7, qInf()}));
        f.Trigger("N2");
        tile->Grid()->Cells()->SetCellText(0, 0, QStringLiteral("1/4"));
        f.Trigger("C1");
        QVERIFY(f.platform.Messages().empty());
        QVERIFY(!f.MatrixOf(tile).IsExact());
        QCOMPARE(f.MatrixOf(tile).Data.Items[0][0], 0.25);
        QVERIFY(f.MatrixOf(tile).ErrorText.empty());

        TTilePanel* exact = Exact(QStringLiteral("E"), 1, {1, 2});
        f.Trigger("N2");
        // SetCellText takes the column before the row, as the message naming row 2, column 1
        // shows.
        exact->Grid()->Cells()->SetCellText(0, 1, QStringLiteral("1e400"));
        // 1e400 overflows double, so even an exact tile refuses it, and the old 2 stays.
        f.Trigger("C1");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text, QStringLiteral("Строка 2, столбец 1: «1e400» — не число."));
        QCOMPARE(f.MatrixOf(exact).Data.Items[0][1], 2.0);
    }

    // Copied, an exact tile gives decimals to other programs and its
    // fractions to ours; text with fractions pastes as an exact tile.
    void clipboard()
    {
        // Two columns {0.5, 1/3} and {0.1, 2} form the rows [0.5, 0.1] and [1/3, 2]. Both
        // clipboard formats are written row by row, with tabs and newlines.
        Exact(QStringLiteral("A"), 2, {0.5, 1.0 / 3, 0.1, 2});
        f.Trigger("CopyMatrix");
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // Plain text carries the shortest decimals, so 1/3 appears as 0,3333333333333333.
        QCOMPARE(data->text(), QStringLiteral("0,5\t0,1\n0,3333333333333333\t2\n"));
        QCOMPARE(QString::fromUtf8(data->data(QStringLiteral("application/x-matrices-fractions"))),
                 QStringLiteral("1/2\t1/10\n1/3\t2\n"));
        // The queued name is for the tile that the paste creates.
        f.platform.QueueInput(QStringLiteral("B"));
        f.Trigger("PasteMatrix");
        QVERIFY(f.MatrixOf(Newest()).IsExact());
        QCOMPARE(TTileMenuFixture::Texts(Newest()->Grid()), (QStringList{"1/2", "1/3", "1/10", "2"}));

        // Plain text holding any fraction pastes as an exact tile. 0,25 is then kept as 1/4, and
        // the cells read column after column.
        QGuiApplication::clipboard()->setText(QStringLiteral("1/3\t2/5\n-1\t0,25\n"));
        f.platform.QueueInput(QStringLiteral("C"));
        f.Trigger("PasteMatrix");
        QVERIFY(f.MatrixOf(Newest()).IsExact());
        QCOMPARE(TTileMenuFixture::Texts(Newest()->Grid()), (QStringList{"1/3", "-1", "2/5", "1/4"}));
    }

    // Saved and loaded, an exact tile comes back exact. The file's two
    // sections are those of the same worksheet made plain, so older readers
    // see the doubles; fractions that no longer round to the stored doubles
    // load as a plain tile, without a word.
    void fileRoundTrip()
    {
        TTilePanel* tile = Exact(QStringLiteral("A"), 3, kHomework);
        f.platform.QueueInput(QStringLiteral("B"));
        // The inverse is made exact into a new tile B. Its cells are saved for comparison after
        // the reload.
        f.Trigger("N19");
        const QStringList inverse = TTileMenuFixture::Texts(Newest()->Grid());
        const QString path = dir_.filePath(QStringLiteral("w.hws"));
        f.platform.QueueSaveFile(path);
        f.Trigger("N37");
        QVERIFY(f.platform.Messages().empty());

        // Each tile is copied and made plain, giving the same worksheet without fractions.
        // Encoding both shows that fractions change only the trailing extension bytes.
        TWorksheet plain;
        for (int i = 0; i < f.sheet->Document().TileCount(); ++i) {
            TTileRecord record = f.sheet->Document().Tile(i);
            record.Matrix.MakePlain();
            plain.Insert(i, std::move(record));
        }
        // The two sections are compared between the two encodings; the fractions must live only in
        // Rest.
        const std::string withFractions = EncodeWorksheet(f.sheet->Document());
        const std::string plainBytes = EncodeWorksheet(plain);
        const TContainerSections exactFile = DecodeContainer(withFractions, "w.hws");
        const TContainerSections plainFile = DecodeContainer(plainBytes, "w.hws");
        QVERIFY(exactFile.First == plainFile.First && exactFile.Second == plainFile.Second);
        QVERIFY(plainFile.Rest.empty() && !exactFile.Rest.empty());

        f.platform.QueueOpenFile(path);
        f.Trigger("N38");
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        QVERIFY(f.MatrixOf(f.sheet->Tile(0)).IsExact());
        QCOMPARE(TTileMenuFixture::Texts(f.sheet->Tile(1)->Grid()), inverse);
        Q_UNUSED(tile);

        // Another program changed a double: the fractions no longer hold.
        TWorksheet edited;
        TTileRecord record = f.sheet->Document().Tile(0);
        // The stored double is changed to 5 while the fraction record still gives 4. That mismatch
        // alone must make the tile load plain with the 5.
        record.Matrix.Data.Items[0][0] = 5;   // the fraction still says 4
        edited.Insert(0, std::move(record));
        WriteWorksheetFile(edited, path);
        f.platform.QueueOpenFile(path);
        f.Trigger("N38");
        QVERIFY(f.platform.Messages().empty());
        QVERIFY(!f.MatrixOf(f.sheet->Tile(0)).IsExact());
        QCOMPARE(f.MatrixOf(f.sheet->Tile(0)).Data.Items[0][0], 5.0);

        // A record of decimals that round to the numbers is still refused:
        // the file holds integer fractions, whose cost its size bounds.
        TMatrix tiny = TWorksheetFixture::Make(QStringLiteral("Z"), 1, 1, {0});
        tiny.Data.Left = tiny.Data.Top = 5;
        TTileRecord zero;
        zero.Matrix = tiny;
        TWorksheet hostile;
        hostile.Insert(0, std::move(zero));
        std::string bytes = EncodeWorksheet(hostile);
        // "1e-999" rounds to the stored 0, yet the tile must still load plain and without a box.
        bytes += EncodeExtension({{uint32_t(TExtensionType::Rationals), 0, "1e-999"}});
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), qint64(bytes.size()));
        out.close();
        f.platform.QueueOpenFile(path);
        f.Trigger("N38");
        QVERIFY(f.platform.Messages().empty());
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        QVERIFY(!f.MatrixOf(f.sheet->Tile(0)).IsExact());
    }

    // A file cut inside its extension section loads its two sections as they
    // are, and says once which tiles lost their fractions, as far as the cut
    // lets it tell; a fraction beyond the digit budget is refused, and said.
    void damagedExtensionIsSaid_data()
    {
        // A cut of 0 or more keeps that many bytes of the extension section. -1 keeps the whole
        // file, and -2 drops the file's last two bytes, which the row names place inside the
        // second record.
        QTest::addColumn<int>("cut");   // bytes of the extension section kept; -1: the whole file
        QTest::addColumn<QString>("said");
        QTest::newRow("whole") << -1 << QString();
        QTest::newRow("cut in its signature") << 5 << "сведения, которых нет в разделах матриц и надписей, пропали";
        QTest::newRow("cut after its header") << 24 << "сведения, которых нет в разделах матриц и надписей, пропали";
        QTest::newRow("cut in the first record") << 24 + 12 + 3 << "матрица «A» загружена без точных дробей";
        QTest::newRow("cut in the second record") << -2 << "матрицы «A» и «B» загружены без точных дробей";
    }
    void damagedExtensionIsSaid()
    {
        QFETCH(int, cut);
        QFETCH(QString, said);
        TWorksheet sheet;
        // Two exact tiles, A and B, each holding one column {0.5, 0.25}, so the extension section
        // has one record per tile.
        for (const char* name : {"A", "B"}) {
            TTileRecord tile;
            tile.Matrix = TWorksheetFixture::Make(QString::fromLatin1(name), 1, 2, {0.5, 0.25});
            tile.Matrix.MakeExact();
            tile.Name = QString::fromLatin1(name);
            tile.Pos = QPoint(name[0] == 'A' ? 10 : 200, 10);
            sheet.Insert(sheet.TileCount(), std::move(tile));
        }
        std::string bytes = EncodeWorksheet(sheet);
        // The extension is whatever the container leaves after its two sections, so its start is
        // the file size minus that length.
        const size_t extension = DecodeContainer(bytes, "w").Rest.size();
        const size_t start = bytes.size() - extension;
        if (cut >= 0)
            bytes.resize(start + size_t(cut));
        else if (cut == -2)
            bytes.resize(bytes.size() - 2);
        const QString path = dir_.filePath(QStringLiteral("cut.hws"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), qint64(bytes.size()));
        out.close();

        f.platform.QueueOpenFile(path);
        f.Trigger("N38");
        // Whatever the cut, both tiles load from the intact sections, with their doubles
        // unchanged.
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        QCOMPARE(f.MatrixOf(f.sheet->Tile(1)).Data.Items[0], (std::vector<double>{0.5, 0.25}));
        // Tile A keeps its fractions only when nothing was cut.
        QCOMPARE(f.MatrixOf(f.sheet->Tile(0)).IsExact(), said.isEmpty());
        if (said.isEmpty()) {
            QVERIFY(f.platform.Messages().empty());
            return;
        }
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        const TShownMessage& box = f.platform.Messages()[0];
        // One information box names the file and what was lost. Only the text's start is compared.
        QVERIFY2(box.Text.startsWith(QStringLiteral("Часть сведений файла \"%1\" повреждена: %2.").arg(path, said)),
                 qPrintable(box.Text));
        QCOMPARE(box.Icon, TMsgIcon::Information);
    }

    void fractionDigitBudget_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("taken");
        // One row sits exactly at kMaxFractionDigits, one row one digit above it, and one far
        // above it.
        QTest::newRow("at the budget") << int(kMaxFractionDigits) << true;
        QTest::newRow("one digit more") << int(kMaxFractionDigits) + 1 << false;
        QTest::newRow("twenty million digits") << 20000000 << false;
    }
    void fractionDigitBudget()
    {
        QFETCH(int, digits);
        QFETCH(bool, taken);
        // (10^(d-1) + 1) / 10^(d-1): a fraction just above 1, which rounds to the 1 stored.
        const std::string power = "1" + std::string(size_t(digits - 1), '0');
        std::string top = power;
        top.back() = '1';
        TTileRecord tile;
        tile.Matrix = TWorksheetFixture::Make(QStringLiteral("H"), 1, 1, {1});
        tile.Name = QStringLiteral("H");
        tile.Pos = QPoint(10, 10);
        TWorksheet sheet;
        sheet.Insert(0, std::move(tile));
        std::string bytes = EncodeWorksheet(sheet);
        // The record is appended after the plain sections, for tile index 0.
        bytes += EncodeExtension({{uint32_t(TExtensionType::Rationals), 0, top + "/" + power}});
        const QString path = dir_.filePath(QStringLiteral("digits.hws"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), qint64(bytes.size()));
        out.close();

        f.platform.QueueOpenFile(path);
        f.Trigger("N38");
        QCOMPARE(f.MatrixOf(f.sheet->Tile(0)).IsExact(), taken);
        // A refused fraction is reported once, naming tile H, and the tile loads plain. A fraction
        // at the budget loads exact and silently.
        QCOMPARE(f.platform.Messages().size(), size_t(taken ? 0 : 1));
        if (!taken)
            QVERIFY(f.platform.Messages()[0].Text.contains(QStringLiteral("матрица «H» загружена без точных дробей")));
    }
};

QTEST_MAIN(TestWorksheetFractions)
#include "tst_worksheet_fractions.moc"
