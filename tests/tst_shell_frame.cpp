// The frame window: its menu, the start-up worksheet, opening and closing
// worksheets, menu merging, and the picker as worksheets use it.

#include "MDIMain.h"
#include "MatrixGrid.h"
#include "TilePanel.h"
#include "MatrListUnit.h"
#include "Matrix.h"
#include "ScriptedPlatform.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Registering TAnswer is what lets frameHonoursCancel use it as a QTest data column.
Q_DECLARE_METATYPE(TAnswer)

namespace {

// Separators become "-" and ampersands are removed, so the lists compare captions without their
// keyboard mnemonics.
QStringList Captions(const QList<QAction*>& actions)
{
    QStringList captions;
    for (const QAction* action : actions)
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text().remove(QLatin1Char('&')));
    return captions;
}

// Records the order in which windows receive their close request; the
// window named `refusing` refuses, as a worksheet whose save prompt is
// answered Cancel does.
class CloseRecorder : public QObject {
public:
    // Installed on the subwindow itself, the filter sees its Close event before the subwindow
    // handles it.
    void Watch(QMdiSubWindow* window) { window->installEventFilter(this); }
    QStringList Order;
    QString Refusing;

protected:
    // Ignoring the event and returning true stops it from reaching the window, so that window
    // stays open and its close reports failure; every other window closes normally.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        Order << watched->objectName();
        if (watched->objectName() != Refusing)
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

// Most tests build the frame through Start; frameAndMenus builds it directly so it can check the
// bar before the first show.
class TestShellFrame : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameAndMenus();
    void startUp_data();
    void startUp();
    void startUpOnlyOnce();
    void newWindowIsActiveAndMerged();
    void newWindowsCascadeInView();
    void noWorksheetLeavesWindowAndHelp();
    void closeActive();
    void closeAllLeastRecentlyUsedFirst_data();
    void closeAllLeastRecentlyUsedFirst();
    void closingTheFrameClosesEveryWorksheet();
    void frameHonoursCancel_data();
    void frameHonoursCancel();
    void closingTheFrameAsksLeastRecentlyUsedFirst();
    void anotherWorksheetsTileTakesTheMark();
    void pickerServesTheAskingWorksheet();

private:
    void Start(const QStringList& params = {});
    QStringList Bar() const { return Captions(frame_->menuBar()->actions()); }
    // subWindowList's default order is creation order.
    QList<QMdiSubWindow*> Windows() const { return frame_->MdiArea()->subWindowList(); }
    void Trigger(const char* item) { frame_->MenuItem(QString::fromLatin1(item))->trigger(); }
    // Closed subwindows are removed through deferred deletion, so tests call this before checking
    // which windows remain.
    void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<TForm3> frame_;
};

void TestShellFrame::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
}

void TestShellFrame::cleanup()
{
    frame_.reset();
    if (platform_)
        QVERIFY2(platform_->Problems().isEmpty(), qPrintable(platform_->Problems()));
    platform_.reset();
    Settle();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 1000);
}

void TestShellFrame::Start(const QStringList& params)
{
    // The parameters go to the frame unchanged; startUp shows a path split at its blank being
    // joined again.
    frame_ = std::make_unique<TForm3>(*platform_, params);
    frame_->show();
}

void TestShellFrame::frameAndMenus()
{
    frame_ = std::make_unique<TForm3>(*platform_);
    QCOMPARE(frame_->windowTitle(), QStringLiteral("Матрицы"));
    // Before the first show there is no worksheet, so no worksheet's menu is merged into the bar.
    QCOMPARE(Bar(), (QStringList{"Окно", "Справка"}));
    // The designed items first, then ours.
    QCOMPARE(Captions(frame_->MenuItem("N1")->menu()->actions()),
             (QStringList{"Новое окно", "-", "Закрыть", "Закрыть все", "-", "Каскадом", "Мозаикой", "-"}));
    QCOMPARE(Captions(frame_->MenuItem("N11")->menu()->actions()), QStringList{"Помощь"});
    // Of the items checked here, only N12 carries a shortcut.
    for (const char* item : {"N2", "N3", "N4"})
        QVERIFY2(frame_->MenuItem(item)->shortcut().isEmpty(), item);
    QCOMPARE(frame_->MenuItem("N12")->shortcut(), QKeySequence(Qt::Key_F1));

    // Placed and sized as designed, borders included.
    frame_->show();
    QCOMPARE(frame_->frameGeometry(), QRect(201, 133, 753, 557));

    // "Помощь" does nothing.
    Trigger("N12");
    QCOMPARE(Windows().size(), 1);
    QVERIFY(platform_->Messages().empty());
    QVERIFY(platform_->Prompts().empty());
}

