// Files dropped from a file manager. The drags arrive at the frame's window
// and go, as the platform's drops do, to the widget under the point that
// takes them: worksheet files open in worksheet windows, matrix text files
// dropped on a worksheet become tiles there, and every other file is refused
// with one message.

#include "MDIMain.h"
#include "Matrix.h"
#include "ScriptedPlatform.h"
#include "Surface.h"
#include "TilePanel.h"
#include "MatrixGrid.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <bit>
#include <memory>

#include "tools/ExchangeExpected.h"

namespace {

// Returns false when the file cannot be opened for writing or fewer bytes were written than given;
// the QFile closes when it leaves scope, so the bytes are on disk once this returns.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Elements column after column.
QList<double> Elements(const TMatrix& m)
{
    // Items is walked as a list of columns, so the text "1\t2\r\n3\t4\r\n" (rows 1 2 and 3 4)
    // reads back as {1, 3, 2, 4}.
    QList<double> values;
    for (const auto& column : m.Data.Items)
        values.append(QList<double>(column.begin(), column.end()));
    return values;
}

} // namespace

// Qt Test runs init before and cleanup after each test function, so every case gets a fresh
// platform and temporary directory; the frame is built only in Start, after the case has written
// the files it needs.
class TestShellDrop : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void worksheetGoesIntoEmptyActiveWorksheet();
    void worksheetOpensBesideOneInUse_data();
    void worksheetOpensBesideOneInUse();
    void severalWorksheets();
    void worksheetDroppedOnASurfaceReachesTheFrame();
    void textFileBecomesTileAtDropPoint_data();
    void textFileBecomesTileAtDropPoint();
    void severalTextFilesStepApart();
    void textFileThatIsNoMatrixIsRefused();
    void matrixFilesBecomeTiles_data();
    void matrixFilesBecomeTiles();
    void otherFilesAreRefused_data();
    void otherFilesAreRefused();
    void addressesThatAreNoFilesAreNotTaken();

private:
    void Start();
    TForm1* Active() const { return frame_->ActiveWorksheet(); }
    // Creation order puts the start-up worksheet at index 0 and later windows in the order they
    // were opened, which severalWorksheets relies on.
    QList<QMdiSubWindow*> Windows() const { return frame_->MdiArea()->subWindowList(QMdiArea::CreationOrder); }
    // Paths lie inside the temporary directory made in init, so they are only valid while dir_
    // exists.
    QString At(const QString& name) const { return dir_->filePath(name); }
    // A worksheet file holding one 2 x 1 matrix named `name`.
    bool WriteWorksheet(const QString& file, const QString& name);
    // Points of the frame's window: on the bare client area, and on the surface of a worksheet.
    QPoint OnClientArea() const;
    QPoint OnSurface(TForm1* sheet, QPoint p) const;
    // Drags `urls` onto the frame's window at `at` and drops them there;
    // returns whether the drop was taken. What it starts runs before it returns.
    bool Drop(const QList<QUrl>& urls, QPoint at);
    // Names are taken relative to the temporary directory and dropped together, in the order
    // given.
    bool DropFiles(const QStringList& files, QPoint at);

    // The frame is built with a reference to this platform, which is why cleanup destroys frame_
    // before platform_.
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<TForm3> frame_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestShellDrop::init()
{
    // Set before the platform and any frame exist, so everything they build sees the same default
    // locale as the Russian texts compared below.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->InstallEngineMessageHandler();
    dir_ = std::make_unique<QTemporaryDir>();
    // A failed QVERIFY in init fails the test function before it runs.
    QVERIFY(dir_->isValid());
}

void TestShellDrop::cleanup()
{
    // The frame goes first because it refers to the platform; the problem check follows, so
    // anything reported while the frame is torn down also fails the test.
    frame_.reset();
    if (platform_)
        QVERIFY2(platform_->Problems().isEmpty(), qPrintable(platform_->Problems()));
    platform_.reset();
    dir_.reset();
    // Widgets removed with deleteLater are destroyed only when deferred deletes are flushed;
    // without this the check below could see windows that are already on their way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Waits up to 1000 ms for no top-level widget to remain, so a leftover window fails this test
    // instead of a later one.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 1000);
}

void TestShellDrop::Start()
{
    // The platform is shared with WriteWorksheet, which may already have used it before this frame
    // exists.
    frame_ = std::make_unique<TForm3>(*platform_);
    frame_->show();
    // The drag events are sent to the frame's native window and the drop points are mapped through
    // real geometry, so the window must be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
    // The one window is the start-up worksheet that the later tests drop onto or beside.
    QCOMPARE(Windows().size(), 1);
}

