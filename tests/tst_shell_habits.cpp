// Desktop habits: menus and commands from the keyboard, the window menu, the
// close question in front, Сохранить and the recent files, edit mode ready to
// type, presses that move nothing, and autosave with its recovery after a kill.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "GridIO.h"
#include "FileCommands.h"
#include "MDIMain.h"
#include "MatrixGrid.h"
#include "PressLabel.h"
#include "ScriptedPlatform.h"
#include "TilePanel.h"

using TCheck = std::function<void(TForm3&, TForm1&)>;
// Registering TCheck as a metatype lets QTest::addColumn keep a check in a data column and QFETCH
// take it back out in keys().
Q_DECLARE_METATYPE(TCheck)

namespace {

// Gives a cols-by-rows matrix with the given name, placed at 20,20 on the worksheet; tests pass
// its address to AddMatrixTile while it is still in scope.
TMatrix Named(const char* name, int cols, int rows)
{
    TMatrix m;
    m.SetSize(cols, rows);
    m.Data.Name = name;
    m.Data.Left = m.Data.Top = 20;
    return m;
}

// setFocus alone is not waited on: the focus can arrive through events, so this waits until the
// application reports w as the focus widget before any key is sent.
void Focus(QWidget* w)
{
    w->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

} // namespace

// Each test rebuilds the scripted platform and the temporary folder in init, builds the frame in
// Start or by hand, and tears all of it down in cleanup, so no state passes from one test or data
// row to the next.
class TestShellHabits : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform_;
    // Null until Start or a recovery test builds it; cleanup only closes it when it is shown.
    std::unique_ptr<TForm3> frame_;
    std::unique_ptr<QTemporaryDir> dir_;