void TestShellFrame::newWindowsCascadeInView()
{
    Start();
    Trigger("N2");
    Trigger("N2");
    const QList<QMdiSubWindow*> windows = frame_->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(windows.size(), 3);
    const QRect area = frame_->MdiArea()->viewport()->rect();
    // The step is measured rather than fixed, so a style with a different title bar height still
    // passes; window k must then sit at (k * step, k * step).
    QCOMPARE(windows[0]->pos(), QPoint(0, 0));
    const int step = windows[1]->y();
    QVERIFY(step > 10 && step < 60);   // one title bar
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(windows[k]->pos(), QPoint(k * step, k * step));
        // Most of each window, and its whole title bar, lies in view.
        const QRect shown = windows[k]->geometry().intersected(area);
        // At least half of each window's width and of its height has to fall inside the viewport.
        QVERIFY(shown.width() * 2 >= windows[k]->width() && shown.height() * 2 >= windows[k]->height());
    }
    QCOMPARE(frame_->MdiArea()->activeSubWindow(), windows[2]);
}

void TestShellFrame::startUp_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");

    QTest::newRow("no parameters") << QStringList{} << "Новый" << "Файл - \"Новый\"";
    // An unquoted path with a blank arrives as two parameters; they are joined with one blank, and
    // the title shows only the file's own name.
    QTest::newRow("path with a blank, unquoted")
        << QStringList{"C:\\My", "Files\\a.hws"} << "C:\\My Files\\a.hws" << "Файл - \"a.hws\"";
}

void TestShellFrame::startUp()
{
    QFETCH(QStringList, params);
    QFETCH(QString, fileName);
    QFETCH(QString, title);

    Start(params);
    QCOMPARE(Windows().size(), 1);
    TForm1* sheet = frame_->ActiveWorksheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->FileName, fileName);
    QCOMPARE(ShownTitle(frame_->MdiArea()->currentSubWindow()), title);
    // A worksheet's own menu joins the bar in front of the frame's two.
    QCOMPARE(Bar(), (QStringList{"Файл", "Окно", "Справка"}));
}

void TestShellFrame::startUpOnlyOnce()
{
    Start();
    // Showing the frame again must not create a second start-up worksheet.
    frame_->hide();
    frame_->show();
    QCOMPARE(Windows().size(), 1);
}

void TestShellFrame::newWindowIsActiveAndMerged()
{
    Start();
    TForm1* first = frame_->ActiveWorksheet();
    Trigger("N2");
    QCOMPARE(Windows().size(), 2);
    TForm1* second = frame_->ActiveWorksheet();
    QVERIFY(second && second != first);
    QCOMPARE(second->FileName, QStringLiteral("Новый"));
    QCOMPARE(Bar(), (QStringList{"Файл", "Окно", "Справка"}));
    // The first action in the bar is the active worksheet's own menu, and it follows activation,
    // as the switch back below shows.
    QCOMPARE(frame_->menuBar()->actions().front(), second->FileMenu()->menuAction());

    frame_->MdiArea()->setActiveSubWindow(Windows().front());
    QCOMPARE(frame_->ActiveWorksheet(), first);
    QCOMPARE(frame_->menuBar()->actions().front(), first->FileMenu()->menuAction());
    QCOMPARE(Bar(), (QStringList{"Файл", "Окно", "Справка"}));
}

void TestShellFrame::noWorksheetLeavesWindowAndHelp()
{
    Start();
    Trigger("N3");
    // Without flushing deferred deletes, the closed window would still be in the list.
    Settle();
    QVERIFY(Windows().isEmpty());
    QCOMPARE(frame_->ActiveWorksheet(), nullptr);
    QCOMPARE(Bar(), (QStringList{"Окно", "Справка"}));

    // With none open, "Закрыть" and "Закрыть все" do nothing.
    Trigger("N3");
    Trigger("N4");
    QVERIFY(Windows().isEmpty());
    QCOMPARE(Bar(), (QStringList{"Окно", "Справка"}));
    QVERIFY(platform_->Messages().empty());

    // Once a worksheet exists again, its menu comes back at the front of the bar.
    Trigger("N2");
    QCOMPARE(Bar(), (QStringList{"Файл", "Окно", "Справка"}));
}

void TestShellFrame::closeActive()
{
    Start();
    QMdiSubWindow* first = Windows().front();
    Trigger("N2");
    QMdiSubWindow* second = frame_->MdiArea()->currentSubWindow();
    QVERIFY(second != first);
    // A QPointer turns null once its window is deleted, which the check after Settle relies on.
    QPointer<QMdiSubWindow> gone = second;
    Trigger("N3");
    Settle();
    QVERIFY(!gone);
    QCOMPARE(Windows(), QList<QMdiSubWindow*>{first});
    // After the active window is gone, the remaining one becomes current.
    QCOMPARE(frame_->MdiArea()->currentSubWindow(), first);
}

