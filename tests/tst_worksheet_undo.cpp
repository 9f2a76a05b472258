// Undo and redo: every command that changes a worksheet, undone and redone
// against the whole worksheet state; sequences of steps; the history's
// limits; the two menu items, their captions and shortcuts; edit mode;
// Modified; the commands that start a new history.

#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <functional>

#include "ComputeTable.h"
#include "PressLabel.h"
#include "TileFactory.h"
#include "TileMenuFixture.h"
#include "UndoHistory.h"

using TScript = std::function<void(TTileMenuFixture&)>;
// Registering TScript as a metatype lets it be stored in a QTest data column and read back with
// QFETCH, which the data-driven tests below need.
Q_DECLARE_METATYPE(TScript)

namespace {

// Elements bit for bit, column after column.
QString ItemBytes(const TSimpMatrix& data)
{
    // Copying the raw bytes of each column makes the comparison bitwise. A NaN then matches
    // itself, -0.0 differs from 0.0, and a subnormal keeps its exact bits. Every element adds 16
    // hex digits, so a 2 x 2 matrix gives 64.
    QByteArray bytes;
    for (const auto& column : data.Items)
        bytes += QByteArray(reinterpret_cast<const char*>(column.data()), qsizetype(column.size() * sizeof(double)));
    return QString::fromLatin1(bytes.toHex());
}

// An action that only logs what is done to it.
class TLoggedAction : public TUndoAction {
public:
    // The action keeps only a reference to the log, so the log must outlive any history that holds
    // the action. In oldestStepsGo the log is declared before the history, so the history is
    // destroyed first.
    TLoggedAction(QStringList& log, int id, qint64 bytes) : log_(log), id_(id), bytes_(bytes) {}
    void Undo() override { log_ << QStringLiteral("undo %1").arg(id_); }
    void Redo() override { log_ << QStringLiteral("redo %1").arg(id_); }
    // The size is whatever the test passed in, so the history's byte limit can be driven with
    // exact numbers.
    qint64 Bytes() const override { return bytes_; }

private:
    QStringList& log_;
    int id_;
    qint64 bytes_;
};

} // namespace

// QTest runs every test function on this one object, so f and dir persist for the whole run. init
// opens the worksheet before each function and cleanup closes it, while files written into dir
// stay until the object is destroyed.
class TestWorksheetUndo : public QObject {
    Q_OBJECT

    TTileMenuFixture f;
    QTemporaryDir dir;

    // Everything undo must restore, one line per tile, label and the
    // stacking order of the surface.
    QStringList Snapshot() const
    {
        // A snapshot is compared as a whole list, so any difference in a tile, label or stacking
        // order fails the test. The list string and the matrix's own Name are both recorded, so
        // undo must restore each of them.
        QStringList lines;
        const TForm1& sheet = *f.sheet;
        for (int i = 0; i < sheet.MatrixList.Count(); ++i) {
            const auto& entry = sheet.MatrixList[i];
            const TSimpMatrix& d = entry.Object->Data;
            lines << QStringLiteral("tile %1: list '%2' name '%3' comment '%4' at %5,%6 size %7x%8 items %9")
                         .arg(i)
                         .arg(entry.String, QString::fromStdString(d.Name), QString::fromStdString(d.Comment))
                         .arg(d.Left)
                         .arg(d.Top)
                         .arg(d.ColCount)
                         .arg(d.RowCount)
                         .arg(ItemBytes(d));
            // When TileOf finds no panel, a marker line takes the place of the panel details, and
            // the snapshot still lists the matrix.
            const TTilePanel* tile = f.TileOf(entry.Object);
            if (!tile) {
                lines << QStringLiteral("  no tile");
                continue;
            }
            // The panel as it stands, light or not; then the grid, made if the
            // tile is light, for what it shows.
            const QRect panel = tile->geometry();
            // Grid() is called through a const_cast because the snapshot is const and Grid() is
            // not callable on a const panel.
            const TMatrixGrid* grid = const_cast<TTilePanel*>(tile)->Grid();
            lines << QStringLiteral("  title '%1' hint '%2' panel %3,%4 %5x%6 grid %7x%8 editing %9 cells %10")
                         .arg(tile->Title(), grid->statusTip())
                         .arg(panel.x())
                         .arg(panel.y())
                         .arg(panel.width())
                         .arg(panel.height())
                         .arg(grid->ColCount())
                         .arg(grid->RowCount())
                         .arg(grid->Editing())
                         .arg(TTileMenuFixture::Texts(grid).join(u'|'));
        }
        for (int i = 0; i < sheet.LabelList.Count(); ++i) {
            const auto& entry = sheet.LabelList[i];
            // Labels are read through their TPressLabel text, position, size and visibility, so a
            // label that comes back hidden or resized does not match the earlier snapshot.
            const auto* label = qobject_cast<const TPressLabel*>(entry.Object);
            lines << QStringLiteral("label %1: list '%2' text '%3' at %4,%5 %6x%7 shown %8")
                         .arg(i)
                         .arg(entry.String, label->text())
                         .arg(label->x())
                         .arg(label->y())
                         .arg(label->width())
                         .arg(label->height())
                         .arg(label->isVisible());
        }
        // Each surface item, in the order Items() returns, is named T or L followed by its index
        // in MatrixList or LabelList. After SetUp the line is "stack T0 L0 T1 L1".
        QStringList stack;
        for (QWidget* item : sheet.Surface()->Items()) {
            const auto* tile = qobject_cast<const TTilePanel*>(item);
            stack << (tile ? QStringLiteral("T%1").arg(sheet.MatrixList.IndexOfObject(tile->Matrix()))
                           : QStringLiteral("L%1").arg(sheet.LabelList.IndexOfObject(item)));
        }
        lines << QStringLiteral("stack ") + stack.join(u' ');
        return lines;
    }

