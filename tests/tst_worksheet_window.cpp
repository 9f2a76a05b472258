// The worksheet window as a whole: captions, status-bar hints, the worksheet
// menu with "Очистить", shortcuts, and the file menu's items.

#include <QAction>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>

#include "Cascade.h"
#include "MatrixGrid.h"
#include "TilePanel.h"
#include "WorksheetFixture.h"

// Each private slot is a Qt Test function. init and cleanup run around every one of them, so each
// test starts on a freshly opened worksheet held by the fixture f.
class TestWorksheetWindow : public QObject {
    Q_OBJECT

    TWorksheetFixture f;

    // Adds a 2 x 2 matrix tile with the given comment at the given point on the worksheet. It
    // returns the tile at the last index of MatrixList, so the new tile must be the last one in
    // that list.
    TTilePanel* AddTile(const QString& name, const QString& comment, QPoint at)
    {
        TMatrix m = TWorksheetFixture::Make(name, 2, 2);
        m.Data.Comment = comment.toStdString();
        m.Data.Left = at.x();
        m.Data.Top = at.y();
        f.sheet->AddMatrixTile(&m, QString(), false);
        return f.sheet->Tile(f.sheet->MatrixList.Count() - 1);
    }
    void AddLabel(const QString& text, QPoint at)
    {
        f.sheet->AddLabelRecord({text.toStdString(), at.x(), at.y()});
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        // A problem recorded by the fixture's platform during any test fails that test, and the
        // recorded text is shown as the message.
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
    }

    void newWorksheet()
    {
        QCOMPARE(f.sheet->FileName, QStringLiteral("Новый"));
        QCOMPARE(ShownTitle(f.sheet->SubWindow()), QStringLiteral("Файл - \"Новый\""));
        QVERIFY(!f.sheet->Modified);
        QCOMPARE(f.sheet->MatrixList.Count(), 0);
        QCOMPARE(f.sheet->LabelList.Count(), 0);
        QVERIFY(!f.sheet->PickedMatrix);
        QCOMPARE(f.sheet->statusBar(), f.sheet->SB);
        // The status bar the window reports must be the form's own SB, at 19 pixels high.
        QCOMPARE(f.sheet->SB->height(), 19);
    }