bool TestShellDrop::WriteWorksheet(const QString& file, const QString& name)
{
    QMdiArea area;
    // The worksheet is built in a local area of its own, not in a frame, only to write the file.
    TForm1* sheet = TForm1::CreateWorksheet(&area, QString(), *platform_, {});
    TMatrix m;
    // With Items indexed column first, Items[1][0] is the single element of the second column, so
    // the file's matrix reads back as {0, 7.5}.
    m.SetSize(2, 1);
    m.Data.Items[1][0] = 7.5;
    m.Data.Name = name.toStdString();
    m.Data.Left = 30;
    m.Data.Top = 20;
    sheet->AddMatrixTile(&m, QString(), false);
    // Queued before the save so that the save-file request SaveWorksheet makes is answered with
    // this path.
    platform_->QueueSaveFile(At(file));
    const bool saved = sheet->SaveWorksheet();
    // Clearing the log keeps prompts and messages from writing the fixture out of the checks the
    // test makes afterwards, such as Messages().empty().
    platform_->ClearLog();
    return saved;
}

QPoint TestShellDrop::OnClientArea() const
{
    // The bottom right corner of the client area lies beyond the first worksheet window.
    const QWidget* viewport = frame_->MdiArea()->viewport();
    // Mapped into the frame's coordinates, which are the coordinates Drop hands to the frame's
    // window.
    return viewport->mapTo(frame_.get(), QPoint(viewport->width() - 4, viewport->height() - 4));
}

QPoint TestShellDrop::OnSurface(TForm1* sheet, QPoint p) const
{
    // Goes through global coordinates because the surface sits inside a subwindow of the frame
    // rather than directly in it.
    return frame_->mapFromGlobal(sheet->Surface()->mapToGlobal(p));
}

bool TestShellDrop::Drop(const QList<QUrl>& urls, QPoint at)
{
    // The mime data lives on the stack for the whole function; the three events are delivered
    // synchronously, so it outlives them all.
    QMimeData data;
    data.setUrls(urls);
    QWindow* window = frame_->windowHandle();
    // Enter, move and drop follow the order of a real drag; Qt delivers a drop to a widget only
    // after that widget accepted the drag on enter or move.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // The drop's work is queued, so that the file manager has its answer first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Both the enter and the drop have to be accepted, so a refusal at either step gives false.
    return enter.isAccepted() && drop.isAccepted();
}

bool TestShellDrop::DropFiles(const QStringList& files, QPoint at)
{
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(At(file));
    return Drop(urls, at);
}

void TestShellDrop::worksheetGoesIntoEmptyActiveWorksheet()
{
    QVERIFY(WriteWorksheet(QStringLiteral("a.hws"), QStringLiteral("A")));
    Start();
    TForm1* sheet = Active();
    QVERIFY(DropFiles({QStringLiteral("a.hws")}, OnClientArea()));

    // The start-up worksheet was empty and unmodified, so the file fills it in place instead of
    // opening a second window.
    QCOMPARE(Windows().size(), 1);
    QCOMPARE(Active(), sheet);
    QCOMPARE(sheet->FileName, At(QStringLiteral("a.hws")));
    QCOMPARE(sheet->MatrixList.Count(), 1);
    QCOMPARE(sheet->MatrixList[0].String, QStringLiteral("A"));
    // {0, 7.5} is the 2 x 1 matrix WriteWorksheet built, read back column after column.
    QCOMPARE(Elements(*sheet->MatrixList[0].Object), QList<double>({0, 7.5}));
    QVERIFY(!sheet->Modified);
    QCOMPARE(ShownTitle(Windows()[0]), QStringLiteral("Файл - \"a.hws\""));
    QVERIFY(platform_->Messages().empty());
}

void TestShellDrop::worksheetOpensBesideOneInUse_data()
{
    QTest::addColumn<bool>("withTile");
    QTest::addColumn<bool>("modified");
    // Either a modification or a tile is enough for the start-up worksheet to count as in use.
    QTest::newRow("empty but modified") << false << true;
    QTest::newRow("holds a tile") << true << false;
}