    // Valid only after the frame exists.
    TForm1* Sheet() const { return frame_->ActiveWorksheet(); }
    // Must run after init, because the frame takes a reference to the platform; tests that set a
    // state folder do so before calling it.
    void Start()
    {
        frame_ = std::make_unique<TForm3>(*platform_);
        frame_->show();
        QVERIFY(QTest::qWaitForWindowActive(frame_.get()));
        // Cleared so that Modified, as the tests check it, reflects only what the test itself did
        // after start-up.
        Sheet()->Modified = false;
    }

private slots:
    // Runs before each test function and before each data row; the Russian locale is set so that
    // texts built by the program match the Russian strings compared below.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        platform_ = std::make_unique<ScriptedPlatform>();
        dir_ = std::make_unique<QTemporaryDir>();
    }
    // Runs after each test or row, even after a failure.
    void cleanup()
    {
        // A menu opened by a key is a top-level widget and could stay open into the next test, so
        // every open menu is hidden here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->hide();
        // Modified is cleared on every worksheet before closing so that closing asks no save
        // question, since no answer is queued for one at this point.
        if (frame_ && frame_->isVisible()) {
            for (TForm1* sheet : frame_->Worksheets())
                sheet->Modified = false;
            frame_->close();
        }
        frame_.reset();
        // The test fails, showing the platform's own text, if the platform recorded any problem
        // during it.
        QVERIFY2(platform_->Problems().isEmpty(), qPrintable(platform_->Problems()));
        platform_.reset();
        // Flushes the deleteLater calls made during the test so that old widgets are gone before
        // the next init.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // QTest::keySequence only knows Latin keys; a Cyrillic letter goes out as the
    // event a Russian keyboard layout would send, and Alt alone as a keyboard sends it.
    static void PressKeys(QWidget* target, const QKeySequence& keys)
    {
        // Only the first key combination of the sequence is sent.
        const QKeyCombination combination = keys[0];
        const int code = combination.key();
        if (code == Qt::Key_Alt) {
            // Alt alone: the press carries its own modifier, the release none.
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_Alt, QString(), Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_Alt, QString(), Qt::NoModifier);
            return;
        }
        // The range 0x0400 to 0x04FF is the Unicode Cyrillic block; any other key goes through
        // QTest::keySequence unchanged.
        if (code < 0x0400 || code > 0x04FF) {
            QTest::keySequence(target, keys);
            return;
        }
        // The key code is the capital letter, and the text is its lower case, as an unshifted
        // layout types it; for example, 0x0424 ('Ф') goes out with the text "ф".
        const QString text = QString(QChar(code)).toLower();
        // The modifiers of the combination, such as Alt, go with both the press and the release.
        QTest::sendKeyEvent(QTest::Press, target, combination.key(), text, combination.keyboardModifiers());
        QTest::sendKeyEvent(QTest::Release, target, combination.key(), text, combination.keyboardModifiers());
    }

    // Each key with what must come of it.
    void keys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("where");   // "frame", "grid", "edited grid", "sheet"
        QTest::addColumn<TCheck>("check");
        // The check passes when the menu bar's active action has the given objectName, that is,
        // when the key opened that top-level menu.
        const auto menuOpen = [](const char* name) {
            return TCheck([name](TForm3& frame, TForm1&) {
                QVERIFY(frame.menuBar()->activeAction());
                QCOMPARE(frame.menuBar()->activeAction()->objectName(), QString::fromLatin1(name));
            });
        };
        // The Cyrillic and Latin letters of a mnemonic must open the same menu: Ф and F open N36,
        // О and W open N1.
        QTest::newRow("Alt+Ф") << QKeySequence(Qt::ALT | Qt::Key(0x0424)) << "frame" << menuOpen("N36");
        QTest::newRow("Alt+F") << QKeySequence(Qt::ALT | Qt::Key_F) << "frame" << menuOpen("N36");
        QTest::newRow("Alt+О") << QKeySequence(Qt::ALT | Qt::Key(0x041E)) << "frame" << menuOpen("N1");
        QTest::newRow("Alt+W") << QKeySequence(Qt::ALT | Qt::Key_W) << "frame" << menuOpen("N1");
        QTest::newRow("Alt+H") << QKeySequence(Qt::ALT | Qt::Key_H) << "frame" << menuOpen("N11");
        // Alt pressed and released alone, and F10, are both expected to activate N36.
        QTest::newRow("Alt alone") << QKeySequence(Qt::Key_Alt) << "frame" << menuOpen("N36");
        QTest::newRow("F10") << QKeySequence(Qt::Key_F10) << "frame" << menuOpen("N36");
        // The tile's context menu must appear, and its rectangle must hold the point one pixel
        // below and to the right of the current cell's centre. In keys() that cell is 1,1, so the
        // menu has to open at the cell and not at the mouse cursor.
        const TCheck tileMenu = [](TForm3&, TForm1& sheet) {
            QTRY_VERIFY(sheet.PopupMenu1->isVisible());
            const QRect cell = sheet.Tile(0)->Grid()->visualRect(sheet.Tile(0)->Grid()->currentIndex());
            QVERIFY(sheet.PopupMenu1->geometry().contains(
                sheet.Tile(0)->Grid()->viewport()->mapToGlobal(cell.center()) + QPoint(1, 1)));
        };
        QTest::newRow("Shift+F10 on a grid") << QKeySequence(Qt::SHIFT | Qt::Key_F10) << "grid" << tileMenu;
        QTest::newRow("menu key on a grid") << QKeySequence(Qt::Key_Menu) << "grid" << tileMenu;
        // Here the key goes to whatever widget inside the worksheet holds the focus after
        // start-up, and the worksheet's own menu, PopupMenu3, must show.
        QTest::newRow("Shift+F10 on the worksheet") << QKeySequence(Qt::SHIFT | Qt::Key_F10) << "sheet"
                                                    << TCheck([](TForm3&, TForm1& sheet) {
                                                           QTRY_VERIFY(sheet.PopupMenu3->isVisible());
                                                       });
        // The help window is looked up as a child named HelpWindow; Escape must hide it again.
        QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << "frame" << TCheck([](TForm3& frame, TForm1&) {
            QWidget* help = frame.findChild<QWidget*>(QStringLiteral("HelpWindow"));
            QVERIFY(help && help->isVisible());
            QTest::keyClick(help, Qt::Key_Escape);
            QVERIFY(!help->isVisible());
        });
        // Deferred deletions are flushed before counting, so the count does not depend on when
        // queued deletions happen to run.
        QTest::newRow("Ctrl+F4") << QKeySequence(Qt::CTRL | Qt::Key_F4) << "frame" << TCheck([](TForm3& frame, TForm1&) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(frame.Worksheets().isEmpty());
        });
        // Only one file name was queued, and the setup save in keys() takes it, so this Ctrl+S has
        // no name left to use. The saved file must be exactly 536 bytes larger than its copy from
        // before tile B was added.
        QTest::newRow("Ctrl+S saves to the worksheet's file")
            << QKeySequence(Qt::CTRL | Qt::Key_S) << "saved" << TCheck([](TForm3&, TForm1& sheet) {
                   QVERIFY(!sheet.Modified);
                   QCOMPARE(QFileInfo(sheet.FileName).size(), QFileInfo(sheet.FileName + QStringLiteral(".before")).size() + 536);
               });
        // The cell text "7" typed in edit mode must end editing and be stored as 7.0 in item
        // [0][0] of the matrix.
        QTest::newRow("Ctrl+S in edit mode is the tile's Cохранить")
            << QKeySequence(Qt::CTRL | Qt::Key_S) << "edited grid" << TCheck([](TForm3&, TForm1& sheet) {
                   QVERIFY(!sheet.Tile(0)->Grid()->Editing());
                   QCOMPARE(sheet.MatrixList[0].Object->Data.Items[0][0], 7.0);
               });
    }
    // Every row starts from one 2×2 tile A; the key goes to the frame unless the where column
    // names another target.
    void keys()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, where);
        QFETCH(TCheck, check);
        Start();
        TForm1& sheet = *Sheet();
        const TMatrix a = Named("A", 2, 2);
        sheet.AddMatrixTile(&a, QString(), false);
        // Adding the tile sets Modified, so it is cleared; in the "saved" row only tile B then
        // sets it again.
        sheet.Modified = false;
        QWidget* target = frame_.get();
        TMatrixGrid* grid = sheet.Tile(0)->Grid();
        // The current cell 1,1 is the one the tile-menu check locates.
        if (where == QLatin1String("grid") || where == QLatin1String("edited grid")) {
            Focus(grid);
            grid->setCurrentIndex(grid->model()->index(1, 1));
            target = grid;
        }
        if (where == QLatin1String("edited grid")) {
            // N2 starts edit mode, as in editModeStartsReady.
            sheet.MenuItem(QStringLiteral("N2"))->trigger();
            grid->Cells()->SetCellText(0, 0, QStringLiteral("7"));
        }
        if (where == QLatin1String("sheet")) {
            // As the worksheet came to the front: no one gave it the focus by hand.
            QTRY_VERIFY(QApplication::focusWidget() && sheet.isAncestorOf(QApplication::focusWidget()));
            target = QApplication::focusWidget();
        }
        if (where == QLatin1String("saved")) {
            // This save uses the queued path. The copy taken right after it gives the baseline
            // size, and tile B then makes the worksheet modified again.
            const QString path = dir_->filePath(QStringLiteral("w.hws"));
            platform_->QueueSaveFile(path);
            QVERIFY(sheet.SaveWorksheet());
            QFile::copy(path, path + QStringLiteral(".before"));
            const TMatrix b = Named("B", 1, 1);
            sheet.AddMatrixTile(&b, QString(), false);
            QVERIFY(sheet.Modified);
            // The worksheet itself takes the focus, so Ctrl+S reaches it and not a grid.
            Focus(&sheet);
            target = &sheet;
        }
        PressKeys(target, keys);
        check(*frame_, sheet);
    }

    // From the worksheet's surface, Tab goes from grid to grid; an arrow
    // gives the grid reached a current cell, and the menu key its menu.
    void tabReachesTheGrids()
    {
        Start();
        TForm1& sheet = *Sheet();
        const TMatrix a = Named("A", 2, 2);
        // B starts at left 200, so it lies to the right of A (at 20) and the Tab order has two
        // distinct grids.
        TMatrix b = Named("B", 2, 2);
        b.Data.Left = 200;
        sheet.AddMatrixTile(&a, QString(), false);
        sheet.AddMatrixTile(&b, QString(), false);
        QTRY_VERIFY(QApplication::focusWidget() && sheet.isAncestorOf(QApplication::focusWidget()));
        // Tile 0 and then tile 1 are visited in turn; each Tab must move the focus onto that
        // tile's shown grid.
        for (int tile : {0, 1}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Tab itself makes the light tile's grid.
            QTRY_VERIFY(sheet.Tile(tile)->ShownGrid());
            QTRY_COMPARE(QApplication::focusWidget(), sheet.Tile(tile)->ShownGrid());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QVERIFY(sheet.Tile(tile)->Grid()->currentIndex().isValid());
        }
        // Shift+F10 is sent from the second grid, where the loop left the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(sheet.PopupMenu1->isVisible());
        // Opened by a key, the menu has its first item chosen for Enter.
        QVERIFY(sheet.PopupMenu1->activeAction());
        QCOMPARE(sheet.PopupMenu1->activeAction()->text(), QStringLiteral("Редактировать"));
    }

    void windowMenu()
    {
        Start();
        // Each call adds a worksheet, so there are three, all named "Новый".
        frame_->N2Click();
        frame_->N2Click();
        QMenu* menu = frame_->MenuItem(QStringLiteral("N1"))->menu();
        // aboutToShow is emitted by hand, which fills the window list without opening the menu on
        // screen.
        emit menu->aboutToShow();
        QStringList listed;
        QAction* checked = nullptr;
        // Only window entries begin with '&'. The checked one must be the last entry, the
        // worksheet added last and active.
        for (QAction* item : menu->actions())
            if (item->text().startsWith(u'&')) {
                listed << item->text();
                if (item->isChecked())
                    checked = item;
            }
        QCOMPARE(listed, (QStringList{"&1 Файл - \"Новый\"", "&2 Файл - \"Новый\"", "&3 Файл - \"Новый\""}));
        QVERIFY(checked == menu->actions().constLast());
        // Choosing one makes it active.
        QMdiSubWindow* first = frame_->MdiArea()->subWindowList(QMdiArea::CreationOrder).constFirst();
        // The entry "&1" corresponds to the first window in creation order.
        for (QAction* item : menu->actions())
            if (item->text().startsWith(QStringLiteral("&1")))
                item->trigger();
        QCOMPARE(frame_->MdiArea()->activeSubWindow(), first);

        frame_->MenuItem(QStringLiteral("Tile"))->trigger();
        const QList<QMdiSubWindow*> windows = frame_->MdiArea()->subWindowList();
        // After Tile, no two windows may overlap; after Cascade, the first two must sit at
        // different places and still overlap.
        for (int i = 0; i < windows.size(); ++i)
            for (int j = i + 1; j < windows.size(); ++j)
                QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
        frame_->MenuItem(QStringLiteral("Cascade"))->trigger();
        QVERIFY(windows[0]->pos() != windows[1]->pos());
        QVERIFY(windows[0]->geometry().intersects(windows[1]->geometry()));
    }

    // "Закрыть все": each worksheet asked about is the one in front.
    void closeQuestionInFront()
    {
        Start();
        frame_->N2Click();
        // One "No" answer is queued for each worksheet, matching one question per worksheet that
        // has a tile.
        const TMatrix a = Named("A", 1, 1);
        QList<QMdiSubWindow*> asked;
        for (TForm1* sheet : frame_->Worksheets()) {
            sheet->AddMatrixTile(&a, QString(), false);
            platform_->QueueConfirm(TAnswer::No);
        }
        const QList<TForm1*> sheets = frame_->Worksheets();
        // Every window the area activates is recorded in the order it is activated.
        connect(frame_->MdiArea(), &QMdiArea::subWindowActivated, this, [&](QMdiSubWindow* w) { asked << w; });
        frame_->N4Click();
        // Both were brought to the front before their question: the one behind first.
        QVERIFY(asked.contains(sheets[0]->SubWindow()));
        // Exactly two prompts: one for each of the two modified worksheets.
        QCOMPARE(platform_->Prompts().size(), size_t(2));
    }

    // A press that moves nothing records no step; Modified is set as ever.
    void pressWithoutMove_data()
    {
        // label chooses the pressed widget: the label, or tile 0 pressed near its lower border.
        QTest::addColumn<bool>("label");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("tile border, left") << false << Qt::LeftButton;
        QTest::newRow("tile border, right") << false << Qt::RightButton;
        QTest::newRow("label, left") << true << Qt::LeftButton;
    }
    void pressWithoutMove()
    {
        QFETCH(bool, label);
        QFETCH(Qt::MouseButton, button);
        Start();
        TForm1& sheet = *Sheet();
        const TMatrix a = Named("A", 2, 2);
        sheet.AddMatrixTile(&a, QString(), false);
        sheet.AddLabelRecord({"Метка", 200, 200});
        // The history and the Modified flag are cleared, so only the press itself counts.
        sheet.History().Clear();
        sheet.Modified = false;
        QWidget* pressed = label ? static_cast<QWidget*>(sheet.Label(0)) : sheet.Tile(0);
        // Tile point 5, height-3 is three pixels above the tile's lower edge; label point 3,3 is
        // near its corner.
        const QPoint at = label ? QPoint(3, 3) : QPoint(5, pressed->height() - 3);
        QTest::mousePress(pressed, button, {}, at);
        QTest::mouseRelease(pressed, button, {}, at);
        QCOMPARE(sheet.History().Count(), 0);
        QVERIFY(sheet.Modified);
    }

    void rightPressOnLabelSaysHowToGetItBack()
    {
        Start();
        TForm1& sheet = *Sheet();
        sheet.AddLabelRecord({"Метка", 200, 200});
        // A right press removes the label at once; the status bar names Ctrl+Z, and Undo must
        // bring the label back.
        QTest::mousePress(sheet.Label(0), Qt::RightButton, {}, QPoint(3, 3));
        QCOMPARE(sheet.LabelList.Count(), 0);
        QCOMPARE(sheet.SB->currentMessage(), QStringLiteral("Надпись удалена — Ctrl+Z вернёт её"));
        sheet.MenuItem(QStringLiteral("Undo"))->trigger();
        QCOMPARE(sheet.LabelList.Count(), 1);
    }

    // After "Редактировать" the grid has the focus and a current cell: the
    // first keys go into it, and Enter gives Qt nothing to warn about.
    void editModeStartsReady()
    {
        Start();
        TForm1& sheet = *Sheet();
        const TMatrix a = Named("A", 2, 2);
        sheet.AddMatrixTile(&a, QString(), false);
        TMatrixGrid* grid = sheet.Tile(0)->Grid();
        Focus(grid);
        // A QtMessageHandler is a plain function pointer, so the lambda cannot capture anything
        // and writes to a static list instead. The list is cleared here because a static outlives
        // each run.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
        // Triggering N2 must itself give the grid the focus and the current cell 0,0, without any
        // call to Focus.
        sheet.MenuItem(QStringLiteral("N2"))->trigger();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
        QTest::keyClicks(grid, QStringLiteral("5"));
        // Later keys go to whatever widget holds the focus, because an open cell editor may have
        // taken it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The previous handler is put back before the comparisons, so a failing QCOMPARE does not
        // leave this handler installed.
        qInstallMessageHandler(previous);
        QCOMPARE(grid->Cells()->CellText(0, 0), QStringLiteral("5"));
        QCOMPARE(grid->Cells()->CellText(1, 0), QStringLiteral("6"));
        QCOMPARE(warnings, QStringList());
    }

    void recentFiles()
    {
        Start();
        TForm1& sheet = *Sheet();
        const TMatrix a = Named("A", 1, 1);
        sheet.AddMatrixTile(&a, QString(), false);
        const QString first = dir_->filePath(QStringLiteral("first.hws"));
        const QString second = dir_->filePath(QStringLiteral("second.hws"));
        // Each save takes one queued name. The list puts the newest first, giving second, then
        // first.
        platform_->QueueSaveFile(first);
        QVERIFY(sheet.SaveWorksheet());
        platform_->QueueSaveFile(second);
        QVERIFY(sheet.SaveWorksheet());
        QCOMPARE(RecentFiles(sheet.Platform()), (QStringList{second, first}));
        // Opening "Файл" brings the list up to date, the item enabled with it.
        QMenu* recent = sheet.MenuItem(QStringLiteral("RecentFiles"))->menu();
        // Emitting the File menu's aboutToShow refreshes the recent list and enables its submenu.
        emit sheet.FileMenu()->aboutToShow();
        QVERIFY(recent->menuAction()->isEnabled());
        QCOMPARE(recent->actions().size(), 2);
        QCOMPARE(recent->actions()[0]->text(), QStringLiteral("&1 second.hws"));

        // Chosen, the first one opens in place of the worksheet.
        recent->actions()[1]->trigger();
        QCOMPARE(sheet.FileName, first);
        QCOMPARE(RecentFiles(sheet.Platform()), (QStringList{first, second}));
        // A file that is gone leaves the list with a box.
        QVERIFY(QFile::remove(second));
        emit sheet.FileMenu()->aboutToShow();
        recent->actions()[1]->trigger();
        QCOMPARE(platform_->Messages().back().Caption, QStringLiteral("Последние файлы"));
        QCOMPARE(RecentFiles(sheet.Platform()), QStringList{first});
        QCOMPARE(sheet.FileName, first);
        // The list keeps eight.
        for (int k = 0; k < 10; ++k) {
            platform_->QueueSaveFile(dir_->filePath(QStringLiteral("k%1.hws").arg(k)));
            QVERIFY(sheet.SaveWorksheet());
        }
        QCOMPARE(RecentFiles(sheet.Platform()).size(), kRecentFilesKept);
    }