    void captions_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        // Only the part after the last backslash, slash or drive colon goes in quotes. For
        // example, "C:\data\m.hws" shows as "m.hws".
        QTest::newRow("windows path") << "C:\\data\\m.hws" << "Файл - \"m.hws\"";
        QTest::newRow("drive only") << "C:m.hws" << "Файл - \"m.hws\"";
        QTest::newRow("posix path") << "/home/u/sheet.hws" << "Файл - \"sheet.hws\"";
        QTest::newRow("no folder") << "x.hws" << "Файл - \"x.hws\"";
        // A path ending in a separator leaves no name, and the caption falls back to the
        // not-opened text.
        QTest::newRow("ends with a separator") << "C:\\data\\" << "Файл не открыт";
    }
    void captions()
    {
        QFETCH(QString, path);
        QFETCH(QString, caption);
        TForm1* sheet = TForm1::CreateWorksheet(f.area.get(), path, f.platform, {});
        QCOMPARE(sheet->FileName, path);
        QCOMPARE(ShownTitle(sheet->SubWindow()), caption);
        // The caption is expected on the form as well as on its MDI sub-window.
        QCOMPARE(ShownTitle(sheet), caption);
        // Switching away and back shows it again; the other window keeps its own.
        f.area->setActiveSubWindow(f.sheet->SubWindow());
        QCOMPARE(ShownTitle(f.sheet->SubWindow()), QStringLiteral("Файл - \"Новый\""));
        QCOMPARE(ShownTitle(sheet->SubWindow()), caption);
        f.area->setActiveSubWindow(sheet->SubWindow());
        QCOMPARE(ShownTitle(sheet->SubWindow()), caption);
    }

    void showFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("name") << "Новый" << "Файл - \"Новый\"";
        // Unlike a path given at creation, text passed to ShowFileName is shown whole, backslashes
        // included. Only an empty text gives the not-opened caption.
        QTest::newRow("whole path") << "C:\\a\\b.hws" << "Файл - \"C:\\a\\b.hws\"";
        QTest::newRow("empty") << "" << "Файл не открыт";
    }
    void showFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        f.sheet->ShowFileName(text);
        QCOMPARE(ShownTitle(f.sheet->SubWindow()), caption);
    }

    void hints_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no bar") << "Матрица \"A\"" << "Матрица \"A\"";
        // The hint shows what follows the second bar when there are two or more, otherwise what
        // follows the first. For example, "a|b|c|d" leaves "c|d".
        QTest::newRow("one bar") << "first|second" << "second";
        QTest::newRow("two bars") << "one|two|three" << "three";
        QTest::newRow("three bars") << "a|b|c|d" << "c|d";
    }
    void hints()
    {
        QFETCH(QString, comment);
        QFETCH(QString, shown);
        TTilePanel* tile = AddTile(QStringLiteral("A"), comment, {20, 20});
        QTest::mouseMove(tile->Grid()->viewport(), QPoint(10, 10));
        // QTRY_COMPARE polls because the status bar is updated by mouse events, not at once.
        QTRY_COMPARE(f.sheet->SB->currentMessage(), shown);
        // Tile panel and name label carry no hint, nor does the bare surface.
        QTest::mouseMove(f.sheet->Surface(), QPoint(400, 300));
        QTRY_COMPARE(f.sheet->SB->currentMessage(), QString());
        QTest::mouseMove(tile->Grid()->viewport(), QPoint(10, 10));
        QTRY_COMPARE(f.sheet->SB->currentMessage(), shown);
        // A point three pixels inside the tile's lower right corner is expected to fall on a part
        // of the tile that carries no hint, so the message clears.
        QTest::mouseMove(tile, QPoint(tile->width() - 3, tile->height() - 3));
        QTRY_COMPARE(f.sheet->SB->currentMessage(), QString());
    }

    void popupEnablesClear_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("labels");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << 0 << 0 << false;
        QTest::newRow("one label") << 0 << 1 << true;
        QTest::newRow("one tile") << 1 << 0 << true;
    }
    void popupEnablesClear()
    {
        QFETCH(int, tiles);
        QFETCH(int, labels);
        QFETCH(bool, enabled);
        for (int k = 0; k < tiles; ++k)
            AddTile(QStringLiteral("T"), QString(), {10 + 100 * k, 10});
        for (int k = 0; k < labels; ++k)
            AddLabel(QStringLiteral("L"), {10, 200 + 30 * k});
        QAction* clear = f.sheet->MenuItem(QStringLiteral("N27"));
        // The action starts in the opposite state, so the final check shows that opening the popup
        // is what set it.
        clear->setEnabled(!enabled);
        // Opened as the surface's context menu.
        QWidget* surface = f.sheet->Surface();
        // The point (500, 400) is clear of the tiles along y = 10 and the labels from y = 200
        // down, so the surface's own menu opens.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(500, 400), surface->mapToGlobal(QPoint(500, 400)));
        QApplication::sendEvent(surface, &event);
        QVERIFY(f.sheet->PopupMenu3->isVisible());
        f.sheet->PopupMenu3->hide();
        QCOMPARE(clear->isEnabled(), enabled);
    }

    void menus_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        // Items are found by object name. The N28 and N29 rows expect a QMenu named N26 to host
        // them, so N26 names both the "Добавить" item in PopupMenu3 and that submenu.
        QTest::newRow("N26") << "N26" << "PopupMenu3" << "Добавить" << QKeySequence();
        QTest::newRow("N28") << "N28" << "N26" << "Матрицу..." << QKeySequence(QStringLiteral("Ctrl+M"));
        QTest::newRow("N29") << "N29" << "N26" << "Текст..." << QKeySequence(QStringLiteral("Ctrl+T"));
        QTest::newRow("N27") << "N27" << "PopupMenu3" << "Очистить" << QKeySequence();
        QTest::newRow("N42") << "N42" << "N36" << "Новый" << QKeySequence();
        QTest::newRow("N38") << "N38" << "N36" << "Загрузить..." << QKeySequence(QStringLiteral("Ctrl+O"));
        QTest::newRow("N41") << "N41" << "N36" << "Подгрузить..." << QKeySequence(QStringLiteral("Ctrl+Alt+O"));
        QTest::newRow("N37") << "N37" << "N36" << "Сохранить..." << QKeySequence(QStringLiteral("Ctrl+Alt+S"));
        QTest::newRow("N39") << "N39" << "N36" << "Выход" << QKeySequence();
    }
    void menus()
    {
        QFETCH(QString, item);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QAction* action = f.sheet->MenuItem(item);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), shortcut);
        QMenu* host = f.sheet->findChild<QMenu*>(parent);
        QVERIFY(host);
        QVERIFY(host->actions().contains(action));
    }

    void fileMenu()
    {
        QMenu* file = f.sheet->FileMenu();
        // "&" marks the letter of Alt+Ф; the caption shows "Файл".
    QCOMPARE(file->title(), QStringLiteral("&Файл"));
        QStringList names;
        for (QAction* a : file->actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        // The designed items first, then ours.
        QCOMPARE(names, (QStringList{"N42", "N38", "N41", "N37", "-", "N39", "-", "Save", "RecentFiles"}));
    }

    void clear()
    {
        for (int k = 0; k < 3; ++k)
            AddTile(QStringLiteral("T%1").arg(k), QString(), {10 + 100 * k, 10});
        AddLabel(QStringLiteral("one"), {10, 200});
        AddLabel(QStringLiteral("two"), {10, 240});
        // Modified is reset after the additions, so the check below shows that the clear command
        // set it.
        f.sheet->Modified = false;
        f.sheet->MenuItem(QStringLiteral("N27"))->trigger();
        // Clearing removes every child widget from the surface: tiles, their grids and labels
        // alike.
        QVERIFY(f.sheet->Surface()->findChildren<QWidget*>().isEmpty());
        // The status bar must survive clearing.
        QVERIFY(f.sheet->SB->isVisible());
        QCOMPARE(f.sheet->MatrixList.Count(), 0);
        QCOMPARE(f.sheet->LabelList.Count(), 0);
        QVERIFY(f.sheet->Modified);
        // Also on an empty worksheet.
        f.sheet->Modified = false;
        // The command is called directly here. With nothing to remove, it must still mark the
        // worksheet modified.
        f.sheet->Commands().N27Click();
        QVERIFY(f.sheet->Modified);
    }

    void shortcutsWorkAfterClearing()
    {
        TTilePanel* tile = AddTile(QStringLiteral("A"), QString(), {10, 10});
        // Focus starts in a grid that the clear then destroys. The test checks that focus lands
        // somewhere inside the same sub-window.
        tile->Grid()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tile->Grid()));
        f.sheet->MenuItem(QStringLiteral("N27"))->trigger();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && f.sheet->SubWindow()->isAncestorOf(focused));
        // "B" is queued as the answer the platform gives to the prompt that Ctrl+M raises.
        f.platform.QueueInput(QStringLiteral("B"));
        QTest::keyClick(focused, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        // The name read from the queued input becomes the new matrix's String.
        QCOMPARE(f.sheet->MatrixList[0].String, QStringLiteral("B"));
    }

    void cascade_data()
    {
        QTest::addColumn<QPoint>("last");
        QTest::addColumn<QPoint>("next");
        // A 696 x 480 window in a 750 x 535 area, 22-pixel title bars.
        QTest::newRow("first step") << QPoint(0, 0) << QPoint(22, 22);
        // 242 + 348 = 590 fits in 750, and 242 + 240 = 482 fits in 535, so the step is kept.
        QTest::newRow("further down") << QPoint(220, 220) << QPoint(242, 242);
        // 280 + 22 = 302, and 302 + 240 = 542 exceeds 535, so the position returns to (0, 0).
        QTest::newRow("half out below") << QPoint(280, 280) << QPoint(0, 0);
        // 390 + 22 = 412, and 412 + 348 = 760 exceeds 750, so the position returns to (0, 0).
        QTest::newRow("half out right") << QPoint(390, 10) << QPoint(0, 0);
        // -40 + 22 = -18 is still above the area, and a negative coordinate always resets.
        QTest::newRow("moved above the area") << QPoint(10, -40) << QPoint(0, 0);
    }
    void cascade()
    {
        QFETCH(QPoint, last);
        QFETCH(QPoint, next);
        QCOMPARE(NextCascadePosition(last, 22, QSize(696, 480), QSize(750, 535)), next);
    }

    void shortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("labels");
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << 1 << 0;
        QTest::newRow("Ctrl+T") << int(Qt::Key_T) << 0 << 1;
    }
    void shortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, tiles);
        QFETCH(int, labels);
        // Only the active worksheet answers.
        TForm1* other = TForm1::CreateWorksheet(f.area.get(), QString(), f.platform, {});
        // The fixture's sheet is made active again, so the keys below are meant for it and not for
        // the other window.
        f.area->setActiveSubWindow(f.sheet->SubWindow());
        // Focus may rest on the sub-window itself or on any widget inside it, and QTRY waits for
        // either.
        QTRY_VERIFY(f.sheet->SubWindow()->isAncestorOf(QApplication::focusWidget())
                    || QApplication::focusWidget() == f.sheet->SubWindow());
        // "X" answers the prompt for the new matrix's name or the label's text.
        f.platform.QueueInput(QStringLiteral("X"));
        // The platform's cursor is set to the sheet's point (100, 100), so the new item's
        // placement starts from a known place.
        f.platform.SetCursorPos(f.ScreenAt(QPoint(100, 100)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(f.sheet->MatrixList.Count(), tiles);
        QCOMPARE(f.sheet->LabelList.Count(), labels);
        // The inactive worksheet must have received neither a tile nor a label.
        QCOMPARE(other->MatrixList.Count() + other->LabelList.Count(), 0);
    }

    void closingDeletesWindow()
    {
        AddTile(QStringLiteral("A"), QString(), {10, 10});
        // The QPointer becomes null once the form is destroyed, which lets the test see the
        // deletion without touching a dangling pointer.
        QPointer<TForm1> sheet = f.sheet;
        f.platform.QueueConfirm(TAnswer::No);   // the new tile is unsaved work
        f.sheet->SubWindow()->close();
        // Deletion through deleteLater waits for DeferredDelete events, so they are delivered here
        // before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!sheet);
        QVERIFY(f.area->subWindowList().isEmpty());
    }
};

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWorksheetWindow)
#include "tst_worksheet_window.moc"
