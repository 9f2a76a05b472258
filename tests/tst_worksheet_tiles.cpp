// Matrix tiles: making them, their sizes and cell texts, reading typed cells
// back, dragging, the Enter walk, the key filter, the exit guard and the
// accessors.

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

#include <bit>

#include "Errors.h"
#include "GridIO.h"
#include "MatrixGrid.h"
#include "TilePanel.h"
#include "WorksheetFixture.h"

namespace {
// Remembers how many prompts had been shown when the mouse position was read.
class TOrderPlatform : public ScriptedPlatform {
public:
    // The number of prompts shown so far is saved at the moment the mouse position is read, so
    // newTileFromMenu can check that the name was asked for before the position was taken.
    QPoint CursorPos() override
    {
        promptsBeforeCursor = int(Prompts().size());
        return ScriptedPlatform::CursorPos();
    }
    // Stays -1 if the cursor position is never read.
    int promptsBeforeCursor = -1;
};
} // namespace

// Each slot works on a freshly opened worksheet fixture, and cleanup fails the slot if the
// platform logged any problem.
class TestWorksheetTiles : public QObject {
    Q_OBJECT

    TWorksheetFixture f;

    // Only surface items that are tile panels are counted, so labels and other widgets do not
    // shift the index. QList::value returns a null pointer for an index outside the list.
    TTilePanel* Tile(int i) const
    {
        QList<TTilePanel*> tiles;
        for (QWidget* w : f.sheet->Surface()->Items())
            if (auto* t = qobject_cast<TTilePanel*>(w))
                tiles << t;
        return tiles.value(i);
    }
    // Dereferences Tile(i) directly, so index i must name an existing tile.
    TMatrixGrid* Grid(int i) const { return Tile(i)->Grid(); }
    // Adds a tile for `m` at a fixed place (no prompt when it has a name).
    TTilePanel* Add(TMatrix m, QPoint at = {10, 10})
    {
        // The position is written into the matrix data before the call, so the tile is placed
        // there. A stored (0,0) would instead count as unplaced, as placement() shows.
        m.Data.Left = at.x();
        m.Data.Top = at.y();
        f.sheet->AddMatrixTile(&m, QString(), false);
        // Assumes the newly added tile is the last panel among the surface items, matching the
        // last entry of MatrixList.
        return Tile(f.sheet->MatrixList.Count() - 1);
    }
    void Focus(QWidget* w)
    {
        w->setFocus();
        // QTRY_COMPARE keeps polling, because focus can change only after pending events are
        // processed.
        QTRY_COMPARE(QApplication::focusWidget(), w);
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
    }