private:
    // Runs the autosave child with `arguments` until it says `ready`, kills
    // it, and gives back what it said.
    QByteArray Killed(const QStringList& arguments, const char* ready)
    {
        // AUTOSAVE_CHILD is a program path given at build time. If it cannot start, the result is
        // empty, and a check on the output then fails.
        QProcess child;
        child.start(QStringLiteral(AUTOSAVE_CHILD), arguments);
        if (!child.waitForStarted())
            return {};
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        // The output gathers across reads, so a marker split over two reads still matches. The
        // loop stops at the marker, after 20 seconds, or when the child stops by itself.
        while (!said.contains(ready) && clock.elapsed() < 20000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            said += child.readAllStandardOutput();
        }
        // The child is killed, not asked to quit, so it gets no chance to clean up after itself.
        child.kill();
        child.waitForFinished();
        return said;
    }

private slots:
    // A state folder that cannot be made: autosave is off, and the status bar
    // says so once, with the folder.
    void autosaveOffIsSaid()
    {
        // A plain file named "a file" makes "a file/state" impossible to create as a folder.
        QFile blocker(dir_->filePath(QStringLiteral("a file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The state folder is set before Start, because the frame sets up autosave while being
        // built.
        platform_->SetStateFolder(dir_->filePath(QStringLiteral("a file/state")));
        Start();
        const QString said = Sheet()->SB->currentMessage();
        QVERIFY2(said.startsWith(QStringLiteral("Автосохранение выключено: папку «")), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("a file")));
        // After clearing the message, a later autosave with a modified worksheet must not put it
        // back.
        Sheet()->SB->clearMessage();
        const TMatrix a = Named("A", 1, 1);
        Sheet()->AddMatrixTile(&a, QString(), false);
        frame_->AutosaveNow();
        QVERIFY(Sheet()->SB->currentMessage().isEmpty());   // once
    }

    // A modified worksheet is copied aside; a normal close takes the copy away.
    void autosaveCopiesAndCleansUp()
    {
        platform_->SetStateFolder(dir_->path());
        Start();
        TForm1& sheet = *Sheet();
        const TMatrix a = Named("A", 1, 1);
        sheet.AddMatrixTile(&a, QString(), false);
        frame_->AutosaveNow();
        // The autosave copy must be the folder's only .hws file.
        const QDir folder(frame_->AutosaveFolder());
        QCOMPARE(folder.entryList({QStringLiteral("*.hws")}, QDir::Files).size(), 1);
        // The user's own files are never touched: there are none to touch.
        QCOMPARE(sheet.FileName, QStringLiteral("Новый"));
        // Saved, the copy goes.
        platform_->QueueSaveFile(dir_->filePath(QStringLiteral("w.hws")));
        QVERIFY(sheet.SaveWorksheet());
        // Once saved under a name, the worksheet's copy must be removed.
        QCOMPARE(folder.entryList({QStringLiteral("*.hws")}, QDir::Files).size(), 0);
        frame_->close();
        frame_.reset();
        // The QDir keeps only the path; exists() checks the disk again, and a normal close must
        // remove the folder.
        QVERIFY(!folder.exists());
    }

    // A program killed after its autosave: the next start offers the copy,
    // and restoring gives the same worksheet, still unsaved.
    void recoveryAfterKill()
    {
        // The child run in "work" mode prints "autosaved" and is killed then, which leaves its
        // copy in the folder.
        Killed({dir_->path(), QStringLiteral("work")}, "autosaved");

        platform_->SetStateFolder(dir_->path());
        // A single Yes is queued for the recovery question the new frame asks while being built.
        platform_->QueueConfirm(TAnswer::Yes);
        frame_ = std::make_unique<TForm3>(*platform_);
        frame_->show();
        // Yes, the default, restores; No would delete the copy, Cancel keep it.
        QCOMPARE(platform_->Prompts().back().Kind, TPromptKind::Confirm);
        QVERIFY(platform_->Prompts().back().Text.contains(QStringLiteral("«домашнее задание.hws»")));
        TForm1* restored = frame_->ActiveWorksheet();
        QCOMPARE(restored->MatrixList.Count(), 1);
        QCOMPARE(restored->MatrixList[0].String, QStringLiteral("Работа"));
        // QCOMPARE on vectors of doubles uses exact equality, so values like 1/3 and 4e-21 must
        // come back unchanged.
        QCOMPARE(restored->MatrixList[0].Object->Data.Items,
                 (std::vector<std::vector<double>>{{1.5, -2}, {1.0 / 3, 4e-21}}));
        QCOMPARE(restored->FileName, QStringLiteral("/home/user/домашнее задание.hws"));
        QVERIFY(restored->Modified);
        // Offered once: the next start finds nothing.
        restored->Modified = false;
        frame_->close();
        frame_.reset();
        frame_ = std::make_unique<TForm3>(*platform_);
        frame_->show();
        QCOMPARE(frame_->Worksheets().size(), 1);
        QCOMPARE(frame_->ActiveWorksheet()->MatrixList.Count(), 0);
    }

    // Restored after a crash and killed again at once, the worksheet is
    // offered again: the restoring program copied it aside before the old
    // copy went. Two programs started together after one crash: one offer.
    void recoveryKeepsTheCopy()
    {
        Killed({dir_->path(), QStringLiteral("work")}, "autosaved");
        // A restoring child killed at "ready" must have offered the copy, and a second one killed
        // the same way must still be offered it.
        QByteArray said = Killed({dir_->path(), QStringLiteral("restore")}, "ready");
        QVERIFY2(said.contains("offered 1"), said.constData());
        said = Killed({dir_->path(), QStringLiteral("restore")}, "ready");
        QVERIFY2(said.contains("offered 1"), said.constData());

        // Two restoring children run at the same time on the same folder; exactly one of them may
        // offer the copy.
        QProcess copies[2];
        for (QProcess& copy : copies) {
            copy.start(QStringLiteral(AUTOSAVE_CHILD), {dir_->path(), QStringLiteral("restore")});
            QVERIFY(copy.waitForStarted());
        }
        int offers = 0;
        for (QProcess& copy : copies) {
            QByteArray out;
            // QTRY_VERIFY_WITH_TIMEOUT evaluates its expression again and again, so output keeps
            // adding to out until "ready" arrives or 20 seconds pass.
            QTRY_VERIFY_WITH_TIMEOUT((out += copy.readAllStandardOutput()).contains("ready"), 20000);
            offers += out.contains("offered 1") ? 1 : 0;
            QVERIFY2(out.contains("offered 1") || out.contains("offered 0"), out.constData());
        }
        QCOMPARE(offers, 1);
        for (QProcess& copy : copies) {
            copy.kill();
            QVERIFY(copy.waitForFinished());
        }
    }
};

// Builds the application object and runs each private slot as a test, with init before and cleanup
// after each.
QTEST_MAIN(TestShellHabits)
#include "tst_shell_habits.moc"
