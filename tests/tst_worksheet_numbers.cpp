// Numbers a user can read and trust: no cell cuts its number, the digit count
// is one choice for every grid, one tile at a time shows its current cell,
// new tiles land in view on free room, and an exactly singular matrix never
// gets an "inverse".

#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QScrollArea>

#include <bit>
#include <cmath>

#include "ClipboardText.h"
#include "Placement.h"
#include "TileMenuFixture.h"

using Values = QList<double>;

namespace {

QImage Rendered(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    w->render(&image);
    return image;
}

// Wilkinson's W-: tridiagonal, 1 beside the diagonal, diagonal m .. -m. Its
// determinant is exactly 0.
TMatrix WilkinsonMinus(int n)
{
    TMatrix w = TWorksheetFixture::Make(QStringLiteral("W"), n, n);
    const int m = n / 2;
    for (int i = 1; i <= n; ++i) {
        w.SetElement(i, i, double(m - (i - 1)));
        if (i < n) {
            w.SetElement(i, i + 1, 1.0);
            w.SetElement(i + 1, i, 1.0);
        }
    }
    return w;
}

// B * C with B n x (n - 1) and C (n - 1) x n of small integers: every element
// is an exact integer, and the rank is at most n - 1.
TMatrix RankDeficient(int n, unsigned seed)
{
    TMatrix b;
    b.SetSize(n - 1, n);
    TMatrix c;
    c.SetSize(n, n - 1);
    unsigned state = seed;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return double(int((state >> 16) % 19) - 9);
    };
    for (auto& column : b.Data.Items)
        for (double& v : column)
            v = next();
    for (auto& column : c.Data.Items)
        for (double& v : column)
            v = next();
    std::unique_ptr<TMatrix> product = b.Product(c, false);
    product->Data.Name = "R";
    return *product;
}

} // namespace

Q_DECLARE_METATYPE(TMatrix)

