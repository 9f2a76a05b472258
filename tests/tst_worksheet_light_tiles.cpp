// Light tiles: a tile without the focus paints its cells itself, and must look
// exactly as its grid does; the grid comes and goes with the focus and keeps
// the current cell; a worksheet of thousands of tiles loads every record.

#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <random>

#include "MatrixGrid.h"
#include "TilePanel.h"
#include "Worksheet.h"
#include "WorksheetFile.h"
#include "WorksheetFixture.h"

class TestLightTiles : public QObject {
    Q_OBJECT

    TWorksheetFixture f;

    // The cells of a tile as they are on screen now.
    static QImage Cells(TTilePanel* tile)
    {
        const QRect cells(0, 16, tile->width(), tile->height() - 24);
        return tile->grab(cells).toImage().convertToFormat(QImage::Format_RGB32);
    }

    static int DifferentPixels(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return -1;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

private slots:
    void cleanup() { QVERIFY(f.Close()); }

    void paintsAsItsGrid_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("exact");
        for (const int digits : {3, 6, 15}) {
            QTest::addRow("%d digits", digits) << digits << false;
            QTest::addRow("%d digits, fractions", digits) << digits << true;
        }
    }

    // The same pixels, light and as a focused grid with no current cell.
    void paintsAsItsGrid()
    {
        QFETCH(int, digits);
        QFETCH(bool, exact);
        QVERIFY(f.Open());
        TCellFormat::Instance().SetDigits(digits);
        TMatrix m = TWorksheetFixture::Make(QStringLiteral("A"), 3, 3,
                                            {4.76e-21, -0.000123456, 1.5e300, 2.0 / 3.0, -7, 0, 1e6, -1.0 / 7.0, 12345.678});
        if (exact)
            m.MakeExact();
        f.sheet->AddMatrixTile(&m, QString(), false);
        TTilePanel* tile = f.sheet->Tile(0);
        QVERIFY(!tile->ShownGrid());
        const QSize lightSize = tile->size();
        const QImage light = Cells(tile);

        tile->Grid()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(tile->Grid()->hasFocus());
        QVERIFY(!tile->Grid()->currentIndex().isValid());
        QCOMPARE(tile->size(), lightSize);
        const QImage grid = Cells(tile);
        const int different = DifferentPixels(light, grid);
        if (different != 0) {
            light.save(QDir::temp().filePath(QStringLiteral("light-%1.png").arg(QTest::currentDataTag())));
            grid.save(QDir::temp().filePath(QStringLiteral("grid-%1.png").arg(QTest::currentDataTag())));
        }
        QCOMPARE(different, 0);
    }

    // Focus on another tile drops the grid; the current cell stays for the
    // cofactor and comes back with the grid.
    void gridGoesWithTheFocusAndKeepsItsCell()
    {
        QVERIFY(f.Open());
        for (const char* name : {"A", "B"}) {
            TMatrix m = TWorksheetFixture::Make(QString::fromLatin1(name), 3, 3);
            m.Data.Left = name[0] == 'A' ? 10 : 300;
            m.Data.Top = 10;
            f.sheet->AddMatrixTile(&m, QString(), false);
        }
        TTilePanel* a = f.sheet->Tile(0);
        TTilePanel* b = f.sheet->Tile(1);
        TMatrixGrid* grid = a->Grid();
        grid->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        grid->setCurrentIndex(grid->Cells()->index(2, 1));

        b->Grid()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(b->Grid()->hasFocus());
        QVERIFY(!a->ShownGrid());
        QCOMPARE(a->CurrentCell(), QPoint(1, 2));
        QCOMPARE(a->Grid()->currentIndex(), a->Grid()->Cells()->index(2, 1));

        // A grid in editing mode is not dropped: the edit keeps the focus.
        f.sheet->Commands().N2Click();
        QVERIFY(b->Grid()->Editing());
        a->Grid()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(b->Grid()->hasFocus());
        QVERIFY(b->ShownGrid());
    }

    // A click on another tile while a cell editor is open keeps the edit: the
    // box says so and the focus goes back, whether that tile is light or has
    // its grid.
    void clickElsewhereKeepsAnOpenCellEditor_data()
    {
        QTest::addColumn<bool>("otherHasGrid");
        QTest::newRow("light tile") << false;
        QTest::newRow("tile with its grid") << true;
    }

