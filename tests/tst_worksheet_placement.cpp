// Where tiles go and where the keyboard goes: a tile a command makes takes
// the focus at its first cell; F6 and Shift+F6 go from tile to tile in
// reading order; results, drops and pastes cover no tile, at 3 and at 15
// digits; more digits move tiles apart; «Упорядочить матрицы» leaves no two
// items covering each other, as one step.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollArea>

#include "TileMenuFixture.h"
#include "UndoHistory.h"

namespace {

QList<QRect> ItemRects(TForm1* sheet)
{
    QList<QRect> rects;
    for (int i = 0; i < sheet->Document().TileCount(); ++i)
        rects << sheet->Tile(i)->geometry();
    for (int i = 0; i < sheet->Document().LabelCount(); ++i)
        rects << sheet->Label(i)->geometry();
    return rects;
}

// The first pair of items that cover each other, as text; empty when none do.
QString Overlap(TForm1* sheet)
{
    const QList<QRect> rects = ItemRects(sheet);
    for (int i = 0; i < rects.size(); ++i)
        for (int j = i + 1; j < rects.size(); ++j)
            if (rects[i].intersects(rects[j]))
                return QStringLiteral("items %1 and %2 overlap").arg(i).arg(j);
    return QString();
}

TMatrix Square(const char* name, int n)
{
    QList<double> values;
    for (int k = 0; k < n * n; ++k)
        values << (k % (n + 1) == 0 ? 2.0 : 0.1234567891234 * (k + 1));
    return TWorksheetFixture::Make(QString::fromLatin1(name), n, n, values);
}

} // namespace

class TestWorksheetPlacement : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    TMatrixGrid* FocusedGrid() const { return GridOf(QApplication::focusWidget()); }
    int FocusedTile() const
    {
        TMatrixGrid* grid = FocusedGrid();
        for (int i = 0; grid && i < f.sheet->Document().TileCount(); ++i)
            if (f.sheet->Tile(i)->ShownGrid() == grid)
                return i;
        return -1;
    }