void TestShellDrop::worksheetOpensBesideOneInUse()
{
    QFETCH(bool, withTile);
    QFETCH(bool, modified);
    QVERIFY(WriteWorksheet(QStringLiteral("a.hws"), QStringLiteral("A")));
    Start();
    TForm1* first = Active();
    if (withTile) {
        TMatrix m;
        m.SetSize(1, 1);
        m.Data.Name = "Z";
        first->AddMatrixTile(&m, QString(), false);
    }
    first->Modified = modified;

    // The drop now has to open a second window, which becomes the active one.
    QVERIFY(DropFiles({QStringLiteral("a.hws")}, OnClientArea()));
    QCOMPARE(Windows().size(), 2);
    TForm1* opened = Active();
    QVERIFY(opened != first);
    QCOMPARE(opened->FileName, At(QStringLiteral("a.hws")));
    QCOMPARE(opened->MatrixList.Count(), 1);
    QVERIFY(!opened->Modified);
    // The worksheet in use is left as it was.
    QCOMPARE(first->FileName, QStringLiteral("Новый"));
    QCOMPARE(first->MatrixList.Count(), withTile ? 1 : 0);
    QCOMPARE(first->Modified, modified);
}

void TestShellDrop::severalWorksheets()
{
    QVERIFY(WriteWorksheet(QStringLiteral("a.hws"), QStringLiteral("A")));
    QVERIFY(WriteWorksheet(QStringLiteral("b.hws"), QStringLiteral("B")));
    Start();
    // The first file fills the empty start-up window and the second opens a new one, so the two
    // windows hold a then b in creation order.
    QVERIFY(DropFiles({QStringLiteral("a.hws"), QStringLiteral("b.hws")}, OnClientArea()));

    const QList<QMdiSubWindow*> windows = Windows();
    QCOMPARE(windows.size(), 2);
    const auto sheetOf = [](QMdiSubWindow* w) { return qobject_cast<TForm1*>(w->widget()); };
    QCOMPARE(sheetOf(windows[0])->FileName, At(QStringLiteral("a.hws")));
    QCOMPARE(sheetOf(windows[0])->MatrixList[0].String, QStringLiteral("A"));
    QCOMPARE(sheetOf(windows[1])->FileName, At(QStringLiteral("b.hws")));
    QCOMPARE(sheetOf(windows[1])->MatrixList[0].String, QStringLiteral("B"));
}

void TestShellDrop::worksheetDroppedOnASurfaceReachesTheFrame()
{
    QVERIFY(WriteWorksheet(QStringLiteral("a.hws"), QStringLiteral("A")));
    Start();
    TForm1* sheet = Active();
    // Dropped on a worksheet's surface, a worksheet file still ends up where a drop on the client
    // area would put it: in the empty start-up worksheet.
    QVERIFY(DropFiles({QStringLiteral("a.hws")}, OnSurface(sheet, QPoint(100, 100))));
    QCOMPARE(Windows().size(), 1);
    QCOMPARE(sheet->FileName, At(QStringLiteral("a.hws")));
    QCOMPARE(sheet->MatrixList.Count(), 1);
}

void TestShellDrop::textFileBecomesTileAtDropPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::newRow("inside") << QPoint(130, 70);
    // A drop at the surface's very corner must leave the tile at (0, 0) exactly.
    QTest::newRow("the corner (0, 0)") << QPoint(0, 0);
}

void TestShellDrop::textFileBecomesTileAtDropPoint()
{
    QFETCH(QPoint, point);
    QVERIFY(WriteBytes(At(QStringLiteral("m.txt")), "1\t2\r\n3\t4\r\n"));
    Start();
    TForm1* sheet = Active();
    // The mouse has moved on by the time the name is given.
    platform_->SetCursorPos(sheet->Surface()->mapToGlobal(QPoint(300, 300)));
    // Answers the single name prompt the text file raises.
    platform_->QueueInput(QStringLiteral("M"));
    QVERIFY(DropFiles({QStringLiteral("m.txt")}, OnSurface(sheet, point)));

    QCOMPARE(platform_->Prompts().size(), size_t(1));
    QCOMPARE(platform_->Prompts()[0].Caption, QStringLiteral("Название матрицы"));
    QCOMPARE(sheet->MatrixList.Count(), 1);
    QCOMPARE(sheet->MatrixList[0].String, QStringLiteral("M"));
    const TMatrix* m = sheet->MatrixList[0].Object;
    // The rows 1 2 and 3 4 of the file, read back column after column.
    QCOMPARE(Elements(*m), QList<double>({1, 3, 2, 4}));
    // The document record and the tile widget both sit at the drop point, not at the cursor
    // position (300, 300) set above.
    QCOMPARE(sheet->Document().Tile(0).Pos, point);
    QCOMPARE(sheet->Tile(0)->pos(), point);
    // Adding the tile marks the worksheet modified, unlike loading a worksheet file.
    QVERIFY(sheet->Modified);
    QCOMPARE(Windows().size(), 1);
}