    void clickElsewhereKeepsAnOpenCellEditor()
    {
        QFETCH(bool, otherHasGrid);
        QVERIFY(f.Open());
        for (const char* name : {"A", "B"}) {
            TMatrix m = TWorksheetFixture::Make(QString::fromLatin1(name), 2, 2);
            m.Data.Left = name[0] == 'A' ? 10 : 300;
            m.Data.Top = 10;
            f.sheet->AddMatrixTile(&m, QString(), false);
        }
        TTilePanel* a = f.sheet->Tile(0);
        TTilePanel* b = f.sheet->Tile(1);
        if (otherHasGrid)
            b->Grid();
        TMatrixGrid* grid = a->Grid();
        grid->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        f.sheet->Commands().N2Click();
        grid->setCurrentIndex(grid->Cells()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_5);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != grid && grid->isAncestorOf(QApplication::focusWidget()));
        f.platform.ClearLog();

        const QPoint cell(20, 16 + 10);
        if (otherHasGrid)
            QTest::mouseClick(b->Grid()->viewport(), Qt::LeftButton, {}, b->Grid()->viewport()->mapFrom(b, cell));
        else
            QTest::mouseClick(b, Qt::LeftButton, {}, cell);
        QTRY_VERIFY(!f.platform.Messages().empty());
        QCOMPARE(f.platform.Messages().front().Text, QStringLiteral("Завершите редактирование и сохраните матрицу"));
        QTRY_VERIFY(a->ShownGrid() && a->ShownGrid()->HoldsFocus());
        QVERIFY(a->ShownGrid()->Editing());
    }

    // A file of 3000 tiles: every record comes back, bit for bit, and every
    // tile is light.
    void thousandsOfTilesLoadWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("many.hws"));
        constexpr int kTiles = 3000;
        std::mt19937_64 random(5);
        std::uniform_real_distribution<double> value(-1e3, 1e3);
        TWorksheet written;
        for (int k = 0; k < kTiles; ++k) {
            TTileRecord tile;
            tile.Matrix.SetSize(1 + k % 5, 1 + k % 7);
            for (auto& column : tile.Matrix.Data.Items)
                for (double& v : column)
                    v = value(random);
            tile.Name = QStringLiteral("T%1").arg(k);
            tile.Comment = QStringLiteral("tile %1").arg(k);
            tile.Pos = QPoint(10 + 200 * (k % 30), 10 + 150 * (k / 30));
            written.Insert(k, std::move(tile));
        }
        WriteWorksheetFile(written, path);

        QVERIFY(f.Open(path));
        QCOMPARE(f.sheet->MatrixList.Count(), kTiles);
        for (int k = 0; k < kTiles; ++k) {
            const TSimpMatrix& want = written.Tile(k).Matrix.Data;
            const TSimpMatrix& got = f.sheet->MatrixList[k].Object->Data;
            QCOMPARE(f.sheet->Document().Tile(k).Name, written.Tile(k).Name);
            QCOMPARE(f.sheet->Document().Tile(k).Comment, written.Tile(k).Comment);
            QCOMPARE(f.sheet->Document().Tile(k).Pos, written.Tile(k).Pos);
            QCOMPARE(f.sheet->Tile(k)->pos(), written.Tile(k).Pos);
            QCOMPARE(QSize(got.ColCount, got.RowCount), QSize(want.ColCount, want.RowCount));
            for (size_t c = 0; c < want.Items.size(); ++c)
                for (size_t r = 0; r < want.Items[c].size(); ++r)
                    QCOMPARE(std::bit_cast<quint64>(got.Items[c][r]), std::bit_cast<quint64>(want.Items[c][r]));
            QVERIFY(!f.sheet->Tile(k)->ShownGrid());
        }
        // The surface reaches the last tile.
        const QRect last = f.sheet->Tile(kTiles - 1)->geometry();
        QVERIFY(f.sheet->Surface()->minimumWidth() >= last.right());
        QVERIFY(f.sheet->Surface()->minimumHeight() >= last.bottom());
    }
};

QTEST_MAIN(TestLightTiles)
#include "tst_worksheet_light_tiles.moc"