class TestWorksheetNumbers : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        TCellFormat::Instance().SetDigits(TCellFormat::kDefaultDigits);
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
    }

    // Every cell's text fits its column, as the grid's own font measures it,
    // and the tooltip gives the whole value.
    void cellsNeverCut_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("value");
        for (int digits : {3, 15})
            for (double value : {4.76e-21, -0.000123456, 1.5e300, std::nan(""), -1.0 / 3, 8.88e-16, 12345678.0})
                QTest::addRow("%d digits, %g", digits, value) << digits << value;
    }
    void cellsNeverCut()
    {
        QFETCH(int, digits);
        QFETCH(double, value);
        TCellFormat::Instance().SetDigits(digits);
        TTilePanel* tile = f.Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, {value, 1, 2, 3}));
        TMatrixGrid* g = tile->Grid();
        const QFontMetrics metrics(g->font());
        int columns = 0;
        for (int c = 0; c < 2; ++c) {
            columns += g->columnWidth(c);
            QVERIFY(g->columnWidth(c) >= TMatrixGrid::kDefaultColWidth + 1);
            for (int r = 0; r < 2; ++r) {
                const QString text = g->Cells()->CellText(c, r);
                QVERIFY2(metrics.horizontalAdvance(text) + g->CellMargins() <= g->columnWidth(c) - 1,
                         qPrintable(text));
            }
        }
        QCOMPARE(g->width(), columns + 2);
        QCOMPARE(tile->width(), g->width());
        const QString tip = g->model()->index(0, 0).data(Qt::ToolTipRole).toString();
        QCOMPARE(tip, QString::fromStdString(ClipboardNumber(value, ',')));
    }

    // One choice of digits for every grid of every worksheet, remembered.
    void digitsForEveryGrid()
    {
        TTilePanel* a = f.Add(TWorksheetFixture::Make(QStringLiteral("A"), 1, 1, {1.0 / 3}));
        TForm1* second = TForm1::CreateWorksheet(f.area.get(), QString(), f.platform, {});
        TMatrix b = TWorksheetFixture::Make(QStringLiteral("B"), 1, 1, {2.0 / 3});
        b.Data.Left = b.Data.Top = 10;
        second->AddMatrixTile(&b, QString(), false);
        const int narrow = a->width();
        QCOMPARE(a->Grid()->Cells()->CellText(0, 0), QStringLiteral("0,333"));

        QAction* ten = f.sheet->MenuItem(QStringLiteral("CellDigits10"));
        QVERIFY(f.sheet->MenuItem(QStringLiteral("CellDigits3"))->isChecked());
        ten->trigger();
        QCOMPARE(a->Grid()->Cells()->CellText(0, 0), QStringLiteral("0,3333333333"));
        QCOMPARE(second->Tile(0)->Grid()->Cells()->CellText(0, 0), QStringLiteral("0,6666666667"));
        QVERIFY(a->width() > narrow);
        QVERIFY(ten->isChecked());
        QVERIFY(second->MenuItem(QStringLiteral("CellDigits10"))->isChecked());
        QCOMPARE(f.platform.Setting(QStringLiteral("cellDigits"), 0).toInt(), 10);
        // The elements keep every digit whatever the grid shows.
        QCOMPARE(f.sheet->MatrixList[0].Object->Data.Items[0][0], 1.0 / 3);
    }

    // Only the grid with the focus shows its current cell, and its name is
    // marked; a grid left keeps its cell for the cofactor.
    void oneCurrentTile()
    {
        TTilePanel* a = f.Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, {1, 2, 3, 4}), {10, 10});
        TTilePanel* b = f.Add(TWorksheetFixture::Make(QStringLiteral("B"), 2, 2, {1, 2, 3, 4}), {200, 10});
        TTileMenuFixture::Focus(a->Grid());
        const QImage plain = Rendered(b->Grid());
        TTileMenuFixture::Focus(b->Grid());
        b->Grid()->setCurrentIndex(b->Grid()->model()->index(1, 0));
        const QImage marked = Rendered(b->Grid());
        QVERIFY(marked != plain);
        QCOMPARE(b->NameLabel()->backgroundRole(), QPalette::Highlight);

        TTileMenuFixture::Focus(a->Grid());
        a->Grid()->setCurrentIndex(a->Grid()->model()->index(0, 0));
        QCOMPARE(Rendered(b->Grid()), plain);
        QCOMPARE(b->Grid()->currentIndex(), b->Grid()->model()->index(1, 0));
        QCOMPARE(b->NameLabel()->backgroundRole(), QPalette::Window);
        QCOMPARE(a->NameLabel()->backgroundRole(), QPalette::Highlight);

        // Back in B, the cofactor takes the cell it kept.
        TTileMenuFixture::Focus(b->Grid());
        QCOMPARE(Rendered(b->Grid()), marked);
        f.Trigger("N6");
        QCOMPARE(f.platform.Messages().back().Text, QStringLiteral("Алгебраическое дополнение равно -3"));
    }

    // Edit mode changes only what was typed or pasted: every other element
    // keeps its double bit for bit, whatever the grid showed.
    void untypedElementsKeepTheirBits_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QList<int>>("changed");   // indices of the elements typed, column after column
        QTest::newRow("nothing typed") << "save" << QList<int>{};
        QTest::newRow("one cell typed") << "type" << QList<int>{1};
        QTest::newRow("resize larger") << "resize" << QList<int>{};
        QTest::newRow("paste into cells") << "paste" << QList<int>{2, 3};
    }
    void untypedElementsKeepTheirBits()
    {
        QFETCH(QString, sequence);
        QFETCH(QList<int>, changed);
        const Values start{1.0 / 3, 1234567.891, -2.0 / 7, 4.76e-21};
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, start));
        TMatrixGrid* g = tile->Grid();
        f.Trigger("N2");
        if (sequence == QLatin1String("type"))
            g->Cells()->SetCellText(0, 1, QStringLiteral("5"));
        if (sequence == QLatin1String("resize")) {
            f.platform.QueueInput(QStringLiteral("3"));
            f.platform.QueueInput(QStringLiteral("3"));
            f.Trigger("N1");
        }
        if (sequence == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("8\n9\n"));
            g->setCurrentIndex(g->model()->index(0, 1));
            f.Trigger("PasteMatrix");
        }
        f.Trigger("C1");
        const TSimpMatrix& data = f.MatrixOf(tile).Data;
        for (int k = 0; k < start.size(); ++k) {
            if (changed.contains(k))
                continue;
            QCOMPARE(std::bit_cast<quint64>(data.Items[size_t(k / 2)][size_t(k % 2)]), std::bit_cast<quint64>(start[k]));
        }
        if (sequence == QLatin1String("type"))
            QCOMPARE(data.Items[0][1], 5.0);
        if (sequence == QLatin1String("paste"))
            QCOMPARE(data.Items[1][0], 8.0);
    }

    void freeRoom_data()
    {
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QList<QRect>>("taken");
        QTest::addColumn<QPoint>("placed");
        const QRect a(100, 100, 30, 60);
        QTest::newRow("free: as wanted") << QPoint(10, 10) << QList<QRect>{a} << QPoint(10, 10);
        QTest::newRow("past the right edge: into view") << QPoint(380, 10) << QList<QRect>{} << QPoint(360, 10);
        QTest::newRow("past the bottom edge: into view") << QPoint(10, 290) << QList<QRect>{} << QPoint(10, 270);
        QTest::newRow("left of view: into view") << QPoint(-30, 5) << QList<QRect>{} << QPoint(0, 5);
        QTest::newRow("on a tile: right of it, the nearer") << QPoint(100, 100) << QList<QRect>{a} << QPoint(130, 100);
        QTest::newRow("right is full: below it")
            << QPoint(100, 100) << QList<QRect>{a, QRect(130, 90, 270, 80)} << QPoint(100, 170);
    }
    void freeRoom()
    {
        QFETCH(QPoint, wanted);
        QFETCH(QList<QRect>, taken);
        QFETCH(QPoint, placed);
        QCOMPARE(FreeRoom(wanted, QSize(40, 30), QRect(0, 0, 400, 300), taken, 2), placed);
    }

    // A tile made from the menu goes where the menu was asked for, moved
    // right or down off the tile it was asked on, and fully in view.
    void newTileWhereTheMenuOpened()
    {
        TTilePanel* a = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, {1, 2, 3, 4}), {40, 30});
        f.platform.SetCursorPos(f.ScreenAt(QPoint(600, 400)));   // the mouse is elsewhere by now
        const QPoint at = a->Grid()->viewport()->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, a->Grid()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(a->Grid()->viewport(), &menu);
        f.platform.QueueInput(QStringLiteral("T"));
        f.Trigger("N20");
        f.sheet->PopupMenu1->hide();
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        const QRect placed = f.sheet->Tile(1)->geometry();
        const QPoint asked = f.sheet->Surface()->mapFromGlobal(a->Grid()->viewport()->mapToGlobal(at));
        QVERIFY(!placed.intersects(a->geometry()));
        QVERIFY(placed.x() >= asked.x() && placed.y() >= asked.y());
        QVERIFY(placed.x() - asked.x() < 100 && placed.y() - asked.y() < 100);
        auto* scroll = qobject_cast<QScrollArea*>(f.sheet->centralWidget());
        QVERIFY(QRect(QPoint(0, 0), scroll->viewport()->size()).contains(placed));
    }

    // An exactly singular matrix gives the singular message at any size and
    // makes no tile; in place it stays as it was.
    void singularInverse_data()
    {
        QTest::addColumn<TMatrix>("matrix");
        QTest::addColumn<QString>("item");
        QTest::newRow("Wilkinson W- 21, new tile") << WilkinsonMinus(21) << "N19";
        QTest::newRow("Wilkinson W- 21, in place") << WilkinsonMinus(21) << "N9";
        QTest::newRow("rank 7 of 8, new tile") << RankDeficient(8, 1) << "N19";
        QTest::newRow("rank 29 of 30, new tile") << RankDeficient(30, 2) << "N19";
        QTest::newRow("rank 59 of 60, in place") << RankDeficient(60, 3) << "N9";
    }
    void singularInverse()
    {
        QFETCH(TMatrix, matrix);
        QFETCH(QString, item);
        TTilePanel* tile = f.AddFocused(matrix);
        const std::vector<std::vector<double>> before = f.MatrixOf(tile).Data.Items;
        f.Trigger(item.toLatin1());
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text,
                 QStringLiteral("Определитель матрицы равен 0; обратная матрица не существует!"));
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        QVERIFY(f.MatrixOf(tile).Data.Items == before);
    }

    // Beyond the range of double the exact determinant is shown in decimal.
    void exactDeterminantBeyondRange_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("2^2000") << std::ldexp(1.0, 1000) << std::ldexp(1.0, 1000)
                                << "Точный определитель равен 1,1481306952742545E+602";
        QTest::newRow("-2^2000") << -std::ldexp(1.0, 1000) << std::ldexp(1.0, 1000)
                                 << "Точный определитель равен -1,1481306952742545E+602";
        QTest::newRow("2^-2000") << std::ldexp(1.0, -1000) << std::ldexp(1.0, -1000)
                                 << "Точный определитель равен 8,7098098162172167E-603";
    }
    void exactDeterminantBeyondRange()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(QString, text);
        f.AddFocused(TWorksheetFixture::Make(QStringLiteral("D"), 2, 2, {first, 0, 0, second}));
        f.Trigger("ExactDeterminant");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text, text);
        QCOMPARE(f.platform.Messages()[0].Icon, TMsgIcon::Information);
    }
};

QTEST_MAIN(TestWorksheetNumbers)
#include "tst_worksheet_numbers.moc"