void TestShellDrop::severalTextFilesStepApart()
{
    QVERIFY(WriteBytes(At(QStringLiteral("a.txt")), "1"));
    // The extension is given in capitals; the file is still taken as a matrix file.
    QVERIFY(WriteBytes(At(QStringLiteral("b.TXT")), "2 3"));
    Start();
    TForm1* sheet = Active();
    // The names are taken in drop order: A for a.txt, then B for b.TXT.
    platform_->QueueInput(QStringLiteral("A"));
    platform_->QueueInput(QStringLiteral("B"));
    QVERIFY(DropFiles({QStringLiteral("a.txt"), QStringLiteral("b.TXT")}, OnSurface(sheet, QPoint(50, 60))));
    QCOMPARE(sheet->MatrixList.Count(), 2);
    const TMatrix* a = sheet->MatrixList[0].Object;
    const TMatrix* b = sheet->MatrixList[1].Object;
    QCOMPARE(Elements(*a), QList<double>({1}));
    // "2 3" is one row of two numbers, so it reads as two columns holding 2 and 3.
    QCOMPARE(Elements(*b), QList<double>({2, 3}));
    // The first at the drop point; the second beside it, covering nothing.
    QCOMPARE(sheet->Document().Tile(0).Pos, QPoint(50, 60));
    QVERIFY(!sheet->Tile(0)->geometry().intersects(sheet->Tile(1)->geometry()));
    // The second tile keeps the drop point's y and moves along x only.
    QCOMPARE(sheet->Document().Tile(1).Pos.y(), 60);
    // The keyboard goes to the last of them.
    QVERIFY(sheet->Tile(1)->ShownGrid() && sheet->Tile(1)->ShownGrid()->HoldsFocus());
}

// Neither the import nor the reader takes it: the refusal names the row and
// column, under the file's name.
void TestShellDrop::textFileThatIsNoMatrixIsRefused()
{
    // The second tab-separated field of the only row is not a number, so the refusal points at row
    // 1, column 2.
    QVERIFY(WriteBytes(At(QStringLiteral("bad.txt")), "1\t\xD0\xB0\xD0\xB1\xD0\xB2\n"));
    Start();
    TForm1* sheet = Active();
    QVERIFY(DropFiles({QStringLiteral("bad.txt")}, OnSurface(sheet, QPoint(40, 40))));
    QCOMPARE(platform_->Messages().size(), size_t(1));
    QCOMPARE(platform_->Messages()[0].Text, QStringLiteral("Строка 1, столбец 2: «абв» — не число."));
    QCOMPARE(platform_->Messages()[0].Caption, QStringLiteral("Чтение «bad.txt»"));
    // The file is refused before any name is asked for.
    QVERIFY(platform_->Prompts().empty());
    QCOMPARE(sheet->MatrixList.Count(), 0);
    QVERIFY(sheet->Surface()->Items().isEmpty());
    // Nothing was added, so the worksheet stays unmodified.
    QVERIFY(!sheet->Modified);
}

// Files of Calc, NumPy and SciPy dropped on a worksheet read to the doubles
// those tools read (tests/data/exchange/expected.txt); Calc's header row is
// offered to be skipped, under the file's name.
void TestShellDrop::matrixFilesBecomeTiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("header");
    QTest::newRow("Calc's CSV, semicolons") << "calc_semicolon.csv" << true;
    QTest::newRow("Calc's CSV, commas") << "calc_comma.csv" << true;
    QTest::newRow("numpy.save") << "f8_c.npy" << false;
    QTest::newRow("scipy.io.mmwrite, symmetric") << "mm_symmetric.mtx" << false;
}