void TestShellFrame::closeAllLeastRecentlyUsedFirst_data()
{
    QTest::addColumn<QString>("refusing");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("left");

    // A worksheet that stays open ends the asking: the user meant to keep working.
    QTest::newRow("all close") << QString() << QStringList{"2", "0", "3", "1"} << QStringList{};
    // Window 0 is asked second and refuses, so 3 and 1 are never asked; the windows left are
    // listed in creation order.
    QTest::newRow("the second asked refuses") << "0" << QStringList{"2", "0"} << QStringList{"0", "1", "3"};
    // The active window is used most recently and so is asked last; when it refuses, it is the
    // only one left.
    QTest::newRow("the active one refuses") << "1" << QStringList{"2", "0", "3", "1"} << QStringList{"1"};
}

void TestShellFrame::closeAllLeastRecentlyUsedFirst()
{
    QFETCH(QString, refusing);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, left);

    Start();
    Trigger("N2");
    Trigger("N2");
    Trigger("N2");
    const QList<QMdiSubWindow*> created = Windows();
    QCOMPARE(created.size(), 4);
    CloseRecorder recorder;
    recorder.Refusing = refusing;
    for (int i = 0; i < created.size(); ++i) {
        // Object names are the creation indexes, so the recorded order reads as indexes.
        created[i]->setObjectName(QString::number(i));
        recorder.Watch(created[i]);
    }
    // Use them in the order 2, 0, 3, 1: window 1 ends up active.
    for (int i : {2, 0, 3, 1})
        frame_->MdiArea()->setActiveSubWindow(created[i]);

    Trigger("N4");
    Settle();
    QCOMPARE(recorder.Order, asked);
    QStringList open;
    for (const QMdiSubWindow* window : Windows())
        open << window->objectName();
    QCOMPARE(open, left);
    // With no worksheet left, its menu leaves the bar too.
    const QStringList bar = left.isEmpty() ? QStringList{"Окно", "Справка"} : QStringList{"Файл", "Окно", "Справка"};
    QCOMPARE(Bar(), bar);
}

void TestShellFrame::closingTheFrameClosesEveryWorksheet()
{
    Start();
    Trigger("N2");
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : Windows())
        windows << window;
    // close() reports true only because every worksheet agreed to close; the QPointers then
    // confirm that all subwindows were deleted.
    QVERIFY(frame_->close());
    Settle();
    QVERIFY(!frame_->isVisible());
    for (const auto& window : windows)
        QVERIFY(!window);
}

void TestShellFrame::frameHonoursCancel_data()
{
    QTest::addColumn<bool>("byExit");
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("closes");

    // Cancel keeps the program running; No closes without saving.
    QTest::newRow("close box, Cancel") << false << TAnswer::Cancel << false;
    QTest::newRow("close box, No") << false << TAnswer::No << true;
    QTest::newRow("Выход, Cancel") << true << TAnswer::Cancel << false;
    QTest::newRow("Выход, No") << true << TAnswer::No << true;
}

void TestShellFrame::frameHonoursCancel()
{
    QFETCH(bool, byExit);
    QFETCH(TAnswer, answer);
    QFETCH(bool, closes);

    Start();
    QPointer<TForm1> sheet = frame_->ActiveWorksheet();
    // The label and the Modified flag make closing ask exactly one question.
    sheet->AddLabelRecord({"итог", 10, 10});
    sheet->Modified = true;
    platform_->QueueConfirm(answer);
    if (byExit)
        sheet->MenuItem(QStringLiteral("N39"))->trigger();
    else
        QCOMPARE(frame_->close(), closes);
    Settle();

    QCOMPARE(platform_->Prompts().size(), 1u);
    QCOMPARE(frame_->isVisible(), !closes);
    // The QPointer is null exactly when the worksheet was closed.
    QCOMPARE(!sheet, closes);
    if (!closes) {
        // The program goes on: the worksheet is as it was, and works.
        QVERIFY(sheet->Modified);
        QCOMPARE(sheet->LabelList.Count(), 1);
        Trigger("N2");
        QCOMPARE(Windows().size(), 2);
    }
}

