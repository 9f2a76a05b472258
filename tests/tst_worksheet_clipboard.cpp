// The clipboard commands as the user drives them: Ctrl+C on a tile,
// Ctrl+V on the worksheet (a new tile) and in a grid being edited (into its
// cells), the messages for text that is not a block of numbers, and the cell
// editor keeping both keys for itself.

#include <QClipboard>
#include <QLineEdit>

#include <bit>
#include <cmath>
#include <limits>

#include "TileMenuFixture.h"

using Values = QList<double>;

namespace {

// Shortcut to the application-wide clipboard; it outlives each test, so every test that reads it
// first clears it or sets its own text.
QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

// Equal bit for bit, column after column.
bool SameBits(const Values& a, const Values& b)
{
    // Lists of different lengths fail at once, before any element is compared.
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k)
        if (std::bit_cast<quint64>(a[k]) != std::bit_cast<quint64>(b[k]))
            return false;
    return true;
}

} // namespace

// One fixture serves every test function: init opens it and cleanup closes it, so each test starts
// with an empty worksheet.
class TestWorksheetClipboard : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    // true switches to the fixture's Russian number settings, where the decimal separator is a
    // comma; false sets the C locale, where it is a period.
    void UseLocale(bool comma)
    {
        if (comma)
            TWorksheetFixture::UseRussianNumbers();
        else
            QLocale::setDefault(QLocale::c());
    }
    // Sends the key with Ctrl held, which is how the copy and paste shortcuts reach the widget.
    void Press(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }
    // Ctrl+V with the focus on the worksheet itself, away from every grid.
    void PasteOnSheet()
    {
        // The worksheet must hold the focus so that Ctrl+V goes to the worksheet's paste and not
        // to a grid's.
        TTileMenuFixture::Focus(f.sheet);
        Press(f.sheet, Qt::Key_V);
    }
    // A focused 3 x 3 tile of 1 .. 9 (by columns) in edit mode.
    TMatrixGrid* EditedGrid()
    {
        // Values are given column by column, so column 0 shows 1, 2, 3 and row 0 reads 1, 4, 7.
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
        f.Trigger("N2");
        // Clears the log so that later checks of Messages() and Prompts() see only what the paste
        // or copy itself caused.
        f.platform.ClearLog();
        return tile->Grid();
    }