void TestShellDrop::matrixFilesBecomeTiles()
{
    QFETCH(QString, file);
    QFETCH(bool, header);
    const QString data = QStringLiteral(EXCHANGE_DATA);
    // Copied into the temporary directory under its own name, so the drop sees the same name as
    // the caption compared below.
    QVERIFY(QFile::copy(data + QLatin1Char('/') + file, At(file)));
    const std::optional<TExpectedReading> expected = ExpectedReading(data, file, ',');
    QVERIFY(expected);
    Start();
    TForm1* sheet = Active();
    if (header)
        platform_->QueueChoice(0);
    platform_->QueueInput(QStringLiteral("M"));
    QVERIFY(DropFiles({file}, OnSurface(sheet, QPoint(60, 50))));

    if (header) {
        QCOMPARE(platform_->Prompts()[0].Kind, TPromptKind::Choice);
        QCOMPARE(platform_->Prompts()[0].Caption, "Чтение «" + file + "»");
        QCOMPARE(platform_->Prompts()[0].Initial, QStringLiteral("Пропустить|Отмена"));
    }
    QVERIFY(platform_->Messages().empty());
    QCOMPARE(sheet->MatrixList.Count(), 1);
    const TMatrix* m = sheet->MatrixList[0].Object;
    QCOMPARE(m->Data.RowCount, expected->Rows);
    QCOMPARE(m->Data.ColCount, expected->Cols);
    // The bits are compared because QCOMPARE compares doubles fuzzily; this way signed zeros and
    // NaNs must match exactly too. ByRows is row after row while Items is column first, so with 3
    // columns the element at row 1, column 2 is ByRows[5] and Items[2][1].
    for (int j = 0; j < expected->Rows; ++j)
        for (int i = 0; i < expected->Cols; ++i)
            QCOMPARE(std::bit_cast<quint64>(m->Data.Items[size_t(i)][size_t(j)]),
                     std::bit_cast<quint64>(expected->ByRows[j * expected->Cols + i]));
    QCOMPARE(sheet->Document().Tile(0).Pos, QPoint(60, 50));
}

void TestShellDrop::otherFilesAreRefused_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("onSurface");
    QTest::addColumn<QString>("refused");

    QTest::newRow("a picture on the client area") << QStringList{"picture.png"} << false << "picture.png";
    QTest::newRow("a picture on a worksheet") << QStringList{"picture.png"} << true << "picture.png";
    // A matrix file dropped beside the worksheets is refused, as it has no worksheet to become a
    // tile of.
    QTest::newRow("a text file beside the worksheets") << QStringList{"m.txt"} << false << "m.txt";
    QTest::newRow("a CSV beside the worksheets") << QStringList{"m.csv"} << false << "m.csv";
    // When a drop holds any file that is refused on a worksheet, the matrix file with it is
    // refused as well, and the names are listed in drop order, separated by ", ".
    QTest::newRow("a text file with a picture, on a worksheet")
        << QStringList{"m.txt", "picture.png"} << true << "m.txt, picture.png";
}

void TestShellDrop::otherFilesAreRefused()
{
    QFETCH(QStringList, files);
    QFETCH(bool, onSurface);
    QFETCH(QString, refused);
    QVERIFY(WriteBytes(At(QStringLiteral("m.txt")), "1 2"));
    QVERIFY(WriteBytes(At(QStringLiteral("m.csv")), "1;2"));
    QVERIFY(WriteBytes(At(QStringLiteral("picture.png")), "\x89PNG"));
    Start();
    TForm1* sheet = Active();
    // A refused drop still counts as taken, since the frame answers it with a message; only the
    // files are not opened.
    QVERIFY(DropFiles(files, onSurface ? OnSurface(sheet, QPoint(50, 50)) : OnClientArea()));

    QCOMPARE(platform_->Messages().size(), size_t(1));
    QCOMPARE(platform_->Messages()[0].Text,
             "Не открыты: " + refused
                 + ".\nВ окно программы перетаскивают рабочие листы (*.hws), а на рабочий лист — файлы матриц "
                   "(*.txt, *.csv, *.tsv, *.npy, *.mtx).");
    QCOMPARE(platform_->Messages()[0].Caption, QStringLiteral("Перетаскивание файлов"));
    // A single information message covers the whole drop, whatever number of files it refused.
    QCOMPARE(platform_->Messages()[0].Icon, TMsgIcon::Information);
    QCOMPARE(Windows().size(), 1);
    QCOMPARE(sheet->MatrixList.Count(), 0);
    QCOMPARE(sheet->FileName, QStringLiteral("Новый"));
}

void TestShellDrop::addressesThatAreNoFilesAreNotTaken()
{
    Start();
    TForm1* sheet = Active();
    // Addresses that are not local files make Drop return false and show no message, unlike the
    // local files above that are refused with one.
    QVERIFY(!Drop({QUrl(QStringLiteral("https://example.org/m.txt"))}, OnSurface(sheet, QPoint(50, 50))));
    QVERIFY(!Drop({QUrl(QStringLiteral("https://example.org/a.hws"))}, OnClientArea()));
    QVERIFY(platform_->Messages().empty());
    QCOMPARE(Windows().size(), 1);
    QCOMPARE(sheet->MatrixList.Count(), 0);
}

QTEST_MAIN(TestShellDrop)
#include "tst_shell_drop.moc"