private slots:
    void init()
    {
        QVERIFY(f.Open());
        TCellFormat::Instance().SetDigits(3);
    }
    void cleanup()
    {
        TCellFormat::Instance().SetDigits(3);
        f.VerifyNothingLeft();
        QVERIFY(f.Close());
    }

    // Ctrl+M, a result and a paste: the new tile has the keyboard, at its
    // first cell, so typing goes there.
    void madeTilesTakeTheKeyboard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+M") << "new";
        QTest::newRow("a result in a new tile") << "result";
        QTest::newRow("a paste") << "paste";
    }
    void madeTilesTakeTheKeyboard()
    {
        QFETCH(QString, how);
        TTilePanel* a = f.AddFocused(Square("A", 2), {10, 10});
        f.platform.QueueInput(QStringLiteral("b"));
        if (how == QLatin1String("new")) {
            QTest::keyClick(a->Grid(), Qt::Key_M, Qt::ControlModifier);
        } else if (how == QLatin1String("result")) {
            f.Trigger("N19");
        } else {
            QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4\n"));
            QTest::keyClick(a->Grid(), Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(f.sheet->Document().TileCount(), 2);
        QCOMPARE(FocusedTile(), 1);
        QCOMPARE(FocusedGrid()->currentIndex(), FocusedGrid()->Cells()->index(0, 0));
        // «Редактировать» now acts on the new tile, not on A.
        f.Trigger("N2");
        QCOMPARE(f.sheet->Doc().Edit.Tile(), 1);
        f.Trigger("C1");
    }

    // F6 visits the tiles left to right in rows from top to bottom, and back
    // again with Shift+F6; each comes into view.
    void tileToTileInReadingOrder()
    {
        f.Add(Square("C", 2), {300, 12});
        f.Add(Square("A", 2), {10, 10});
        f.Add(Square("D", 2), {10, 900});
        f.Add(Square("B", 2), {150, 14});
        f.sheet->Surface()->setFocus();
        QStringList visited;
        for (int k = 0; k < 5; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            visited << f.sheet->Document().Tile(FocusedTile()).Name;
        }
        QCOMPARE(visited, (QStringList{"A", "B", "C", "D", "A"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(f.sheet->Document().Tile(FocusedTile()).Name, QStringLiteral("D"));
        // D lies below the window: the view scrolled to it.
        auto* scroll = qobject_cast<QScrollArea*>(f.sheet->centralWidget());
        const QRect shown(f.sheet->Surface()->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
        QVERIFY(shown.contains(f.sheet->Tile(2)->geometry()));
    }

    // A result, a drop and a paste go on free room, at 3 and at 15 digits,
    // even where the menu opened over a tile and the window is full.
    void madeTilesCoverNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("digits");
        for (int digits : {3, 15})
            for (const char* how : {"result", "drop", "paste"})
                QTest::addRow("%s, %d digits", how, digits) << QString::fromLatin1(how) << digits;
    }
    void madeTilesCoverNothing()
    {
        QFETCH(QString, how);
        QFETCH(int, digits);
        TCellFormat::Instance().SetDigits(digits);
        // Tiles all over the window.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                f.Add(Square("T", 3), {10 + 230 * col, 10 + 150 * row});
        QVERIFY2(Overlap(f.sheet).isEmpty() || digits == 15, qPrintable(Overlap(f.sheet)));
        f.Trigger("ArrangeTiles");
        QVERIFY2(Overlap(f.sheet).isEmpty(), qPrintable(Overlap(f.sheet)));
        TTilePanel* first = f.sheet->Tile(0);
        f.Focus(first->Grid());
        f.platform.QueueInput(QStringLiteral("R"));
        f.platform.SetCursorPos(f.ScreenAt(first->geometry().center()));
        if (how == QLatin1String("result")) {
            f.Trigger("N19");
        } else if (how == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\n4\t5\t6\n"));
            f.Trigger("PasteMatrix");
        } else {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("m.txt"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("1\t2\t3\r\n4\t5\t6\r\n");
            out.close();
            f.sheet->Commands().DropMatrixFiles({path}, first->geometry().center());
        }
        QCOMPARE(f.sheet->Document().TileCount(), 10);
        QVERIFY2(Overlap(f.sheet).isEmpty(), qPrintable(Overlap(f.sheet)));
    }

    // Tiles that fit side by side at 3 digits would cover each other at 15:
    // the one to the right moves, as one step of the worksheet.
    void moreDigitsMoveTilesApart()
    {
        f.Add(Square("A", 4), {10, 10});
        const QRect a = f.sheet->Tile(0)->geometry();
        f.Add(Square("B", 4), {a.right() + 4, 10});
        QVERIFY(Overlap(f.sheet).isEmpty());
        const int steps = f.sheet->History().Count();
        f.Trigger("CellDigits15");
        QVERIFY2(Overlap(f.sheet).isEmpty(), qPrintable(Overlap(f.sheet)));
        QCOMPARE(f.sheet->History().Count(), steps + 1);
        QCOMPARE(f.sheet->History().UndoText(), QStringLiteral("Раздвинуть матрицы"));
        QCOMPARE(f.sheet->Document().Tile(0).Pos, QPoint(10, 10));
    }

    // «Упорядочить матрицы»: nothing covers anything, reading order kept,
    // one step that undoes it all.
    void arrangeIsOneStep()
    {
        for (int k = 0; k < 6; ++k)
            f.Add(Square("T", 2 + k % 3), {20 + 7 * k, 30 + 5 * k});
        f.sheet->AddLabelRecord({"подпись", 25, 32});
        QVERIFY(!Overlap(f.sheet).isEmpty());
        QList<QPoint> before;
        for (int i = 0; i < f.sheet->Document().TileCount(); ++i)
            before << f.sheet->Document().Tile(i).Pos;
        const int steps = f.sheet->History().Count();
        f.Trigger("ArrangeTiles");
        QVERIFY2(Overlap(f.sheet).isEmpty(), qPrintable(Overlap(f.sheet)));
        QCOMPARE(f.sheet->History().Count(), steps + 1);
        f.Trigger("Undo");
        for (int i = 0; i < f.sheet->Document().TileCount(); ++i)
            QCOMPARE(f.sheet->Document().Tile(i).Pos, before[i]);
        QCOMPARE(f.sheet->Document().Label(0).Pos, QPoint(25, 32));
    }
};

QTEST_MAIN(TestWorksheetPlacement)
#include "tst_worksheet_placement.moc"
