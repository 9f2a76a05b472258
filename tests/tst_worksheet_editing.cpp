// The editing commands of the tile menu: edit mode, resize, fill, the
// standard matrices, the text import, comment, rename and delete.

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "TileMenuFixture.h"

using Values = QList<double>;

// Drives the tile menu's editing commands through the fixture f, which fakes the platform's
// dialogs: answers are queued before a command is triggered, and its prompts and message boxes are
// read back afterwards. Each slot, every data row included, starts from a worksheet opened in
// init.
class TestWorksheetEditing : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    // A focused tile in the editing state.
    TTilePanel* Editing(TMatrix m)
    {
        // Adds the matrix as the focused tile and triggers N2, which puts the tile in edit mode,
        // as the edit-mode checks below rely on.
        TTilePanel* tile = f.AddFocused(std::move(m));
        f.Trigger("N2");
        // Clears the log after setup, so a test sees only the prompts and messages of the command
        // it triggers.
        f.platform.ClearLog();
        return tile;
    }
    // Queues one dialog answer per string, in order. A null QString stands for a cancelled input
    // box, while an empty but non-null string is queued as a real, empty answer.
    void QueueAnswers(const QStringList& answers)
    {
        for (const QString& answer : answers)
            answer.isNull() ? f.platform.QueueInputCancel() : f.platform.QueueInput(answer);
    }
    static TMatrix Col(std::initializer_list<double> values)
    {
        // Values go column after column into two columns, with values.size() / 2 rows by integer
        // division: {1, 2, 3, 4} gives the columns (1, 2) and (3, 4).
        return TWorksheetFixture::Make(QStringLiteral("A"), 2, int(values.size()) / 2, values);
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        // Any problem the fake platform logged fails the slot, and the text is printed; the
        // worksheet is closed only after that check.
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
    }

    // Leaving edit mode converts what was typed and nothing else.
    void editAndSaveKeepWhatWasNotTyped()
    {
        // 1.23456 and 1234.5 are shown shortened, as 1,23 and 1,23E3, so saving them from their
        // displayed text would change them.
        TTilePanel* tile = f.AddFocused(Col({1.23456, 2, 1234.5, 0.5}));
        // Cleared first, so the next check proves that entering edit mode alone sets Modified.
        f.sheet->Modified = false;
        f.Trigger("N2");
        QVERIFY(f.sheet->Modified);   // entering is enough
        TMatrixGrid* g = tile->Grid();
        g->setCurrentIndex(g->model()->index(1, 0));
        // The key both opens the editor and becomes its first character, so typing "7,5" leaves
        // "-7,5" in the cell; the comma is the decimal separator.
        QTest::keyClick(g, '-');   // opens the cell editor
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7,5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // commits, walks on
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        // Cleared again, so saving must set Modified on its own.
        f.sheet->Modified = false;
        f.Trigger("C1");
        QVERIFY(!g->Editing());
        // Only the typed cell changes; the others keep their full precision and are not read back
        // from their shortened text.
        QCOMPARE(TTileMenuFixture::Elements(*g->Matrix()), Values({1.23456, -7.5, 1234.5, 0.5}));
        QCOMPARE(TTileMenuFixture::Texts(g), (QStringList{"1,23", "-7,5", "1,23E3", "0,5"}));
        QVERIFY(f.sheet->Modified);   // what was typed is unsaved work
    }

    // A cell that is not a number keeps the edit going: that cell becomes
    // current, one box names it, and nothing in the matrix changes.
    void saveStopsAtBadCell()
    {
        TTilePanel* tile = Editing(Col({1, 2, 3, 4}));
        TMatrixGrid* g = tile->Grid();
        g->Cells()->SetCellText(0, 0, QStringLiteral("9"));
        // SetCellText takes the column first and then the row, so this is model row 1, column 0,
        // which the message reports 1-based as row 2, column 1. The valid cells typed beside it
        // are not saved either.
        g->Cells()->SetCellText(0, 1, QStringLiteral("1-3"));
        g->Cells()->SetCellText(1, 0, QStringLiteral("8"));
        f.Trigger("C1");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text, QStringLiteral("Строка 2, столбец 1: «1-3» — не число."));
        QCOMPARE(f.platform.Messages()[0].Icon, TMsgIcon::Error);
        QCOMPARE(TTileMenuFixture::Elements(*g->Matrix()), Values({1, 2, 3, 4}));
        QVERIFY(g->Editing());
        // The N2 item stays hidden because the tile is still in edit mode.
        QVERIFY(!f.sheet->MenuItem("N2")->isVisible());
        QCOMPARE(g->currentIndex(), g->model()->index(1, 0));
        QCOMPARE(g->Cells()->CellText(0, 1), QStringLiteral("1-3"));
        // Mended, the cell saves with the others.
        g->Cells()->SetCellText(0, 1, QStringLiteral("1e-3"));
        f.Trigger("C1");
        // Elements are listed column after column: (9, 0.001) is the first column and (8, 4) the
        // second.
        QCOMPARE(TTileMenuFixture::Elements(*g->Matrix()), Values({9, 0.001, 8, 4}));
        QVERIFY(!g->Editing());
    }

    void resize_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rows");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("box");
        // Each row queues the column answer, then the row answer. Values are listed column after
        // column: the old 2 x 2 block stays in the top left and new cells are 0.
        QTest::newRow("larger keeps and pads") << QStringList{"3", "3"} << 3 << 3
                                               << Values{1, 2, 0, 3, 4, 0, 0, 0, 0} << "";
        QTest::newRow("smaller keeps the inside") << QStringList{"1", "1"} << 1 << 1 << Values{1} << "";
        // A count of 0 or below becomes 1, so only the element 1 is kept.
        QTest::newRow("0 and below give 1") << QStringList{"0", "-5"} << 1 << 1 << Values{1} << "";
        QTest::newRow("cancel keeps the counts") << QStringList{QString(), QString()} << 2 << 2
                                                 << Values{1, 2, 3, 4} << "";
        QTest::newRow("bad column answer") << QStringList{"x"} << 2 << 2 << Values{1, 2, 3, 4}
                                           << "'x' is not a valid integer value";
        QTest::newRow("bad row answer") << QStringList{"3", "2.5"} << 2 << 2 << Values{1, 2, 3, 4}
                                        << "'2.5' is not a valid integer value";
        // The column answer is acceptable but the row answer fails, and the matrix stays 2 x 2:
        // the column count is not applied on its own.
        QTest::newRow("bad row answer after many columns") << QStringList{"268435456", "x"} << 2 << 2
                                                          << Values{1, 2, 3, 4} << "'x' is not a valid integer value";
        // 100000 x 100000 is 10^10 elements; the box says so, and the matrix is left as it was.
        QTest::newRow("no memory for it") << QStringList{"100000", "100000"} << 2 << 2 << Values{1, 2, 3, 4}
                                          << "Out of memory";
        // Only one answer is queued, since failing on the columns ends the command before the row
        // prompt.
        QTest::newRow("no memory for the columns") << QStringList{"2147483647"} << 2 << 2 << Values{1, 2, 3, 4}
                                                   << "Out of memory";
    }
    void resize()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, cols);
        QFETCH(int, rows);
        QFETCH(Values, values);
        QFETCH(QString, box);
        TTilePanel* tile = Editing(Col({1, 2, 3, 4}));
        // The current cell is set to (1, 1) so the same-size cases can check that it is kept.
        tile->Grid()->setCurrentIndex(tile->Grid()->Cells()->index(1, 1));
        for (const QString& answer : answers)
            answer.isNull() ? f.platform.QueueInputCancel() : f.platform.QueueInput(answer);
        f.Trigger("N1");
        const auto& prompts = f.platform.Prompts();
        QCOMPARE(prompts[0].Caption, QStringLiteral("Размер матрицы"));
        QCOMPARE(prompts[0].Text, QStringLiteral("Введите количество столбцов"));
        // Each prompt starts from the present count, 2 for both.
        QCOMPARE(prompts[0].Initial, QStringLiteral("2"));
        if (prompts.size() > 1) {
            QCOMPARE(prompts[1].Text, QStringLiteral("Введите количество строк"));
            QCOMPARE(prompts[1].Initial, QStringLiteral("2"));
        }
        const TMatrix* m = tile->Grid()->Matrix();
        QCOMPARE(m->Data.ColCount, cols);
        QCOMPARE(m->Data.RowCount, rows);
        QCOMPARE(TTileMenuFixture::Elements(*m), values);
        {
            // Grid and tile follow the matrix, whatever the answers.
            QCOMPARE(tile->Grid()->ColCount(), cols);
            QCOMPARE(tile->Grid()->RowCount(), rows);
            // For 3 x 3 this expects a tile 41 * 3 + 2 = 125 wide and 23 * 3 + 2 + 24 = 95 high.
            QCOMPARE(tile->size(), QSize(41 * cols + 2, 23 * rows + 2 + 24));
            // A new size is typed from its first cell; the same size goes on
            // where it was.
            const QModelIndex current = tile->Grid()->currentIndex();
            const QPoint expected = cols == 2 && rows == 2 ? QPoint(1, 1) : QPoint(0, 0);
            QCOMPARE(QPoint(current.column(), current.row()), expected);
        }
        // A message box appears exactly when the row names one, and then the last message must
        // match it.
        QCOMPARE(f.platform.Messages().empty(), box.isEmpty());
        if (!box.isEmpty())
            QVERIFY2(f.Says(f.platform.Messages().back().Text, box), qPrintable(f.platform.Messages().back().Text));
    }

    void resizeTakesTypedValuesFirst()
    {
        TTilePanel* tile = Editing(Col({1, 2, 3, 4}));
        // Typed but not saved, the 9 is taken into the resize: the 3 x 2 result has the columns
        // (1, 2), (3, 9) and (0, 0).
        tile->Grid()->Cells()->SetCellText(1, 1, QStringLiteral("9"));
        f.platform.QueueInput(QStringLiteral("3"));
        f.platform.QueueInput(QStringLiteral("2"));
        f.Trigger("N1");
        QCOMPARE(TTileMenuFixture::Elements(*tile->Grid()->Matrix()), Values({1, 2, 3, 9, 0, 0}));
    }

    void fillAndStandard_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("cols");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("box");
        QTest::newRow("fill") << "N4" << QStringList{"-2,5"} << 2 << Values{-2.5, -2.5, -2.5, -2.5} << "";
        // Cancelling the fill prompt fills with 0 rather than leaving the matrix as it was.
        QTest::newRow("fill cancelled gives 0") << "N4" << QStringList{QString()} << 2 << Values{0, 0, 0, 0} << "";
        QTest::newRow("fill, not a number") << "N4" << QStringList{"abc"} << 2 << Values{1, 2, 3, 4}
                                            << "'abc' is not a valid floating point value";
        QTest::newRow("identity") << "N24" << QStringList{} << 2 << Values{1, 0, 0, 1} << "";
        // One column and two rows, so there is no identity matrix; "*" makes the test accept any
        // error text.
        QTest::newRow("identity, not square") << "N24" << QStringList{} << 1 << Values{1, 2} << "*";
        QTest::newRow("zero") << "N25" << QStringList{} << 2 << Values{0, 0, 0, 0} << "";
    }
    void fillAndStandard()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, answers);
        QFETCH(int, cols);
        QFETCH(Values, values);
        QFETCH(QString, box);
        // The start values match the row's shape: 2 x 2 for two columns, or one column of two
        // rows.
        const Values start = cols == 2 ? Values{1, 2, 3, 4} : Values{1, 2};
        TTilePanel* tile = Editing(TWorksheetFixture::Make(QStringLiteral("A"), cols, start.size() / cols, start));
        // Typed, unsaved values are lost: the matrix is shown again as it is.
        tile->Grid()->Cells()->SetCellText(0, 0, QStringLiteral("77"));
        f.sheet->Modified = false;
        for (const QString& answer : answers)
            answer.isNull() ? f.platform.QueueInputCancel() : f.platform.QueueInput(answer);
        f.Trigger(item.toLatin1());
        QCOMPARE(TTileMenuFixture::Elements(*tile->Grid()->Matrix()), values);
        if (box.isEmpty()) {
            QVERIFY(f.platform.Messages().empty());
            // With no box, the grid shows the result matrix's own texts, so the typed 77 is gone.
            QCOMPARE(TTileMenuFixture::Texts(tile->Grid()), TTileMenuFixture::TextsOf(values));
        } else {
            QCOMPARE(f.platform.Messages().size(), size_t(1));
            if (box != QLatin1String("*"))
                QVERIFY2(f.Says(f.platform.Messages()[0].Text, box), qPrintable(f.platform.Messages()[0].Text));
            QCOMPARE(f.platform.Messages()[0].Icon, TMsgIcon::Error);
        }
        // A command that changed the matrix is unsaved work.
        QCOMPARE(f.sheet->Modified, values != start);
    }

    // Saved to a file while a tile is edited, the worksheet still asks on
    // closing once the edit has changed anything.
    void editAfterSaveAsksAgain_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("answers");
        // Each row names the command with its menu caption; C1 needs a typed cell, or saving would
        // change nothing.
        QTest::newRow("Cохранить with a typed cell") << "C1" << QStringList{};
        QTest::newRow("Изменить размер") << "N1" << QStringList{"3", "3"};
        QTest::newRow("Заполнить...") << "N4" << QStringList{"7"};
        QTest::newRow("Единичная") << "N24" << QStringList{};
        QTest::newRow("Нулевая") << "N25" << QStringList{};
    }
    void editAfterSaveAsksAgain()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, answers);
        QTemporaryDir dir;
        TTilePanel* tile = Editing(Col({1, 2, 3, 4}));
        // N37 saves the worksheet to the queued path; the file lives in a QTemporaryDir that is
        // deleted when the test ends.
        f.platform.QueueSaveFile(dir.filePath(QStringLiteral("w.hws")));
        f.sheet->MenuItem(QStringLiteral("N37"))->trigger();
        QVERIFY(!f.sheet->Modified);
        if (item == QLatin1String("C1"))
            tile->Grid()->Cells()->SetCellText(1, 1, QStringLiteral("5"));
        QueueAnswers(answers);
        f.Trigger(item.toLatin1());
        // The command run after the save must mark the worksheet modified again.
        QVERIFY(f.sheet->Modified);
    }

    // Deleting, clearing or loading away the tile being edited ends the
    // edit: the normal menu is back for every other tile.
    void removingTheEditedTileEndsTheEdit_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("Удалить") << "N11";
        QTest::newRow("Очистить") << "N27";
        QTest::newRow("Новый") << "N42";
    }
    void removingTheEditedTileEndsTheEdit()
    {
        QFETCH(QString, item);
        // A second tile B holding 1/3 is placed away from A, so after a deletion one tile still
        // remains to check.
        f.Add(TWorksheetFixture::Make(QStringLiteral("B"), 1, 1, {1.0 / 3}), {300, 10});
        Editing(Col({1, 2, 3, 4}));
        f.sheet->Modified = false;
        f.Trigger(item.toLatin1());
        QVERIFY(f.sheet->MenuItem("N2")->isVisible());
        QVERIFY(!f.sheet->MenuItem("C1")->isVisible());
        // Only the deletion row goes on to check the remaining tile.
        if (item != QLatin1String("N11"))
            return;
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        TTilePanel* other = f.sheet->Tile(0);
        TTileMenuFixture::Focus(other->Grid());
        QVERIFY(f.sheet->MenuItem("N9")->isEnabled());
        // Compared exactly, so the other tile's 1/3 must be untouched.
        QCOMPARE(other->Grid()->Matrix()->Data.Items[0][0], 1.0 / 3);
    }

    void loadFromFile_data()
    {
        QTest::addColumn<QByteArray>("file");   // empty: the dialog is cancelled
        QTest::addColumn<int>("cols");
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("box");
        // Tabs and spaces both separate values, and each line is a row: the two lines give 3
        // columns, listed here column after column.
        QTest::newRow("a matrix") << QByteArray("1\t2\t3\n4 5 6\n") << 3 << Values{1, 4, 2, 5, 3, 6} << false;
        // A text that is not a matrix leaves a zeroed matrix and one error box; the loop below
        // checks each element.
        QTest::newRow("not a matrix: zeroed") << QByteArray("1\t2\nwords here\n") << 2 << Values{0, 0} << true;
        QTest::newRow("cancelled: shown again") << QByteArray() << 2 << Values{1, 2, 3, 4} << false;
    }
    void loadFromFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, cols);
        QFETCH(Values, values);
        QFETCH(bool, box);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("матрица.txt"));
        if (file.isEmpty()) {
            // nullopt stands for a cancelled open dialog; the matrix is then shown again
            // unchanged.
            f.platform.QueueOpenFile(std::nullopt);
        } else {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
            out.close();
            f.platform.QueueOpenFile(path);
        }
        TTilePanel* tile = Editing(Col({1, 2, 3, 4}));
        // The typed 77 is never saved: in every row the grid must show the matrix's own values.
        tile->Grid()->Cells()->SetCellText(0, 0, QStringLiteral("77"));
        f.Trigger("N46");
        // The first prompt records the file filter that the open dialog was given.
        QCOMPARE(f.platform.Prompts()[0].Text,
                 QStringLiteral("Текстовые файлы|*.txt|Файлы матриц|*.txt;*.csv;*.tsv;*.npy;*.mtx|CSV|*.csv|TSV|*.tsv|"
                                "NumPy|*.npy|Matrix Market|*.mtx"));
        const TMatrix* m = tile->Grid()->Matrix();
        QCOMPARE(m->Data.ColCount, cols);
        if (!box)
            QCOMPARE(TTileMenuFixture::Elements(*m), values);
        else
            for (double v : TTileMenuFixture::Elements(*m))
                QCOMPARE(v, 0.0);
        QCOMPARE(TTileMenuFixture::Texts(tile->Grid()), TTileMenuFixture::TextsOf(TTileMenuFixture::Elements(*m)));
        QCOMPARE(f.platform.Messages().size(), size_t(box ? 1 : 0));
    }

    void comment()
    {
        TMatrix m = Col({1, 2, 3, 4});
        m.Data.Comment = "старый";
        TTilePanel* tile = Editing(m);
        f.sheet->Modified = false;
        f.platform.QueueInput(QStringLiteral("новый комментарий"));
        f.Trigger("N43");
        QCOMPARE(f.platform.Prompts()[0].Caption, QStringLiteral("Новый комментарий"));
        QCOMPARE(f.platform.Prompts()[0].Text, QStringLiteral("Введите новый комментарий"));
        // The prompt starts from the old comment.
        QCOMPARE(f.platform.Prompts()[0].Initial, QStringLiteral("старый"));
        QCOMPARE(QString::fromStdString(f.Stored(tile->Grid()->Matrix()).Comment), QStringLiteral("новый комментарий"));
        // The grid's status tip shows the new comment too.
        QCOMPARE(tile->Grid()->statusTip(), QStringLiteral("новый комментарий"));
        QVERIFY(f.sheet->Modified);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("answer");   // null: cancelled
        QTest::addColumn<QString>("newComment");
        // A comment of the form Матрица "X" follows the new name, and so does the swap result;
        // comments with a comma or in lower case stay as they were.
        QTest::newRow("default comment follows") << "Матрица \"A\"" << "B" << "Матрица \"B\"";
        QTest::newRow("swap result follows") << "Матрица перестановки строк 1 и 2 в матрице \"X\"" << "C"
                                             << "Матрица \"C\"";
        QTest::newRow("comma: stays") << "Матрица, обратная \"A\"" << "D" << "Матрица, обратная \"A\"";
        QTest::newRow("lower case: stays") << "Транспонированная матрица \"A\"" << "E"
                                           << "Транспонированная матрица \"A\"";
        // Even when cancelled, the rule is applied with the unchanged name A, so Матрица "Q"
        // becomes Матрица "A".
        QTest::newRow("cancelled: old name, rule applies") << "Матрица \"Q\"" << QString() << "Матрица \"A\"";
        QTest::newRow("empty name") << "Матрица \"A\"" << "" << "Матрица \"\"";
    }
    void rename()
    {
        QFETCH(QString, comment);
        QFETCH(QString, answer);
        QFETCH(QString, newComment);
        // A second tile, also named A, comes first in the list, so the rename must pick the
        // focused entry at index 1 and leave index 0 as it is.
        f.Add(TWorksheetFixture::Make(QStringLiteral("A"), 1, 1), {200, 10});
        TMatrix m = Col({1, 2, 3, 4});
        m.Data.Comment = comment.toStdString();
        TTilePanel* tile = f.AddFocused(m);
        f.sheet->Modified = false;
        answer.isNull() ? f.platform.QueueInputCancel() : f.platform.QueueInput(answer);
        f.Trigger("N12");
        QCOMPARE(f.platform.Prompts().back().Caption, QStringLiteral("Переименование"));
        QCOMPARE(f.platform.Prompts().back().Text, QStringLiteral("Введите новое название"));
        QCOMPARE(f.platform.Prompts().back().Initial, QStringLiteral("A"));
        // A cancelled prompt keeps the old name A.
        const QString name = answer.isNull() ? QStringLiteral("A") : answer;
        QCOMPARE(tile->Title(), name);
        QCOMPARE(QString::fromStdString(f.Stored(tile->Grid()->Matrix()).Name), name);
        // Only the focused matrix's entry changes, in its place.
        QCOMPARE(f.sheet->MatrixList[0].String, QStringLiteral("A"));
        QCOMPARE(f.sheet->MatrixList[1].String, name);
        QCOMPARE(QString::fromStdString(f.Stored(tile->Grid()->Matrix()).Comment), newComment);
        QCOMPARE(tile->Grid()->statusTip(), newComment);
        QVERIFY(f.sheet->Modified);
    }

    void deleteFocusedOnly()
    {
        // Three tiles share the name A and differ only in their value, so the check can tell which
        // one was removed.
        f.Add(TWorksheetFixture::Make(QStringLiteral("A"), 1, 1, {1}), {200, 10});
        TTilePanel* focused = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 1, 1, {2}));
        f.Add(TWorksheetFixture::Make(QStringLiteral("A"), 1, 1, {3}), {300, 10});
        // QPointer turns null once the tile widget is destroyed, which shows the deletion.
        QPointer<TTilePanel> gone = focused;
        f.sheet->Modified = false;
        QTest::keyClick(focused->Grid(), Qt::Key_Delete);
        QVERIFY(!gone);
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        // The remaining tiles keep their order, 1 then 3.
        QCOMPARE(f.sheet->MatrixList[0].Object->Data.Items[0][0], 1.0);
        QCOMPARE(f.sheet->MatrixList[1].Object->Data.Items[0][0], 3.0);
        QVERIFY(f.sheet->Modified);
        // The worksheet keeps the focus, so its shortcuts go on working.
        QWidget* now = QApplication::focusWidget();
        // Focus stays inside the worksheet's sub-window, not just anywhere in the application.
        QVERIFY(now && f.sheet->SubWindow()->isAncestorOf(now));
        // Ctrl+M here takes a queued name and adds a tile, bringing the count back to 3.
        f.platform.QueueInput(QStringLiteral("N"));
        QTest::keyClick(now, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(f.sheet->MatrixList.Count(), 3);
    }
};

// Creates the application and runs each private slot, its data rows included, between init and
// cleanup.
QTEST_MAIN(TestWorksheetEditing)
#include "tst_worksheet_editing.moc"