    // The Undo and Redo actions are looked up by name on each call, so the tests always see the
    // worksheet's current items.
    QAction* Undo() const { return f.sheet->MenuItem(QStringLiteral("Undo")); }
    QAction* Redo() const { return f.sheet->MenuItem(QStringLiteral("Redo")); }
    TUndoHistory& History() const { return f.sheet->History(); }
    // Tile(i) and Label(i) index the lists as they are now. After a deletion the remaining entries
    // shift down, so Tile(0) may be a different tile than before.
    TTilePanel* Tile(int i) const { return f.TileOf(f.sheet->MatrixList[i].Object); }
    TPressLabel* Label(int i) const { return qobject_cast<TPressLabel*>(f.sheet->LabelList[i].Object); }

    // A (focused), B, and two labels, stacked A, label, B, label; no history.
    void SetUp()
    {
        // A is a 2 x 2 tile at 10,10. The second label is added last, so the four items interleave
        // on the surface.
        f.Add(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, {3, 2, 1, 1}), {10, 10});
        f.sheet->AddLabelRecord({"Метка", 40, 60});
        f.Add(TWorksheetFixture::Make(QStringLiteral("B"), 2, 2, {1, 0, 2, 1}), {150, 10});
        f.sheet->AddLabelRecord({"Вторая", 200, 200});
        // Building the sheet is dropped from the history here, so each test that calls SetUp
        // starts counting its own steps from zero.
        History().Clear();
        // Commands that act on the focused tile then act on A.
        TTileMenuFixture::Focus(Tile(0)->Grid());
        f.platform.ClearLog();
    }

    // The target is fixed on screen before the widget moves. Mapping it back with mapFromGlobal
    // for the move and the release keeps the pointer on that screen point even after the dragged
    // widget has shifted. A zero delta presses and releases in place.
    static void Drag(QWidget* pressed, QPoint at, QPoint delta, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(pressed, button, {}, at);
        const QPoint target = pressed->mapToGlobal(at) + delta;
        QTest::mouseMove(pressed, pressed->mapFromGlobal(target));
        QTest::mouseRelease(pressed, button, {}, pressed->mapFromGlobal(target));
    }

    // Prompt answers are queued to match the kind of question the command asks. A command with no
    // question (ask null) is treated like Nothing. Row and column questions take two answers, and
    // a Cell question takes none.
    static void QueueAnswers(TTileMenuFixture& f, const TQuestion* ask)
    {
        switch (ask ? ask->Kind : TAsk::Nothing) {
        case TAsk::Cell:
        case TAsk::Nothing:
            break;
        case TAsk::Factor:
            f.platform.QueueInput(QStringLiteral("2,5"));
            break;
        case TAsk::Rows:
        case TAsk::Columns:
            f.platform.QueueInput(QStringLiteral("1"));
            f.platform.QueueInput(QStringLiteral("2"));
            break;
        case TAsk::Power:
            f.platform.QueueInput(QStringLiteral("-2"));
            break;
        }
    }

    // Enters edit mode on A, runs `inside`, and saves.
    static TScript Edit(const TScript& inside)
    {
        // inside is captured by value, so the returned script stays valid after the caller's
        // argument is gone. It runs between the trigger of N2 and the trigger of C1.
        return [inside](TTileMenuFixture& f) {
            f.Trigger("N2");
            inside(f);
            f.Trigger("C1");
        };
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        // The platform's problem list must be empty before the worksheet is closed, so an
        // unexpected dialog in any test fails that test.
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
    }

    void command_data()
    {
        QTest::addColumn<TScript>("script");
        // When item is empty, step is the whole expected caption. Otherwise the menu item's text
        // is put in front of it.
        QTest::addColumn<QString>("step");   // after the caption of `item`, if any
        QTest::addColumn<QString>("item");
        // prepare runs after SetUp and before the first snapshot, so what it adds is part of the
        // starting state, not of the step.
        QTest::addColumn<TScript>("prepare");   // before the state is taken

        // The queued name and the cursor position are read by the command, so the new tile gets
        // the name C, which matches the expected caption.
        QTest::newRow("Матрицу...") << TScript([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("C"));
            f.platform.SetCursorPos(f.ScreenAt(QPoint(300, 100)));
            f.Trigger("N28");
        }) << "Добавить «C»" << QString() << TScript();
        QTest::newRow("paste") << TScript([](TTileMenuFixture& f) {
            QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4\n"));
            f.platform.QueueInput(QStringLiteral("P"));
            f.Trigger("PasteMatrix");
        }) << "Добавить «P»" << QString() << TScript();
        // The file mixes a tab and a space as separators. It is written into dir, which is why the
        // lambda captures this.
        QTest::newRow("drop") << TScript([this](TTileMenuFixture& f) {
            const QString path = dir.filePath(QStringLiteral("d.txt"));
            QFile out(path);
            // A failed QVERIFY inside a lambda only returns from the lambda. The failure is still
            // recorded, but the script's caller goes on.
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("1\t2\n3 4\n");
            out.close();
            f.platform.QueueInput(QStringLiteral("D"));
            f.sheet->Commands().DropMatrixFiles({path}, QPoint(300, 300));
        }) << "Добавить «D»" << QString() << TScript();
        QTest::newRow("Текст...") << TScript([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("Заметка"));
            f.platform.SetCursorPos(f.ScreenAt(QPoint(300, 250)));
            f.Trigger("N29");
        }) << "Добавить «Заметка»" << QString() << TScript();

        // Every row of the computation tables, so a new row is covered too.
        // A kernel needs a singular matrix to have a basis.
        const TScript singular = [](TTileMenuFixture& f) {
            // The determinant of {1, 2, 2, 4} is 1*4 - 2*2 = 0. The history is cleared after S is
            // added, so the command under test is still the only step.
            f.AddFocused(TWorksheetFixture::Make(QStringLiteral("S"), 2, 2, {1, 2, 2, 4}), {300, 120});
            f.sheet->History().Clear();
        };
        // One row is made per new-tile command, named by its menu item. A command added to the
        // table later gets a row without a change here.
        for (const TNewTileCommand* command : NewTileCommands()) {
            const QByteArray item = TForm1::TileMenuItemFor(command).toLatin1();
            QTest::newRow(item) << TScript([command, item](TTileMenuFixture& f) {
                QueueAnswers(f, command->Ask);
                // The name is queued after the command's own answers, so it is the last input
                // read, and the tile is named R as the caption " «R»" expects.
                f.platform.QueueInput(QStringLiteral("R"));
                f.Trigger(item);
            }) << " «R»" << QString::fromLatin1(item) << (command == &Compute::NullSpace ? singular : TScript());
        }
        // Decompositions: every factor's tile in one step.
        for (const TFactorsCommand* command : FactorsCommands()) {
            const QByteArray item = TForm1::TileMenuItemFor(command).toLatin1();
            // {4, 2, 2, 3} is symmetric, with a positive leading element (4) and determinant 4*3 -
            // 2*2 = 8. Both are positive, so the matrix is positive definite.
            const TScript spd = [](TTileMenuFixture& f) {
                f.AddFocused(TWorksheetFixture::Make(QStringLiteral("S"), 2, 2, {4, 2, 2, 3}), {300, 120});
                f.sheet->History().Clear();
            };
            // The similar forms need rational eigenvalues: 1 and 3.
            const TScript rational = [](TTileMenuFixture& f) {
                f.AddFocused(TWorksheetFixture::Make(QStringLiteral("S"), 2, 2, {2, 1, 1, 2}), {300, 120});
                f.sheet->History().Clear();
            };
            // Only the diagonal and Jordan forms get the rational matrix. Every other
            // decomposition gets the symmetric positive definite one.
            const bool similar = command == &Compute::DiagonalForm || command == &Compute::JordanFactors;
            QTest::newRow(item) << TScript([item](TTileMenuFixture& f) { f.Trigger(item); }) << " «S»"
                                << QString::fromLatin1(item) << (similar ? rational : spd);
        }
        for (const TTwoMatrixCommand* command : TwoMatrixCommands()) {
            const QByteArray item = TForm1::TileMenuItemFor(command).toLatin1();
            QTest::newRow(item) << TScript([item](TTileMenuFixture& f) {
                // B is set as the fixture's PickName before the trigger. The queued R is the name
                // in the expected caption " «R»".
                f.PickName = QStringLiteral("B");
                f.platform.QueueInput(QStringLiteral("R"));
                f.Trigger(item);
            }) << " «R»" << QString::fromLatin1(item) << TScript();
        }
        for (const TInPlaceCommand* command : InPlaceCommands()) {
            const QByteArray item = TForm1::TileMenuItemFor(command).toLatin1();
            // In-place commands change the focused A and ask for no name, so the caption ends with
            // A's name.
            QTest::newRow(item) << TScript([command, item](TTileMenuFixture& f) {
                QueueAnswers(f, command->Ask);
                f.Trigger(item);
            }) << " «A»" << QString::fromLatin1(item) << TScript();
        }

        // Commands that undo themselves keep no elements: a shape that is not
        // square, a NaN and a negative zero come back all the same.
        const TScript odd = [](TTileMenuFixture& f) {
            // A 3 x 2 shape that is not square, a NaN, a negative zero and a subnormal (1e-310)
            // are all checked through ItemBytes. A comparison with == would accept a wrong -0.0
            // and reject a restored NaN.
            TMatrix m = TWorksheetFixture::Make(QStringLiteral("C"), 3, 2, {qQNaN(), -0.0, 1e-310, 4, 5, -6});
            // The comment is set so the snapshot shows whether undo also restores the comment
            // text.
            m.Data.Comment = "свой";
            f.AddFocused(std::move(m), {300, 120});
            f.sheet->History().Clear();
        };
        // The three rows run on C, the matrix that odd adds with AddFocused. The two numbers
        // queued for N33 and N32 are the command's prompt answers.
        QTest::newRow("N8, 3 x 2") << TScript([](TTileMenuFixture& f) { f.Trigger("N8"); }) << " «C»" << "N8" << odd;
        QTest::newRow("N33, 3 x 2") << TScript([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("3"));
            f.platform.QueueInput(QStringLiteral("1"));
            f.Trigger("N33");
        }) << " «C»" << "N33" << odd;
        QTest::newRow("N32, 3 x 2") << TScript([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("2"));
            f.platform.QueueInput(QStringLiteral("1"));
            f.Trigger("N32");
        }) << " «C»" << "N32" << odd;

        QTest::newRow("edit: typed cells") << Edit([](TTileMenuFixture& f) {
            TMatrixGrid* grid = f.TileOf(f.sheet->MatrixList[0].Object)->Grid();
            // Cell text is set directly on the grid's cells, with a comma as the decimal mark.
            grid->Cells()->SetCellText(1, 0, QStringLiteral("-7,25"));
            grid->Cells()->SetCellText(0, 1, QStringLiteral("0,5"));
        }) << "Редактировать «A»" << QString() << TScript();
        QTest::newRow("edit: resize") << Edit([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("3"));
            f.platform.QueueInput(QStringLiteral("1"));
            f.Trigger("N1");
        }) << "Редактировать «A»" << QString() << TScript();
        QTest::newRow("edit: fill") << Edit([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("2,5"));
            f.Trigger("N4");
        }) << "Редактировать «A»" << QString() << TScript();
        QTest::newRow("edit: identity") << Edit([](TTileMenuFixture& f) { f.Trigger("N24"); }) << "Редактировать «A»" << QString() << TScript();
        QTest::newRow("edit: zero") << Edit([](TTileMenuFixture& f) { f.Trigger("N25"); }) << "Редактировать «A»" << QString() << TScript();
        QTest::newRow("edit: load from file") << Edit([this](TTileMenuFixture& f) {
            const QString path = dir.filePath(QStringLiteral("m.txt"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("1\t2\t3\n4 5 6\n");
            out.close();
            f.platform.QueueOpenFile(path);
            f.Trigger("N46");
        }) << "Редактировать «A»" << QString() << TScript();
        QTest::newRow("edit: comment") << Edit([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("новый комментарий"));
            f.Trigger("N43");
        }) << "Редактировать «A»" << QString() << TScript();
        // Several commands inside one edit are checked to leave a single step, just as one command
        // does.
        QTest::newRow("edit: several commands") << Edit([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("4"));
            f.Trigger("N4");
            f.platform.QueueInput(QStringLiteral("3"));
            f.platform.QueueInput(QStringLiteral("3"));
            f.Trigger("N1");
            f.TileOf(f.sheet->MatrixList[0].Object)->Grid()->Cells()->SetCellText(2, 2, QStringLiteral("9"));
        }) << "Редактировать «A»" << QString() << TScript();

        QTest::newRow("Переименовать") << TScript([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("Z"));
            f.Trigger("N12");
        }) << "Переименовать «A»" << QString() << TScript();
        QTest::newRow("Удалить") << TScript([](TTileMenuFixture& f) { f.Trigger("N11"); }) << "Удалить «A»" << QString() << TScript();
        QTest::newRow("Очистить") << TScript([](TTileMenuFixture& f) { f.Trigger("N27"); }) << "Очистить" << QString() << TScript();
        // The prepare saves the sheet to u.hws before the first snapshot, so the file exists and
        // the load has something to read. The empty item means step is the full caption.
        QTest::newRow("Подгрузить...") << TScript([this](TTileMenuFixture& f) {
            f.platform.QueueOpenFile(dir.filePath(QStringLiteral("u.hws")));
            f.Trigger("N41");
        }) << "Подгрузить «u.hws»" << "" << TScript([this](TTileMenuFixture& f) {
            f.platform.QueueSaveFile(dir.filePath(QStringLiteral("u.hws")));
            QVERIFY(f.sheet->SaveWorksheet());
        });

        QTest::newRow("label: deleted") << TScript([this](TTileMenuFixture&) {
            // A right-button press on the label is enough. The expected caption names the label's
            // deletion.
            QTest::mousePress(Label(0), Qt::RightButton, {}, QPoint(3, 3));
        }) << "Удалить «Метка»" << QString() << TScript();
        QTest::newRow("label: new text") << TScript([this](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("Другой текст"));
            // The release after the double click finishes the mouse sequence on the label.
            QTest::mouseDClick(Label(0), Qt::LeftButton, {}, QPoint(3, 3));
            QTest::mouseRelease(Label(0), Qt::LeftButton, {}, QPoint(3, 3));
        }) << "Изменить текст «Метка»" << QString() << TScript();
        QTest::newRow("label: dragged") << TScript([this](TTileMenuFixture&) {
            Drag(Label(0), QPoint(3, 3), QPoint(25, 40));
        }) << "Переместить «Метка»" << QString() << TScript();
        QTest::newRow("tile: dragged by its panel") << TScript([this](TTileMenuFixture&) {
            // The panel is pressed 3 pixels above its bottom edge with the right button, in
            // contrast to the name-label drag below, which uses the left button.
            Drag(Tile(0), QPoint(40, Tile(0)->height() - 3), QPoint(30, 50), Qt::RightButton);
        }) << "Переместить «A»" << QString() << TScript();
        QTest::newRow("tile: dragged by its name") << TScript([this](TTileMenuFixture&) {
            Drag(Tile(0)->NameLabel(), QPoint(2, 2), QPoint(-5, 90));
        }) << "Переместить «A»" << QString() << TScript();
    }
    void command()
    {
        QFETCH(TScript, script);
        QFETCH(QString, step);
        QFETCH(QString, item);
        QFETCH(TScript, prepare);
        SetUp();
        // An empty TScript converts to false, so rows without a prepare skip this step.
        if (prepare)
            prepare(f);
        // Three dots are removed from the item's text. An item "X..." with step " «R»" gives "X
        // «R»".
        if (!item.isEmpty())
            step.prepend(f.sheet->MenuItem(item)->text().remove(QStringLiteral("...")));
        const QStringList before = Snapshot();
        script(f);
        // Exactly one step is required, so a command that records itself twice, or not at all,
        // fails here.
        QCOMPARE(History().Count(), 1);
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить: ") + step);
        QVERIFY(Undo()->isEnabled());
        QVERIFY(!Redo()->isEnabled());
        const QStringList after = Snapshot();
        // The command must change something visible in the snapshot, or undoing it would prove
        // nothing.
        QVERIFY(after != before);

        // Twice each way: a tile or label that came back works like the first.
        for (int round = 0; round < 2; ++round) {
            // Modified is cleared before each undo and each redo, so every one of them must set it
            // again on its own.
            f.sheet->Modified = false;
            Undo()->trigger();
            QCOMPARE(Snapshot(), before);
            QVERIFY(f.sheet->Modified);
            QVERIFY(!Undo()->isEnabled());
            QCOMPARE(Redo()->text(), QStringLiteral("Повторить: ") + step);

            f.sheet->Modified = false;
            Redo()->trigger();
            QCOMPARE(Snapshot(), after);
            QVERIFY(f.sheet->Modified);
            QVERIFY(!Redo()->isEnabled());
        }
        // No message box may appear during the command, the undos or the redos.
        QVERIFY(f.platform.Messages().empty());
    }

    void unchangedIsNoStep_data()
    {
        QTest::addColumn<TScript>("script");
        QTest::newRow("edit saved as it was") << Edit([](TTileMenuFixture&) {});
        QTest::newRow("label pressed, not moved") << TScript([this](TTileMenuFixture&) {
            Drag(Label(0), QPoint(3, 3), QPoint(0, 0));
        });
        QTest::newRow("tile pressed, not moved") << TScript([this](TTileMenuFixture&) {
            Drag(Tile(0), QPoint(40, Tile(0)->height() - 3), QPoint(0, 0));
        });
        QTest::newRow("rename to the same name") << TScript([](TTileMenuFixture& f) {
            // Cancelling the name prompt leaves the name as it was. No step may be recorded.
            f.platform.QueueInputCancel();
            f.Trigger("N12");
        });
        QTest::newRow("text prompt cancelled") << TScript([](TTileMenuFixture& f) {
            f.platform.QueueInputCancel();
            f.Trigger("N29");
        });
        // A is 2 x 2, so the queued 5 is past its rows and columns. The log is cleared only after
        // the refused command has run.
        QTest::newRow("in place, refused line number") << TScript([](TTileMenuFixture& f) {
            f.platform.QueueInput(QStringLiteral("1"));
            f.platform.QueueInput(QStringLiteral("5"));
            f.Trigger("N32");
            f.platform.ClearLog();
        });
    }
    void unchangedIsNoStep()
    {
        QFETCH(TScript, script);
        SetUp();
        const QStringList before = Snapshot();
        script(f);
        QCOMPARE(Snapshot(), before);
        // With no step recorded, Undo must stay disabled.
        QCOMPARE(History().Count(), 0);
        QVERIFY(!Undo()->isEnabled());
    }

    void deleteUndoRename()
    {
        SetUp();
        const QStringList start = Snapshot();
        // The deletion is undone and not redone, so the following rename must replace it in the
        // history.
        f.Trigger("N11");
        Undo()->trigger();
        // The tile that came back is a tile like any other.
        TTileMenuFixture::Focus(Tile(0)->Grid());
        f.platform.QueueInput(QStringLiteral("Z"));
        f.Trigger("N12");
        QCOMPARE(f.sheet->MatrixList[0].String, QStringLiteral("Z"));
        QCOMPARE(Tile(0)->Title(), QStringLiteral("Z"));
        QCOMPARE(Tile(0)->Grid()->statusTip(), QStringLiteral("Матрица \"Z\""));
        // The rename took the place of the undone deletion.
        QCOMPARE(History().Count(), 1);
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить: Переименовать «A»"));
        QVERIFY(!Redo()->isEnabled());
        // Undoing the rename goes back to the untouched sheet. The undone deletion left no step
        // behind.
        Undo()->trigger();
        QCOMPARE(Snapshot(), start);
    }

    void clearThenUndo()
    {
        SetUp();
        // The third tile is added after SetUp, so the cleared sheet holds three tiles with unusual
        // values to bring back.
        f.Add(TWorksheetFixture::Make(QStringLiteral("C"), 3, 1, {qQNaN(), -0.0, 1e300}), {20, 300});
        History().Clear();
        const QStringList start = Snapshot();
        f.Trigger("N27");
        QVERIFY(f.sheet->Surface()->Items().isEmpty());
        // After the surface is emptied, focus must stay inside the worksheet's sub-window, or the
        // Ctrl+Z below would not reach the worksheet.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && f.sheet->SubWindow()->isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Snapshot(), start);
        QCOMPARE(f.sheet->MatrixList.Count(), 3);
        QCOMPARE(f.sheet->LabelList.Count(), 2);
    }

    void threeDragsThreeUndos()
    {
        SetUp();
        // The moves add up to (20, 30). From A's start at 10,10 the tile ends at 30,40, as checked
        // below.
        const QPoint moves[] = {{30, 0}, {0, 40}, {-10, -10}};
        QList<QPoint> places{Tile(0)->pos()};
        for (const QPoint& delta : moves) {
            Drag(Tile(0)->NameLabel(), QPoint(2, 2), delta);
            places << Tile(0)->pos();
        }
        QCOMPARE(places.last(), QPoint(30, 40));
        QCOMPARE(History().Count(), 3);
        // Each undo walks back one drag: places[2], then [1], then [0]. Both the widget and the
        // document's record of the tile are checked.
        for (int k = 2; k >= 0; --k) {
            Undo()->trigger();
            QCOMPARE(Tile(0)->pos(), places[k]);
            QCOMPARE(f.sheet->Document().Tile(0).Pos, places[k]);
        }
        QVERIFY(!Undo()->isEnabled());
        // One redo replays only the first drag, to places[1].
        Redo()->trigger();
        QCOMPARE(Tile(0)->pos(), places[1]);
    }

    void keepsAtLeastAHundredSteps()
    {
        // The loop below records 150 steps and expects all of them to be kept, so the step limit
        // must in fact be at least 150.
        QVERIFY(TUndoHistory::kStepLimit >= 100);
        // This test does not call SetUp, so the 150 labels are the only steps on a freshly opened
        // sheet.
        for (int i = 0; i < 150; ++i)
            AddTextLabel(f.sheet->Doc().Context, false, QStringLiteral("t%1").arg(i));
        QCOMPARE(History().Count(), 150);
        for (int i = 0; i < 150; ++i)
            Undo()->trigger();
        QCOMPARE(f.sheet->LabelList.Count(), 0);
        QVERIFY(!Undo()->isEnabled());
    }

    void oldestStepsGo_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("stepBytes");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("kept");
        // With 1-byte steps only the count limit applies, and the five oldest of kStepLimit + 5
        // steps are dropped.
        QTest::newRow("past the step limit") << TUndoHistory::kStepLimit + 5 << qint64(1) << TUndoHistory::kByteLimit
                                             << TUndoHistory::kStepLimit;
        // With six 100-byte steps and a 350-byte limit, three steps (300 bytes) fit and a fourth
        // (400 bytes) would not, so three are kept.
        QTest::newRow("past the byte limit") << 6 << qint64(100) << qint64(350) << 3;
        // A single 500-byte step is already over 350 bytes, so not even the newest step is kept.
        QTest::newRow("one step over the byte limit") << 2 << qint64(500) << qint64(350) << 0;
    }
    void oldestStepsGo()
    {
        QFETCH(int, count);
        QFETCH(qint64, stepBytes);
        QFETCH(qint64, limit);
        QFETCH(int, kept);
        QStringList log;
        TUndoHistory history;
        // The limit is set before recording, so trimming happens as each step is added.
        history.SetByteLimit(limit);
        for (int i = 0; i < count; ++i)
            history.Record(std::make_unique<TLoggedAction>(log, i, stepBytes), QStringLiteral("step %1").arg(i));
        // Recording does not do the step again, neither does keeping within the limits.
        QVERIFY(log.isEmpty());
        QCOMPARE(history.Count(), kept);
        QVERIFY(history.Bytes() <= limit);
        QStringList expected;
        // Undos run newest first over the kept steps. For six steps with three kept, the expected
        // log is undo 5, undo 4, undo 3.
        for (int i = count - 1; i >= count - kept; --i)
            expected << QStringLiteral("undo %1").arg(i);
        while (history.CanUndo())
            history.Undo();
        QCOMPARE(log, expected);
        if (kept > 0) {
            // After everything is undone, the next redo is the oldest kept step, for example "step
            // 3" in the byte-limit row.
            QCOMPARE(history.RedoText(), QStringLiteral("step %1").arg(count - kept));
            history.Redo();
            QCOMPARE(log.last(), QStringLiteral("redo %1").arg(count - kept));
        }
    }

    void byteLimitOnAWorksheet()
    {
        // Four 50 x 50 tiles deleted one by one; room for the last two.
        for (int k = 0; k < 4; ++k) {
            TMatrix m = TWorksheetFixture::Make(QStringLiteral("T%1").arg(k), 50, 50);
            // Each tile is filled with k + 0.5, so T2 holds 2.5 and T3 holds 3.5. This lets the
            // checks below tell the tiles apart.
            m.Fill(k + 0.5);
            f.Add(std::move(m), {10 + 60 * k, 10});
        }
        History().Clear();
        // The limit is 50000 bytes, two and a half times the 20000 bytes of one tile's elements
        // (50*50*8). The history can hold two deletions but not three.
        History().SetByteLimit(50 * 50 * 8 * 5 / 2);
        for (int k = 0; k < 4; ++k) {
            // Each deletion removes the first tile, so the next one moves to index 0 and must get
            // the focus again.
            TTileMenuFixture::Focus(Tile(0)->Grid());
            f.Trigger("N11");
        }
        QCOMPARE(History().Count(), 2);
        QVERIFY(History().Bytes() <= History().ByteLimit());
        // The newest kept step is the deletion of T3. The deletions of T0 and T1 were dropped.
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить: Удалить «T3»"));
        Undo()->trigger();
        Undo()->trigger();
        QVERIFY(!Undo()->isEnabled());
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        QCOMPARE(f.sheet->MatrixList[0].String, QStringLiteral("T2"));
        // Two undos bring back T2 and then T3. T3 is second in the list, and its last element is
        // 3.5.
        QCOMPARE(f.sheet->MatrixList[1].Object->Data.Items[49][49], 3.5);
        // Redone and undone again from what was kept.
        Redo()->trigger();
        Redo()->trigger();
        QCOMPARE(f.sheet->MatrixList.Count(), 0);
        Undo()->trigger();
        Undo()->trigger();
        for (int k = 0; k < 2; ++k) {
            const TSimpMatrix& d = f.sheet->MatrixList[k].Object->Data;
            QCOMPARE(f.sheet->MatrixList[k].String, QStringLiteral("T%1").arg(k + 2));
            // Each tile comes back at the place it was added: T2 at 130,10 and T3 at 190,10.
            QCOMPARE(Tile(k)->pos(), QPoint(10 + 60 * (k + 2), 10));
            QCOMPARE(d.Items[0][0], k + 2.5);
            QCOMPARE(d.ColCount, 50);
        }
    }

    void itemsAndCaptions()
    {
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить"));
        QCOMPARE(Redo()->text(), QStringLiteral("Повторить"));
        QVERIFY(!Undo()->isEnabled());
        QVERIFY(!Redo()->isEnabled());
        QCOMPARE(Undo()->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
        QCOMPARE(Redo()->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
        // Right after the designed items of the worksheet menu, after a separator.
        const QList<QAction*> items = f.sheet->PopupMenu3->actions();
        // The items are located next to N27, so the check does not depend on how many items come
        // before it.
        const qsizetype clear = items.indexOf(f.sheet->MenuItem(QStringLiteral("N27")));
        QCOMPARE(items.mid(clear + 1, 3),
                 (QList<QAction*>{f.sheet->MenuItem(QStringLiteral("UndoSeparator")), Undo(), Redo()}));
        QVERIFY(items[clear + 1]->isSeparator());

        // The 60-letter name is longer than a caption shows. The caption keeps 39 letters and then
        // an ellipsis character.
        const QString longName(60, u'Д');
        f.AddFocused(TWorksheetFixture::Make(longName, 1, 1));
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить: Добавить «") + longName.left(39) + QChar(0x2026) + u'»');
        f.Trigger("N11");
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить: Удалить «") + longName.left(39) + QChar(0x2026) + u'»');
        Undo()->trigger();
        QVERIFY(Undo()->isEnabled());
        QVERIFY(Redo()->isEnabled());
        QCOMPARE(Redo()->text(), QStringLiteral("Повторить: Удалить «") + longName.left(39) + QChar(0x2026) + u'»');
        // The second undo takes back the addition itself, so the history is empty and the caption
        // has no step name.
        Undo()->trigger();
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить"));
        QVERIFY(!Undo()->isEnabled());
        QCOMPARE(f.sheet->MatrixList.Count(), 0);
    }

    void shortcuts_data()
    {
        QTest::addColumn<bool>("onGrid");
        QTest::newRow("on a grid") << true;
        QTest::newRow("on the worksheet") << false;
    }
    void shortcuts()
    {
        QFETCH(bool, onGrid);
        SetUp();
        const QStringList before = Snapshot();
        f.platform.QueueInput(QStringLiteral("Z"));
        f.Trigger("N12");
        const QStringList after = Snapshot();
        // In the worksheet case the focus moves from A's grid to the sheet, so both places must
        // pass the keys to the worksheet.
        if (!onGrid)
            TTileMenuFixture::Focus(f.sheet);
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Snapshot(), before);
        QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Snapshot(), after);
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z is the second redo shortcut. It must redo the rename that Ctrl+Z has just
        // undone.
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Snapshot(), after);
        // Nothing left to redo: the key does nothing.
        f.sheet->Modified = false;
        QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Snapshot(), after);
        QVERIFY(!f.sheet->Modified);
    }

    void cellEditorKeepsItsOwnUndo()
    {
        SetUp();
        f.Trigger("N2");
        TMatrixGrid* grid = Tile(0)->Grid();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // In edit mode the typed minus sign starts editing cell 0,0. The focus widget is then
        // expected to be a QLineEdit.
        QTest::keyClick(grid, '-');   // opens the cell editor
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("75"));
        const QString typed = editor->text();
        QVERIFY(typed.endsWith(QStringLiteral("75")));
        // Even were the worksheet's item enabled, the editor takes the key first.
        const int index = History().Index();
        // Undo is forced on to show that the key does not reach the worksheet's shortcut either
        // way.
        Undo()->setEnabled(true);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(editor->text() != typed);
        // The history index and the tile count stay the same, so only the editor's own text
        // changed.
        QCOMPARE(History().Index(), index);
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    void editMode()
    {
        SetUp();
        f.platform.QueueInput(QStringLiteral("Z"));
        // B is renamed first, so there is a step to undo before the edit starts and Undo starts
        // out enabled.
        TTileMenuFixture::Focus(Tile(1)->Grid());
        f.Trigger("N12");
        TTileMenuFixture::Focus(Tile(0)->Grid());
        const QStringList before = Snapshot();
        QVERIFY(Undo()->isEnabled());

        // While edit mode lasts, both items are disabled and the undo caption is bare. The Ctrl+Z
        // sent on the grid therefore has no effect.
        f.Trigger("N2");
        QVERIFY(!Undo()->isEnabled());
        QVERIFY(!Redo()->isEnabled());
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить"));
        QTest::keyClick(Tile(0)->Grid(), Qt::Key_Z, Qt::ControlModifier);
        f.platform.QueueInput(QStringLiteral("8"));
        f.Trigger("N4");
        Tile(0)->Grid()->Cells()->SetCellText(1, 1, QStringLiteral("1,5"));
        QVERIFY(!Undo()->isEnabled());
        // Commands run during the edit add no steps, and the count stays at the rename alone.
        QCOMPARE(History().Count(), 1);
        f.Trigger("C1");
        // The fill with 8 sets every cell, and then the typed cell 1,1 becomes 1.5.
        QCOMPARE(TTileMenuFixture::Elements(*Tile(0)->Grid()->Matrix()), (QList<double>{8, 8, 8, 1.5}));

        // The whole edit is one step, undone to the state before it began.
        QCOMPARE(History().Count(), 2);
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить: Редактировать «A»"));
        const QStringList after = Snapshot();
        Undo()->trigger();
        // Undo returns to the snapshot taken before the edit, with B still renamed.
        QCOMPARE(Snapshot(), before);
        Redo()->trigger();
        QCOMPARE(Snapshot(), after);
    }

    void deletingTheEditedTileEndsTheEdit()
    {
        SetUp();
        const QStringList before = Snapshot();
        f.Trigger("N2");
        f.platform.QueueInput(QStringLiteral("5"));
        f.Trigger("N4");
        // Deleting the tile that is being edited first closes the edit as its own step. The
        // deletion is recorded after it, for two steps in all.
        f.Trigger("N11");
        QCOMPARE(History().Count(), 2);
        QVERIFY(Undo()->isEnabled());
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить: Удалить «A»"));
        Undo()->trigger();
        // Undoing the deletion brings A back with the edited values, all 5, and not in edit mode.
        QCOMPARE(TTileMenuFixture::Elements(*f.sheet->MatrixList[0].Object), (QList<double>{5, 5, 5, 5}));
        QVERIFY(!Tile(0)->Grid()->Editing());
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить: Редактировать «A»"));
        Undo()->trigger();
        QCOMPARE(Snapshot(), before);
    }

    void undoTakesTheFocusedTile()
    {
        // This test does not call SetUp, so C is the only tile and the only step.
        f.platform.QueueInput(QStringLiteral("C"));
        f.Trigger("N28");
        TTileMenuFixture::Focus(Tile(0)->Grid());
        // Ctrl+Z is sent to the grid of the tile that the undo removes.
        QTest::keyClick(Tile(0)->Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.sheet->MatrixList.Count(), 0);
        // The worksheet keeps the focus, so redo works from the keyboard.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && f.sheet->SubWindow()->isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
    }

    // B is renamed here as A, because SetUp's focus on A is in effect, so the later check for the
    // title "A" shows the undo.
    void waitsForTheMouse()
    {
        SetUp();
        f.platform.QueueInput(QStringLiteral("Z"));
        f.Trigger("N12");
        const QStringList renamed = Snapshot();
        // A tile that follows the mouse is not taken away or moved under it.
        QWidget* name = Tile(0)->NameLabel();
        // The undo is triggered while the button is still down on the name label. The snapshot is
        // compared before the release.
        QTest::mousePress(name, Qt::LeftButton, {}, QPoint(2, 2));
        Undo()->trigger();
        QCOMPARE(Snapshot(), renamed);
        QTest::mouseRelease(name, Qt::LeftButton, {}, QPoint(2, 2));
        // After the release the undo does act, and the rename is taken back.
        Undo()->trigger();
        QCOMPARE(Tile(0)->Title(), QStringLiteral("A"));
    }

    void modified()
    {
        SetUp();
        f.sheet->Modified = false;
        // With an empty history the undo does nothing and must leave Modified false.
        Undo()->trigger();   // nothing to undo
        QVERIFY(!f.sheet->Modified);
        f.Trigger("N8");
        const QString path = dir.filePath(QStringLiteral("saved.hws"));
        f.platform.QueueSaveFile(path);
        // Saving after N8 clears Modified. The undo that follows must set it again, because the
        // sheet no longer matches the file.
        QVERIFY(f.sheet->SaveWorksheet());
        QVERIFY(!f.sheet->Modified);
        Undo()->trigger();
        QVERIFY(f.sheet->Modified);
        f.sheet->Modified = false;
        Redo()->trigger();
        QVERIFY(f.sheet->Modified);
    }

    void newHistory_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Новый") << "N42";
        QTest::newRow("Загрузить...") << "N38";
    }
    void newHistory()
    {
        QFETCH(QString, command);
        SetUp();
        const QString path = dir.filePath(QStringLiteral("n.hws"));
        // The sheet is saved before the two steps, so N38 has a file to load and the steps are
        // unsaved changes.
        f.platform.QueueSaveFile(path);
        QVERIFY(f.sheet->SaveWorksheet());
        f.Trigger("N11");
        f.Trigger("N27");
        QCOMPARE(History().Count(), 2);
        // No is queued as the answer to a confirmation the command may ask before it starts over.
        f.platform.QueueConfirm(TAnswer::No);
        if (command == QLatin1String("N38"))
            f.platform.QueueOpenFile(path);
        f.Trigger(command.toLatin1());
        QCOMPARE(History().Count(), 0);
        QVERIFY(!Undo()->isEnabled());
        QCOMPARE(Undo()->text(), QStringLiteral("Отменить"));
        // Loading brings back the two tiles saved before the deletion and the clearing, while N42
        // leaves none.
        QCOMPARE(f.sheet->MatrixList.Count(), command == QLatin1String("N38") ? 2 : 0);
    }

    void startUpLoadIsNoStep()
    {
        SetUp();
        const QString path = dir.filePath(QStringLiteral("s.hws"));
        f.platform.QueueSaveFile(path);
        QVERIFY(f.sheet->SaveWorksheet());
        QVERIFY(f.Close());
        // The qualified call uses TWorksheetFixture's Open with a path, so the sheet is opened
        // straight from the saved file and not through this fixture's own Open.
        QVERIFY(f.TWorksheetFixture::Open(path));
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        QCOMPARE(f.sheet->LabelList.Count(), 2);
        QCOMPARE(History().Count(), 0);
        QVERIFY(!Undo()->isEnabled());
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot as
// a test. The included moc file is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TestWorksheetUndo)
#include "tst_worksheet_undo.moc"