private slots:
    // A failed open stops the test before any key is sent.
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        // Any problem the platform recorded during the test fails it and prints that problem's
        // text, before the fixture closes.
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
    }

    void copyWritesRowsOfShortestTexts_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("text");
        // The values are given by columns, so row 1 is 0.1 and -2 and row 2 is 1e-5 and 1.5e20.
        // Cells are separated by a tab and every row ends with a newline. Each number is its
        // shortest text, so 0.1 appears as "0.1" and not with its full binary expansion.
        QTest::newRow("comma") << true << "0,1\t-2\n1e-05\t1,5e+20\n";
        QTest::newRow("period") << false << "0.1\t-2\n1e-05\t1.5e+20\n";
    }
    void copyWritesRowsOfShortestTexts()
    {
        QFETCH(bool, comma);
        QFETCH(QString, text);
        UseLocale(comma);
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, {0.1, 1e-5, -2, 1.5e20}));
        // Clearing first means the comparison cannot pass on text left over from an earlier test.
        Clipboard()->clear();
        // Reset so the later check proves that copying does not mark the worksheet as changed.
        f.sheet->Modified = false;
        Press(tile->Grid(), Qt::Key_C);
        QCOMPARE(Clipboard()->text(), text);
        QVERIFY(!f.sheet->Modified);
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
    }

    void copyWhileEditingTakesTheMatrix()
    {
        // The grid shows three digits and a typed text; the matrix keeps all of its own.
        TMatrixGrid* grid = EditedGrid();
        // Writes 1/3 straight into the matrix data, behind the grid's back, so the grid still
        // shows "1".
        f.sheet->MatrixList[0].Object->Data.Items[0][0] = 1.0 / 3.0;
        // Text typed into row 1, column 0 of the grid is not yet in the matrix, so the copy must
        // ignore it.
        grid->Cells()->SetCellText(1, 0, QStringLiteral("77"));
        Press(grid, Qt::Key_C);
        // 1/3 appears with its 16 significant digits, the shortest text that reads back to the
        // same double, and the "77" cell appears as 2.
        QCOMPARE(Clipboard()->text(), QStringLiteral("0,3333333333333333\t4\t7\n2\t5\t8\n3\t6\t9\n"));
        // Copying does not end edit mode.
        QVERIFY(grid->Editing());
    }

    void copyAndPasteBackKeepEveryBit_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::newRow("comma") << true;
        QTest::newRow("period") << false;
    }
    void copyAndPasteBackKeepEveryBit()
    {
        QFETCH(bool, comma);
        UseLocale(comma);
        // Each value stresses the round trip: the sign of -0.0, the smallest subnormal, the
        // largest finite double, 0.1 + 0.2 (which is not 0.3), and an exponent near the bottom of
        // the range.
        const Values values = {1.0 / 3.0, -0.0, std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::max(), 0.1 + 0.2, -123456.789e-200};
        // Three columns by two rows, filled column by column from the values above.
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 3, 2, values));
        Press(tile->Grid(), Qt::Key_C);

        // Answers the name prompt that the paste opens.
        f.platform.QueueInput(QStringLiteral("B"));
        // The new tile is placed where the mouse stands, so this sheet point, (200, 150), is
        // checked as the tile's position below.
        f.platform.SetCursorPos(f.ScreenAt(QPoint(200, 150)));
        f.sheet->Modified = false;
        PasteOnSheet();
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        const TMatrix* pasted = f.sheet->MatrixList[1].Object;
        QCOMPARE(f.sheet->MatrixList[1].String, QStringLiteral("B"));
        QCOMPARE(pasted->Data.ColCount, 3);
        QCOMPARE(pasted->Data.RowCount, 2);
        // Bit-for-bit equality, so -0.0 and the subnormal must survive the trip through text
        // unchanged.
        QVERIFY(SameBits(TTileMenuFixture::Elements(*pasted), values));
        // Asked for its name as "Матрицу..." does, placed at the mouse.
        QCOMPARE(f.platform.Prompts().back().Caption, QStringLiteral("Название матрицы"));
        QCOMPARE(f.TileOf(pasted)->pos(), QPoint(200, 150));
        QCOMPARE(f.Stored(pasted).Comment, std::string("Матрица \"B\""));
        QVERIFY(f.sheet->Modified);
    }

    void pasteTakesOtherProgramsText()
    {
        // Semicolons, blanks, CR LF and the period under Russian settings.
        Clipboard()->setText(QStringLiteral("1.5; 2\r\n  -3   4e2\r\n"));
        f.platform.QueueInput(QStringLiteral("C"));
        // Runs the paste command directly instead of through the key, so the worksheet focus does
        // not matter here.
        f.sheet->Commands().PasteMatrixClick();
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        // The rows "1.5; 2" and "-3 4e2" give the matrix [1.5 2; -3 400], which reads 1.5, -3, 2,
        // 400 column by column.
        QCOMPARE(TTileMenuFixture::Elements(*f.sheet->MatrixList[0].Object), Values({1.5, -3, 2, 400}));
    }

    void malformedTextMakesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // An empty clipboard is reported at row 1, column 1.
        QTest::newRow("empty clipboard") << "" << "Строка 1, столбец 1: в буфере обмена нет чисел.";
        // The second row holds one number where the first holds two; the error names the first
        // missing cell, column 2.
        QTest::newRow("ragged rows") << "1\t2\n3"
                                     << "Строка 2, столбец 2: не хватает чисел — в этой строке их 1, а в первой 2.";
        QTest::newRow("words") << "12\tИтого" << "Строка 1, столбец 2: «Итого» — не число.";
        // A million "7"s joined by tabs, with the trailing tab chopped off. The limit is 16384
        // columns, so the error points at column 16385, the first one past it.
        QTest::newRow("a million columns") << QStringLiteral("7\t").repeated(1000000).chopped(1)
                                           << "Строка 1, столбец 16385: слишком много столбцов — не больше 16384.";
    }
    void malformedTextMakesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // An existing 1 x 1 tile lets the checks below show that a failed paste adds nothing next
        // to it.
        f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 1, 1));
        f.sheet->Modified = false;
        f.platform.ClearLog();
        Clipboard()->setText(text);
        PasteOnSheet();
        // Exactly one error box, with no name prompt and no new tile.
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text, message);
        QCOMPARE(f.platform.Messages()[0].Caption, QStringLiteral("Вставка"));
        QCOMPARE(f.platform.Messages()[0].Icon, TMsgIcon::Error);
        QVERIFY(f.platform.Prompts().empty());   // no name is asked
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        // The surface still holds only the tile added above.
        QCOMPARE(f.sheet->Surface()->Items().size(), 1);
        QVERIFY(!f.sheet->Modified);
    }

    void pasteIntoCells_data()
    {
        QTest::addColumn<QPoint>("current");   // column, row; (-1, -1): no current cell
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");   // after the paste, column after column
        QTest::addColumn<Values>("saved");        // after "Cохранить"
        QTest::addColumn<QString>("box");         // the information box, if any
        QTest::addColumn<QString>("question");    // the answers when the text reads two ways; the first is taken

        // Current cell is column 1, row 0. The 2 x 2 block puts 10 and 30 down column 1, and 20
        // and 40 down column 2.
        QTest::newRow("block inside, at the current cell")
            << QPoint(1, 0) << "10\t20\n30\t40\n"
            << QStringList{"1", "2", "3", "10", "30", "6", "20", "40", "9"}
            << Values{1, 2, 3, 10, 30, 6, 20, 40, 9} << "" << "";
        // "-1,5" reads either as one number, -1.5, or as two, -1 and 5. The question offers 1 × 1
        // and 1 × 2, and the first answer gives -1.5 in the first cell.
        QTest::newRow("no current cell: the first cell")
            << QPoint(-1, -1) << "-1,5"
            << QStringList{"-1,5", "2", "3", "4", "5", "6", "7", "8", "9"}
            << Values{-1.5, 2, 3, 4, 5, 6, 7, 8, 9} << "" << "1 × 1|1 × 2";
        // Numbers typed with periods are shown with the comma, but all 17 digits of
        // 0.30000000000000004 are kept.
        QTest::newRow("every digit kept, either separator")
            << QPoint(0, 2) << "0.30000000000000004 1e-05"
            << QStringList{"1", "2", "0,30000000000000004", "4", "5", "1e-05", "7", "8", "9"}
            << Values{1, 2, 0.1 + 0.2, 4, 5, 1e-5, 7, 8, 9} << "" << "";
        // From column 1, row 1, the three columns reach one past the matrix, so 13 and 16 are
        // dropped and the count is 2.
        QTest::newRow("3 x 2 at column 2, row 2: one column out")
            << QPoint(1, 1) << "11 12 13\n14 15 16"
            << QStringList{"1", "2", "3", "4", "11", "14", "7", "12", "15"}
            << Values{1, 2, 3, 4, 11, 14, 7, 12, 15} << "Вне матрицы оказалось и не вставлено чисел: 2." << "";
        // Only 11 lands at column 2, row 2; 12, 13 and 14 fall outside, so the count is 3.
        QTest::newRow("2 x 2 at the last cell: three out")
            << QPoint(2, 2) << "11\t12\n13\t14\n"
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "11"}
            << Values{1, 2, 3, 4, 5, 6, 7, 8, 11} << "Вне матрицы оказалось и не вставлено чисел: 3." << "";
        // A single column of three from the last cell keeps 5 and drops 6 and 7.
        QTest::newRow("overflow below only")
            << QPoint(2, 2) << "5\n6\n7"
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "5"}
            << Values{1, 2, 3, 4, 5, 6, 7, 8, 5} << "Вне матрицы оказалось и не вставлено чисел: 2." << "";
    }
    void pasteIntoCells()
    {
        QFETCH(QPoint, current);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QFETCH(Values, saved);
        QFETCH(QString, box);
        QFETCH(QString, question);

        TMatrixGrid* grid = EditedGrid();
        // index() takes the row first, so y goes before x here.
        if (current.x() >= 0)
            grid->setCurrentIndex(grid->Cells()->index(current.y(), current.x()));
        else
            TForm1::ClearSelection(grid);
        Clipboard()->setText(text);
        if (!question.isEmpty())
            f.platform.QueueChoice(0);
        Press(grid, Qt::Key_V);

        QCOMPARE(f.sheet->MatrixList.Count(), 1);   // no new tile
        if (question.isEmpty()) {
            QVERIFY(f.platform.Prompts().empty());
        } else {
            QCOMPARE(f.platform.Prompts().size(), size_t(1));
            QCOMPARE(f.platform.Prompts()[0].Kind, TPromptKind::Choice);
            QCOMPARE(f.platform.Prompts()[0].Initial, question);
        }
        QCOMPARE(TTileMenuFixture::Texts(grid), shown);
        // A paste changes only the cell texts; the matrix keeps 1 .. 9 until the save.
        QCOMPARE(TTileMenuFixture::Elements(*grid->Matrix()), Values({1, 2, 3, 4, 5, 6, 7, 8, 9}));   // not yet
        if (box.isEmpty()) {
            QVERIFY(f.platform.Messages().empty());
        } else {
            QCOMPARE(f.platform.Messages().size(), size_t(1));
            QCOMPARE(f.platform.Messages()[0].Text, box);
            QCOMPARE(f.platform.Messages()[0].Caption, QStringLiteral("Вставка"));
            QCOMPARE(f.platform.Messages()[0].Icon, TMsgIcon::Information);
        }

        // "Cохранить" reads the pasted texts as typed ones, to the last bit.
        f.Trigger("C1");
        QVERIFY(SameBits(TTileMenuFixture::Elements(*grid->Matrix()), saved));
    }

    void cellsRefuseWhatTheyCannotHold()
    {
        TMatrixGrid* grid = EditedGrid();
        Clipboard()->setText(QStringLiteral("1\tINF"));
        // The whole paste is refused, so even the finite 1 is not written.
        Press(grid, Qt::Key_V);
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text,
                 QStringLiteral("Строка 1, столбец 2: «INF» — не конечное число, в ячейку его вставить нельзя."));
        // Every cell still shows its original text.
        QCOMPARE(TTileMenuFixture::Texts(grid), TTileMenuFixture::TextsOf({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    void openCellEditorKeepsCopyAndPaste()
    {
        TMatrixGrid* grid = EditedGrid();
        grid->setCurrentIndex(grid->Cells()->index(0, 0));
        // Typing a digit on a current cell opens the line editor, which then takes the focus.
        QTest::keyClick(grid, '1');   // opens the cell editor
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClick(editor, '2');
        QCOMPARE(editor->text(), QStringLiteral("12"));

        // Selects the whole text so that Ctrl+C has something to copy.
        editor->selectAll();
        Clipboard()->clear();
        Press(editor, Qt::Key_C);
        QCOMPARE(Clipboard()->text(), QStringLiteral("12"));   // the cell's text, not the matrix

        Clipboard()->setText(QStringLiteral("3,5"));
        // Moves the cursor to the end with no selection, so the paste appends to "12" instead of
        // replacing it.
        editor->end(false);
        Press(editor, Qt::Key_V);
        QCOMPARE(editor->text(), QStringLiteral("123,5"));
        // The focus stays in the editor, and no tile, message or prompt shows that the worksheet's
        // own paste ran.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        QVERIFY(f.platform.Messages().empty());
        QVERIFY(f.platform.Prompts().empty());
    }
};

// Creates the application the clipboard and widgets need, then runs every private slot as a test.
QTEST_MAIN(TestWorksheetClipboard)
#include "tst_worksheet_clipboard.moc"