void TestShellFrame::closingTheFrameAsksLeastRecentlyUsedFirst()
{
    Start();
    Trigger("N2");
    Trigger("N2");
    const QList<QMdiSubWindow*> created = Windows();
    QCOMPARE(created.size(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* sheet = qobject_cast<TForm1*>(created[i]->widget());
        // Distinct file names make each question's text tell which worksheet was asked.
        sheet->Doc().File.SetName(QStringLiteral("w%1.hws").arg(i));
        sheet->AddLabelRecord({"x", 10, 10});
        sheet->Modified = true;
    }
    // Used in the order 1, 2, 0: window 0 is active and is asked last.
    for (int i : {1, 2, 0})
        frame_->MdiArea()->setActiveSubWindow(created[i]);
    // w1, used longest ago, is answered No and closes unsaved; w2 gets Cancel, so w0, the active
    // one, is never asked.
    platform_->QueueConfirm(TAnswer::No);
    platform_->QueueConfirm(TAnswer::Cancel);

    // Cancel on any question cancels the whole exit: the rest are not asked.
    QVERIFY(!frame_->close());
    Settle();
    QStringList asked;
    for (const TShownPrompt& prompt : platform_->Prompts())
        asked << prompt.Text;
    QCOMPARE(asked, (QStringList{"Сохранить рабочий лист \"w1.hws\"?", "Сохранить рабочий лист \"w2.hws\"?"}));
    QCOMPARE(Windows().size(), 2);
    QCOMPARE(frame_->ActiveWorksheet()->FileName, QStringLiteral("w2.hws"));
    QVERIFY(frame_->isVisible());
}

// A click on a tile of another worksheet leaves no tile of the first one
// marked: its name strip is plain and its grid shows no current cell.
void TestShellFrame::anotherWorksheetsTileTakesTheMark()
{
    Start();
    Trigger("N2");
    TTilePanel* tiles[2];
    // Each worksheet is activated before its tile is added, and both get a 2 x 2 matrix at (20,
    // 20).
    for (int i = 0; i < 2; ++i) {
        auto* sheet = qobject_cast<TForm1*>(Windows()[i]->widget());
        frame_->MdiArea()->setActiveSubWindow(Windows()[i]);
        TMatrix m;
        m.SetSize(2, 2);
        m.Data.Name = i == 0 ? "A" : "B";
        m.Data.Left = m.Data.Top = 20;
        sheet->AddMatrixTile(&m, QString(), false);
        tiles[i] = sheet->Tile(0);
    }
    frame_->MdiArea()->setActiveSubWindow(Windows()[0]);
    TMatrixGrid* first = tiles[0]->Grid();
    // Clicks the centre of cell (1, 1) to make the first tile current and give it a selection.
    QTest::mouseClick(first->viewport(), Qt::LeftButton, {}, first->visualRect(first->model()->index(1, 1)).center());
    QTRY_VERIFY(tiles[0]->IsCurrent());
    QVERIFY(first->selectionModel()->hasSelection());

    frame_->MdiArea()->setActiveSubWindow(Windows()[1]);
    TMatrixGrid* second = tiles[1]->Grid();
    QTest::mouseClick(second->viewport(), Qt::LeftButton, {}, second->visualRect(second->model()->index(0, 0)).center());
    QTRY_VERIFY(tiles[1]->IsCurrent());
    QVERIFY(!tiles[0]->IsCurrent());
    // A tile that shows no grid has no current cell to check.
    if (TMatrixGrid* kept = tiles[0]->ShownGrid())
        QVERIFY(!kept->selectionModel()->hasSelection());
}

void TestShellFrame::pickerServesTheAskingWorksheet()
{
    Start();
    Trigger("N2");
    TForm1* sheet = frame_->ActiveWorksheet();
    for (const char* name : {"A", "B"}) {
        // Two tile records named A and B are appended to the document; the second, B, is expected
        // to back MatrixList[1].
        TTileRecord tile;
        tile.Name = QString::fromLatin1(name);
        sheet->Document().Insert(sheet->Document().TileCount(), std::move(tile));
    }
    TMatrix* b = sheet->MatrixList[1].Object;

    QStringList items;
    QString prompt;
    // The callback stands in for the user: it reads the prompt and the list, selects row 1 and
    // clicks Button1. It returns Rejected, yet B comes back, so the result follows from the click,
    // not from the returned code.
    platform_->QueueDialog([&](QDialog& shown) {
        auto& dialog = static_cast<TForm2&>(shown);
        prompt = dialog.Label1->text();
        for (int row = 0; row < dialog.LB1->count(); ++row)
            items << dialog.LB1->item(row)->text();
        dialog.LB1->setCurrentRow(1);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    QCOMPARE(sheet->PickMatrix(QStringLiteral("Выберите 2ую матрицу")), b);
    QCOMPARE(sheet->PickedMatrix, b);
    QCOMPARE(prompt, QStringLiteral("Выберите 2ую матрицу"));
    QCOMPARE(items, (QStringList{"A", "B"}));

    // A dialog closed by its close box yields none, whatever came before.
    platform_->QueueDialog([](QDialog& shown) {
        shown.close();
        return int(QDialog::Rejected);
    });
    QCOMPARE(sheet->PickMatrix(QStringLiteral("Выберите 2ую матрицу")), nullptr);
    QCOMPARE(sheet->PickedMatrix, nullptr);
}

QTEST_MAIN(TestShellFrame)
#include "tst_shell_frame.moc"