    void newTileFromMenu()
    {
        // A separate platform and worksheet are used here, so that TOrderPlatform can watch the
        // order of the prompt and the cursor read.
        TOrderPlatform platform;
        TForm1* sheet = TForm1::CreateWorksheet(f.area.get(), QString(), platform, {});
        // "A" answers the name prompt. The cursor at surface point (30,40) becomes the new tile's
        // position.
        platform.QueueInput(QStringLiteral("A"));
        platform.SetCursorPos(sheet->Surface()->mapToGlobal(QPoint(30, 40)));
        sheet->MenuItem(QStringLiteral("N28"))->trigger();

        QCOMPARE(platform.Prompts().size(), size_t(1));
        QCOMPARE(platform.Prompts()[0].Caption, QStringLiteral("Название матрицы"));
        QCOMPARE(platform.Prompts()[0].Text, QStringLiteral("Введите название матрицы"));
        // The value 1 means the single name prompt had already been shown when the cursor was
        // read.
        QCOMPARE(platform.promptsBeforeCursor, 1);
        QCOMPARE(sheet->MatrixList.Count(), 1);
        QCOMPARE(sheet->MatrixList[0].String, QStringLiteral("A"));
        TMatrix* m = sheet->MatrixList[0].Object;
        QCOMPARE(m->Data.ColCount, 2);
        QCOMPARE(m->Data.RowCount, 2);
        QCOMPARE(sheet->Document().Tile(0).Comment, QStringLiteral("Матрица \"A\""));
        QCOMPARE(sheet->Document().Tile(0).Pos, QPoint(30, 40));
        QVERIFY(sheet->Modified);

        TTilePanel* tile = sheet->Tile(0);
        QCOMPARE(tile->pos(), QPoint(30, 40));
        QVERIFY(tile->isVisible());
        QCOMPARE(tile->Title(), QStringLiteral("A"));
        QCOMPARE(tile->Grid()->Matrix(), m);
        QCOMPARE(tile->Grid()->statusTip(), QStringLiteral("Матрица \"A\""));
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r)
                QCOMPARE(tile->Grid()->Cells()->CellText(c, r), QStringLiteral("0"));
        // The keyboard goes to the new tile, at its first cell.
        QCOMPARE(tile->Grid()->currentIndex(), tile->Grid()->Cells()->index(0, 0));
        QVERIFY(tile->Grid()->HoldsFocus());
        QVERIFY(platform.Problems().isEmpty());
        // The worksheet is a child of its parent widget, so deleting the parent deletes the
        // worksheet too.
        delete sheet->parentWidget();
    }

    // The grid shows the document's own doubles: no copy of them as text.
    void gridShowsTheDocument()
    {
        // Values are listed in column order, so 4 lands in column 1, row 1, the cell read as
        // CellText(1, 1) below. The value 1/3 shows with three significant digits as "0,333".
        TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("G"), 2, 2, {1.0 / 3, 2, 1234567.891, 4}));
        TMatrixGrid* g = tile->Grid();
        QCOMPARE(g->Cells()->CellText(0, 0), QStringLiteral("0,333"));
        // The document record is changed directly and the cell text follows with no call to the
        // grid.
        f.sheet->Document().Change<TTileRecord>(0, TPart::Items,
                                                [](TTileRecord& t) { t.Matrix.Data.Items[1][1] = 4.76e-21; });
        // A very small value switches to exponent form with a capital E: 4.76e-21 shows as
        // "4,76E-21".
        QCOMPARE(g->Cells()->CellText(1, 1), QStringLiteral("4,76E-21"));

        // Leaving edit mode with nothing typed changes no bit.
        const std::vector<std::vector<double>> before = f.MatrixOf(tile).Data.Items;
        g->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        f.sheet->MenuItem(QStringLiteral("N2"))->trigger();
        QVERIFY(g->Editing());
        f.sheet->MenuItem(QStringLiteral("C1"))->trigger();
        QVERIFY(!g->Editing());
        QVERIFY(f.MatrixOf(tile).Data.Items == before);
        // The bits of the element are compared, so even a round trip through the shown text
        // "0,333" would fail here.
        QCOMPARE(std::bit_cast<quint64>(f.MatrixOf(tile).Data.Items[0][0]), std::bit_cast<quint64>(1.0 / 3));
    }

    void sizes_data()
    {
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("grid");
        QTest::addColumn<QSize>("panel");
        // Columns are 41 px wide and rows 23 px high, plus 2 px of frame. For 2x2 that gives
        // 2*41+2 = 84 by 2*23+2 = 48. For 3 columns and 4 rows it gives 125 by 94. The panel has
        // the grid's width and is 24 px taller.
        QTest::newRow("2x2") << 2 << 2 << QSize(84, 48) << QSize(84, 72);
        QTest::newRow("1x1") << 1 << 1 << QSize(43, 25) << QSize(43, 49);
        QTest::newRow("3 cols 4 rows") << 3 << 4 << QSize(125, 94) << QSize(125, 118);
    }
    void sizes()
    {
        QFETCH(int, cols);
        QFETCH(int, rows);
        QFETCH(QSize, grid);
        QFETCH(QSize, panel);
        TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("M"), cols, rows));
        TMatrixGrid* g = tile->Grid();
        QCOMPARE(g->size(), grid);
        QCOMPARE(tile->size(), panel);
        // The grid sits 16 px below the panel's top, under the name label. That leaves 8 px of the
        // panel's 24 extra pixels below the grid.
        QCOMPARE(g->pos(), QPoint(0, 16));
        QCOMPARE(g->ColCount(), cols);
        QCOMPARE(g->RowCount(), rows);
        // The cells fill the grid inside its one-pixel frame exactly.
        QCOMPARE(g->horizontalHeader()->length(), g->viewport()->width());
        QCOMPARE(g->verticalHeader()->length(), g->viewport()->height());
    }

    void sizeOverflow()
    {
        // With 41 px per column, INT32_MAX / 41 + 1 columns no longer fit in an int. The 24 extra
        // pixels of the panel do the same to a height of INT32_MAX - 10.
        QVERIFY_THROWS_EXCEPTION(EIntOverflow, GridSize(INT32_MAX / 41 + 1, 1));
        QVERIFY_THROWS_EXCEPTION(EIntOverflow, TilePanelSize(QSize(1, INT32_MAX - 10)));
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("expected");
        // Only a stored (0,0) counts as unplaced and goes to the mouse position. A single zero
        // coordinate, as in (0,12) or (7,0), is kept.
        QTest::newRow("unplaced goes to the mouse") << QPoint(0, 0) << QPoint(200, 150);
        QTest::newRow("(0,12) kept") << QPoint(0, 12) << QPoint(0, 12);
        QTest::newRow("(7,0) kept") << QPoint(7, 0) << QPoint(7, 0);
    }
    void placement()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, expected);
        // ScreenAt turns a surface point into screen coordinates, so the cursor points at surface
        // (200,150).
        f.platform.SetCursorPos(f.ScreenAt(QPoint(200, 150)));
        TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("P"), 1, 1), stored);
        QCOMPARE(tile->pos(), expected);
        const TMatrix* m = tile->Grid()->Matrix();
        // The place actually used is also written back to the stored record.
        QCOMPARE(QPoint(f.Stored(m).Left, f.Stored(m).Top), expected);
    }

    void placementScrolled()
    {
        // Far items make the surface scroll; placement still counts from its origin.
        Add(TWorksheetFixture::Make(QStringLiteral("Far"), 1, 1), {2000, 1500});
        auto* scroll = qobject_cast<QAbstractScrollArea*>(f.sheet->centralWidget());
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        // The view is scrolled 300 px to the right. The mapped cursor must still give the surface
        // point (400,50), not the viewport point.
        scroll->horizontalScrollBar()->setValue(300);
        f.platform.SetCursorPos(f.ScreenAt(QPoint(400, 50)));
        QCOMPARE(f.sheet->CursorToClient(f.platform.CursorPos()), QPoint(400, 50));
    }

    void placementOverflow()
    {
        // The surface lies right of and below the screen origin, so the far
        // top-left screen corner is beyond the integer range in its coordinates.
        QVERIFY(f.ScreenAt(QPoint(0, 0)).y() > 0);
        f.platform.QueueInput(QStringLiteral("A"));
        // Converting this cursor to surface coordinates subtracts a positive offset from
        // INT32_MIN, which cannot be represented as an int.
        f.platform.SetCursorPos(QPoint(0, INT32_MIN));
        f.sheet->MenuItem(QStringLiteral("N28"))->trigger();
        // The overflow reaches the user as one message, and nothing is added: no matrix, no
        // surface item, and the sheet is not marked modified.
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QVERIFY(f.Says(f.platform.Messages()[0].Text, QStringLiteral("(Integer overflow)")));
        QCOMPARE(f.sheet->MatrixList.Count(), 0);
        QVERIFY(f.sheet->Surface()->AllItems().isEmpty());
        QVERIFY(!f.sheet->Modified);
    }

    void nameAndHint_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QStringList>("answers");   // "<cancel>" cancels
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedHint");
        const QString cancel = QStringLiteral("<cancel>");
        // An unnamed matrix prompts for a name. With no hint, the comment becomes Матрица "name",
        // built from whatever name results, even the empty one from a cancel.
        QTest::newRow("unnamed asks") << "" << "" << "" << false << QStringList{"B"} << "B" << "Матрица \"B\"";
        QTest::newRow("named kept") << "A" << "" << "" << false << QStringList{} << "A" << "Матрица \"A\"";
        // force asks for a name even when the matrix already has one, and the answer replaces it.
        QTest::newRow("force renames") << "A" << "" << "" << true << QStringList{"C"} << "C" << "Матрица \"C\"";
        QTest::newRow("comment kept") << "A" << "old|x" << "" << false << QStringList{} << "A" << "old|x";
        // A non-empty hint replaces an existing comment, while an empty hint keeps it, as in the
        // row above.
        QTest::newRow("hint replaces comment")
            << "A" << "old" << "Матрица, обратная \"A\"" << true << QStringList{"D"} << "D" << "Матрица, обратная \"A\"";
        QTest::newRow("cancelled name") << "" << "" << "" << false << QStringList{cancel} << "" << "Матрица \"\"";
    }
    void nameAndHint()
    {
        QFETCH(QString, name);
        QFETCH(QString, comment);
        QFETCH(QString, hint);
        QFETCH(bool, force);
        QFETCH(QStringList, answers);
        QFETCH(QString, expectedName);
        QFETCH(QString, expectedHint);
        for (const QString& a : answers)
            a == QLatin1String("<cancel>") ? f.platform.QueueInputCancel() : f.platform.QueueInput(a);
        TMatrix m = TWorksheetFixture::Make(name, 2, 1, {1, 2});
        m.Data.Comment = comment.toStdString();
        f.sheet->AddMatrixTile(&m, hint, force);

        TTilePanel* tile = Tile(0);
        const TMatrix* t = tile->Grid()->Matrix();
        // The tile holds its own matrix, not the caller's object.
        QVERIFY(t != &m);
        QCOMPARE(QString::fromStdString(f.Stored(t).Name), expectedName);
        QCOMPARE(tile->Title(), expectedName);
        QCOMPARE(f.sheet->MatrixList[0].String, expectedName);
        QCOMPARE(tile->Grid()->statusTip(), expectedHint);
        QCOMPARE(QString::fromStdString(f.Stored(t).Comment), expectedHint);
        // The caller's matrix stays as it was.
        QCOMPARE(QString::fromStdString(m.Data.Name), name);
        QCOMPARE(tile->Grid()->Cells()->CellText(1, 0), QStringLiteral("2"));
    }

    // The status tip keeps the full hint, while the stored comment is cut to its first 255
    // characters.
    void longHint()
    {
        const QString hint = QStringLiteral("Матрица, обратная \"%1\"").arg(QString(300, u'x'));
        TMatrix m = TWorksheetFixture::Make(QStringLiteral("A"), 1, 1);
        f.sheet->AddMatrixTile(&m, hint, false);
        QCOMPARE(Grid(0)->statusTip(), hint);
        QCOMPARE(QString::fromStdString(f.Stored(Grid(0)->Matrix()).Comment), hint.left(255));
    }

    void cellTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const QLocale ru(QLocale::Russian, QLocale::Russia);
        const QLocale c(QLocale::C);
        // Cell texts use three significant digits and the default locale's decimal separator. At
        // 1234 they switch to exponent form, "1,23E3", and small values do too: 0.00001234 gives
        // "1.23E-5" in the C locale.
        QTest::newRow("1.5 ru") << ru << 1.5 << "1,5";
        QTest::newRow("2/3 ru") << ru << 2.0 / 3 << "0,667";
        QTest::newRow("1234 ru") << ru << 1234.0 << "1,23E3";
        QTest::newRow("-2.5 ru") << ru << -2.5 << "-2,5";
        QTest::newRow("1.5 C") << c << 1.5 << "1.5";
        QTest::newRow("0.00001234 C") << c << 0.00001234 << "1.23E-5";
    }
    void cellTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("V"), 1, 2, {value, 0}));
        QCOMPARE(tile->Grid()->Cells()->CellText(0, 0), text);
        // The model's display data gives the same text as CellText.
        QCOMPARE(tile->Grid()->model()->index(0, 0).data().toString(), text);
    }

    // Only what was typed is read, and all of it or nothing.
    void readBack_data()
    {
        QTest::addColumn<QStringList>("typed");    // cells (0,0) (0,1) (1,0); "" leaves the cell untyped
        QTest::addColumn<QList<double>>("values");  // column order
        QTest::addColumn<QString>("error");
        // Start: 1.2345, 2, 3, 4 shown as 1,23 2 3 4.
        QTest::newRow("nothing typed keeps every digit") << QStringList{} << QList<double>{1.2345, 2, 3, 4} << "";
        // "1,23E3" reads as 1230. Cell (1,1) is never typed, so it keeps 4.
        QTest::newRow("typed values") << QStringList{"-5", "1,23E3", "0,5"} << QList<double>{-5, 1230, 0.5, 4} << "";
        QTest::newRow("either separator, exponent")
            << QStringList{"2.5", "1e-3", "7E+2"} << QList<double>{2.5, 0.001, 700, 4} << "";
        // A typed cell is read even if its text equals what was shown, so 1.2345 becomes 1.23.
        QTest::newRow("typed as shown still counts") << QStringList{"1,23"} << QList<double>{1.23, 2, 3, 4} << "";
        // Positions in the message are 1-based row then column. The bad cell (0,1) is column 0,
        // row 1, so the message names row 2, column 1. Nothing is written, not even the valid 7
        // typed in (0,0).
        QTest::newRow("bad cell changes nothing")
            << QStringList{"7", "1,2,3", "9"} << QList<double>{1.2345, 2, 3, 4}
            << "Строка 2, столбец 1: «1,2,3» — не число.";
        // "" leaves cell (0,1) untyped, while "<empty>" types an empty text into (1,0), which is
        // row 1, column 2, and makes it a bad cell.
        QTest::newRow("empty cell") << QStringList{"8", "", "<empty>"} << QList<double>{1.2345, 2, 3, 4}
                                    << "Строка 1, столбец 2: «» — не число.";
        QTest::newRow("lone minus") << QStringList{"-"} << QList<double>{1.2345, 2, 3, 4}
                                    << "Строка 1, столбец 1: «-» — не число.";
    }
    void readBack()
    {
        QFETCH(QStringList, typed);
        QFETCH(QList<double>, values);
        QFETCH(QString, error);
        TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("R"), 2, 2, {1.2345, 2, 3, 4}));
        TMatrixGrid* g = tile->Grid();
        // Typed texts belong to the tile's edit.
        f.sheet->Doc().Edit.Begin(f.IndexOf(tile), QStringLiteral("Редактировать «R»"));
        const QList<QPoint> cells{{0, 0}, {0, 1}, {1, 0}};
        for (int k = 0; k < typed.size(); ++k)
            if (!typed[k].isEmpty())
                g->Cells()->SetCellText(cells[k].x(), cells[k].y(),
                                        typed[k] == QLatin1String("<empty>") ? QString() : typed[k]);
        TMatrix* m = &f.MatrixOf(tile);
        // ReadFromGrid yields the bad cell if one is found, and nothing otherwise. The message is
        // then compared with "" for the successful rows.
        const std::optional<TBadCell> bad = ReadFromGrid(*m, g);
        QCOMPARE(bad ? BadCellMessage(*bad) : QString(), error);
        // values are in column order: k = 2 checks Items[1][0], which is column 1, row 0.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(m->Data.Items[k / 2][k % 2], values[k]);
    }

    void drag_data()
    {
        QTest::addColumn<bool>("byLabel");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("delta");
        // Any mouse button drags. Both the panel's own strip and the name label can carry the
        // tile, and zero deltas check a press and release without moving.
        QTest::newRow("panel left") << false << Qt::LeftButton << QPoint(30, 20);
        QTest::newRow("panel right") << false << Qt::RightButton << QPoint(-5, 40);
        QTest::newRow("label middle") << true << Qt::MiddleButton << QPoint(15, -8);
        QTest::newRow("label left, no move") << true << Qt::LeftButton << QPoint(0, 0);
        QTest::newRow("panel left, no move") << false << Qt::LeftButton << QPoint(0, 0);
    }
    void drag()
    {
        QFETCH(bool, byLabel);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, delta);
        TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2), {50, 60});
        const TMatrix* m = tile->Grid()->Matrix();
        // Modified is cleared first, so the check at the end shows that the drag set it. It is
        // expected even for the rows that do not move.
        f.sheet->Modified = false;
        // Press on the label, or on the panel's strip below the grid.
        QWidget* pressed = byLabel ? static_cast<QWidget*>(tile->NameLabel()) : tile;
        // On the panel, the press lands 3 px above its bottom edge, in the strip below the grid.
        const QPoint at = byLabel ? QPoint(2, 2) : QPoint(40, tile->height() - 3);
        // The pressed widget keeps receiving the mouse until the release.
        QTest::mousePress(pressed, button, {}, at);
        const QPoint target = pressed->mapToGlobal(at) + delta;
        QTest::mouseMove(pressed, pressed->mapFromGlobal(target));
        // While dragging, the tile follows the mouse, but the stored position still holds the old
        // place until the release.
        QCOMPARE(tile->pos(), QPoint(50, 60) + delta);
        QCOMPARE(QPoint(f.Stored(m).Left, f.Stored(m).Top), QPoint(50, 60));   // stored on release
        QTest::mouseRelease(pressed, button, {}, pressed->mapFromGlobal(target));
        // Later moves no longer carry it.
        QTest::mouseMove(pressed, pressed->mapFromGlobal(target) + QPoint(9, 9));
        QCOMPARE(tile->pos(), QPoint(50, 60) + delta);
        QCOMPARE(QPoint(f.Stored(m).Left, f.Stored(m).Top), QPoint(50, 60) + delta);
        QVERIFY(f.sheet->Modified);
    }

    void dragStopsAtTopLeftEdge_data()
    {
        QTest::addColumn<bool>("label");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QPoint>("kept");
        // Each coordinate stops at 0 on its own. Starting from (50,60), a delta of (-80,15) would
        // give (-30,75) and keeps (0,75); the label with (20,-90) would reach (70,-30) and keeps
        // (70,0).
        QTest::newRow("tile past both edges") << false << QPoint(-80, -90) << QPoint(0, 0);
        QTest::newRow("tile past the left edge") << false << QPoint(-80, 15) << QPoint(0, 75);
        QTest::newRow("text label past the top edge") << true << QPoint(20, -90) << QPoint(70, 0);
    }
    void dragStopsAtTopLeftEdge()
    {
        QFETCH(bool, label);
        QFETCH(QPoint, delta);
        QFETCH(QPoint, kept);
        QWidget* moved = nullptr;
        const TMatrix* m = nullptr;
        if (label) {
            f.sheet->AddLabelRecord({"Метка", 50, 60});
            moved = f.sheet->LabelList[0].Object;
        } else {
            TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2), {50, 60});
            // A tile is dragged by its name label, and the item whose position is checked is the
            // panel that holds the label.
            moved = tile->NameLabel();
            m = tile->Grid()->Matrix();
        }
        QWidget* item = label ? moved : moved->parentWidget();
        const QPoint target = moved->mapToGlobal(QPoint(2, 2)) + delta;
        QTest::mousePress(moved, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(moved, moved->mapFromGlobal(target));
        QTest::mouseRelease(moved, Qt::LeftButton, {}, moved->mapFromGlobal(target));
        QCOMPARE(item->pos(), kept);
        if (m)
            QCOMPARE(QPoint(f.Stored(m).Left, f.Stored(m).Top), kept);
        // Stored positions are not a drag: they stay as they are.
        TMatrix stored = TWorksheetFixture::Make(QStringLiteral("S"), 1, 1);
        // A negative stored position is applied as it is and not pulled back to 0.
        stored.Data.Left = -30;
        stored.Data.Top = 5;
        f.sheet->AddMatrixTile(&stored, QString(), false);
        QCOMPARE(Tile(f.sheet->MatrixList.Count() - 1)->pos(), QPoint(-30, 5));
    }

    void panelsHideWhatLiesBeneath()
    {
        TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2));
        f.sheet->AddLabelRecord({"Метка", 50, 60});
        // Tiles, their name labels and text labels all fill their own background, so they cover
        // whatever lies under them.
        QVERIFY(tile->autoFillBackground());
        QVERIFY(tile->NameLabel()->autoFillBackground());
        QVERIFY(f.sheet->LabelList[0].Object->autoFillBackground());
        // An upper tile's name strip shows its own background, not the cells below.
        TTilePanel* lower = Add(TWorksheetFixture::Make(QStringLiteral("L"), 3, 3, {8, 8, 8, 8, 8, 8, 8, 8, 8}), {100, 100});
        TTilePanel* upper = Add(TWorksheetFixture::Make(QStringLiteral("U"), 1, 1), {110, 110});
        // The lower 3x3 tile is 125x94 at (100,100) and covers the 10x10 sample taken at the upper
        // tile's position plus (30,4), in its name strip. Every sampled pixel must be the upper
        // panel's window colour.
        const QImage strip = f.sheet->Surface()->grab(QRect(upper->pos() + QPoint(30, 4), QSize(10, 10))).toImage();
        const QColor background = upper->palette().color(QPalette::Window);
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x)
                QCOMPARE(strip.pixelColor(x, y), background);
        Q_UNUSED(lower);
    }

    void onlyLeftPressChoosesCell_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("current");   // (col, row); (-1, -1): none
        // Any button focuses the grid, but only a left press makes (1,1) current and selects it.
        // Right and middle presses leave no current cell and no selection.
        QTest::newRow("left") << Qt::LeftButton << QPoint(1, 1);
        QTest::newRow("right") << Qt::RightButton << QPoint(-1, -1);
        QTest::newRow("middle") << Qt::MiddleButton << QPoint(-1, -1);
    }
    void onlyLeftPressChoosesCell()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, current);
        TMatrixGrid* g = Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2))->Grid();
        const QPoint cell = g->visualRect(g->model()->index(1, 1)).center();
        QTest::mousePress(g->viewport(), button, {}, cell);
        QTest::mouseRelease(g->viewport(), button, {}, cell);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        QCOMPARE(QPoint(g->currentIndex().column(), g->currentIndex().row()), current);
        QCOMPARE(g->selectionModel()->hasSelection(), current.x() >= 0);
    }

    void typingWithEditingOffChangesNothing()
    {
        TMatrixGrid* g = Add(TWorksheetFixture::Make(QStringLiteral("C"), 1, 3, {5, 7, 1}))->Grid();
        Focus(g);
        g->setCurrentIndex(g->model()->index(0, 0));
        // With editing off, typed digits and a comma neither move the current cell nor change its
        // text.
        for (char key : {'1', '7', ','}) {
            QTest::keyClick(g, key);
            QCOMPARE(g->currentIndex().row(), 0);
        }
        QCOMPARE(g->Cells()->CellText(0, 0), QStringLiteral("5"));
    }

    void noCellFrameWithoutCurrentCell()
    {
        TMatrixGrid* g = Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2))->Grid();
        f.sheet->Surface()->setFocus();
        // Reference image of the cells taken while the grid does not have focus.
        const QImage unfocused = g->viewport()->grab().toImage();
        // Focused by the keyboard, and with the mouse over a cell, then gone.
        g->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        QVERIFY(!g->currentIndex().isValid());
        const QPoint cell = g->visualRect(g->model()->index(0, 0)).center();
        QTest::mouseMove(g->viewport(), cell);
        // Keyboard focus without a current cell, with or without the mouse over a cell, must draw
        // nothing beyond the unfocused image.
        QCOMPARE(g->viewport()->grab().toImage(), unfocused);
        QTest::mouseMove(f.sheet->Surface(), QPoint(300, 300));
        QCOMPARE(g->viewport()->grab().toImage(), unfocused);
        // A chosen cell is framed.
        g->setCurrentIndex(g->model()->index(0, 0));
        QVERIFY(g->viewport()->grab().toImage() != unfocused);
    }

    void enterWalks_data()
    {
        QTest::addColumn<QPoint>("from");   // (col, row); (-1,-1): no current cell
        QTest::addColumn<QPoint>("to");
        // Enter walks along the row and then to the start of the next row. From the last cell
        // (2,1) it wraps to (0,0), and with no current cell it starts at (0,0).
        QTest::newRow("next column") << QPoint(0, 0) << QPoint(1, 0);
        QTest::newRow("end of row") << QPoint(2, 0) << QPoint(0, 1);
        QTest::newRow("last cell") << QPoint(2, 1) << QPoint(0, 0);
        QTest::newRow("no current cell") << QPoint(-1, -1) << QPoint(0, 0);
    }
    void enterWalks()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        for (bool editing : {false, true}) {
            TMatrixGrid* g = Add(TWorksheetFixture::Make(QStringLiteral("E"), 3, 2))->Grid();
            // Both passes expect the same walk: the editing state changes nothing about where
            // Enter goes.
            g->SetEditing(editing);
            Focus(g);
            if (from.x() >= 0)
                g->setCurrentIndex(g->model()->index(from.y(), from.x()));
            else
                TForm1::ClearSelection(g);
            QTest::keyClick(g, Qt::Key_Return);
            QCOMPARE(QPoint(g->currentIndex().column(), g->currentIndex().row()), to);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));   // Enter never reaches a cell
            // The destination cell still reads "0": Enter opens no editor and writes nothing.
            QCOMPARE(g->Cells()->CellText(to.x(), to.y()), QStringLiteral("0"));
        }
    }

    void keyFilter_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("keys");   // '\b' is Backspace
        QTest::addColumn<QString>("text");
        const QLocale ru(QLocale::Russian, QLocale::Russia);
        const QLocale c(QLocale::C);
        // Accepted characters are digits, the minus sign, the comma, the period, E or e, plus and
        // the slash; letters and blanks are dropped. Backspace still deletes, so "12\b3" gives
        // "13". In the C locale, "x" is dropped while the period and the comma pass.
        QTest::newRow("digits and comma") << ru << "-1,5" << "-1,5";
        QTest::newRow("period, E and plus pass; letters, blank swallowed") << ru << "1.2E+3 a" << "1.2E+3";
        QTest::newRow("small e") << ru << "1e-3" << "1e-3";
        QTest::newRow("a fraction's slash") << ru << "-13/9" << "-13/9";
        QTest::newRow("backspace passes") << ru << "12\b3" << "13";
        QTest::newRow("regional period passes") << c << "7x.5" << "7.5";
        QTest::newRow("comma always passes") << c << "2,5" << "2,5";
    }
    void keyFilter()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("K"), 2, 2, {4, 4, 4, 4}));
        f.sheet->Doc().Edit.Begin(f.IndexOf(tile), QStringLiteral("Редактировать «K»"));
        TMatrixGrid* g = tile->Grid();
        Focus(g);
        g->setCurrentIndex(g->model()->index(0, 0));
        // Each key goes to whatever widget holds focus at that moment, because the first accepted
        // key opens a line editor that must receive the rest.
        for (QChar ch : keys) {
            QWidget* target = QApplication::focusWidget();
            if (ch == u'\b')
                QTest::keyClick(target, Qt::Key_Backspace);
            else
                QTest::keyClick(target, ch.toLatin1());
        }
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        // Return commits the text and moves on to cell (1,0), whose text stays "4".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(g->Cells()->CellText(0, 0), text);
        QCOMPARE(QPoint(g->currentIndex().column(), g->currentIndex().row()), QPoint(1, 0));
        QCOMPARE(g->Cells()->CellText(1, 0), QStringLiteral("4"));
    }

    void normalModeIgnoresTyping()
    {
        TMatrixGrid* g = Add(TWorksheetFixture::Make(QStringLiteral("K"), 2, 2))->Grid();
        Focus(g);
        g->setCurrentIndex(g->model()->index(0, 0));
        // Outside editing, typing opens no editor: the focus stays on the grid and the cell keeps
        // "0".
        QTest::keyClicks(g, QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        QCOMPARE(g->Cells()->CellText(0, 0), QStringLiteral("0"));
    }

    void exitGuard_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("normal mode") << false;
        QTest::newRow("editing mode") << true;
    }
    void exitGuard()
    {
        QFETCH(bool, editing);
        TMatrixGrid* a = Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2))->Grid();
        // B is placed at (200,10), apart from A, so that moving the focus from A to B is a real
        // exit from A's grid.
        TMatrixGrid* b = Add(TWorksheetFixture::Make(QStringLiteral("B"), 2, 2), {200, 10})->Grid();
        a->SetEditing(editing);
        Focus(a);
        a->setCurrentIndex(a->model()->index(1, 1));
        b->setFocus();
        // While editing, leaving the grid shows one message and keeps the focus on A. In the
        // normal state the focus moves to B with no message.
        if (editing) {
            QCOMPARE(f.platform.Messages().size(), size_t(1));
            QCOMPARE(f.platform.Messages()[0].Text, QStringLiteral("Завершите редактирование и сохраните матрицу"));
            QCOMPARE(f.platform.Messages()[0].Caption, QStringLiteral("Редактирование"));
            QCOMPARE(f.platform.Messages()[0].Icon, TMsgIcon::Information);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(a));
        } else {
            QVERIFY(f.platform.Messages().empty());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b));
        }
        // The chosen cell is kept for the cofactor, shown again when the grid is back.
        QCOMPARE(a->currentIndex(), a->model()->index(1, 1));
    }

    void editorStaysInGrid()
    {
        // Opening the cell editor is no exit from the grid.
        TMatrixGrid* g = Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2))->Grid();
        g->SetEditing(true);
        Focus(g);
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, '5');
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QVERIFY(f.platform.Messages().empty());
        // ActiveGrid still reports the grid while its cell editor has the focus.
        QCOMPARE(f.sheet->ActiveGrid(), g);   // the editor stands for its grid
    }

    void accessors()
    {
        Add(TWorksheetFixture::Make(QStringLiteral("First"), 1, 1));
        TTilePanel* tile = Add(TWorksheetFixture::Make(QStringLiteral("Second"), 2, 1), {100, 10});
        // A right press is enough to focus the second tile's grid, and every accessor then reports
        // that tile, its matrix and its title "Second".
        QTest::mousePress(tile->Grid()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(tile->Grid()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tile->Grid()));
        QCOMPARE(f.sheet->ActiveGrid(), tile->Grid());
        QCOMPARE(f.sheet->ActiveTile(), tile);
        QCOMPARE(f.sheet->ActiveMatrix(), f.sheet->MatrixList[1].Object);
        QCOMPARE(f.sheet->GetActiveTitle(), QStringLiteral("Second"));

        tile->Grid()->clearFocus();
        // With no grid focused, ActiveMatrix raises an error. Guarded returns false for it and
        // shows a message carrying "(Invalid class typecast)".
        QVERIFY(!f.sheet->Guarded([&] { f.sheet->ActiveMatrix(); }));
        QVERIFY(f.Says(f.platform.Messages().back().Text, QStringLiteral("(Invalid class typecast)")));
    }
};

QTEST_MAIN(TestWorksheetTiles)
#include "tst_worksheet_tiles.moc"
