// The computation commands of the tile menu, driven through its actions:
// in place, into new tiles, with a second matrix, and the message commands.

#include "Errors.h"
#include "TileMenuFixture.h"

using Values = QList<double>;
// Registers TMsgIcon so it can serve as a QTest data column in messages_data and comparison_data.
Q_DECLARE_METATYPE(TMsgIcon)

class TestWorksheetCompute : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    // [3 1; 2 1]: determinant 1, so inverse and cofactors are exact.
    static TMatrix A() { return TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, {3, 2, 1, 1}); }
    // [1 2; 0 1]
    static TMatrix B() { return TWorksheetFixture::Make(QStringLiteral("B"), 2, 2, {1, 0, 2, 1}); }

    // Queues the answers in order; each later input prompt consumes the next one.
    void QueueAll(const QStringList& answers)
    {
        for (const QString& answer : answers)
            f.platform.QueueInput(answer);
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        // Checks that nothing from the test is left over before the fixture closes.
        f.VerifyNothingLeft();
        QVERIFY(f.Close());
    }

    // Every in-place command keeps the tile where it stands, in the file too.
    void inPlace_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("cols");
        QTest::addColumn<Values>("result");
        // The inverse of [3 1; 2 1] is [1 -1; -2 3], which reads 1, -2, -1, 3 column by column.
        QTest::newRow("N9 inverse") << "N9" << QStringList{} << 2 << Values{1, -2, -1, 3};
        QTest::newRow("N8 transpose") << "N8" << QStringList{} << 2 << Values{3, 1, 2, 1};
        // The cofactors of [3 1; 2 1] are C11 = 1, C12 = -2, C21 = -1 and C22 = 3, giving [1 -2;
        // -1 3], or 1, -1, -2, 3 by columns.
        QTest::newRow("N7 cofactors") << "N7" << QStringList{} << 2 << Values{1, -1, -2, 3};
        // Both decimal separators are accepted for the factor.
        QTest::newRow("N16 times 2,5") << "N16" << QStringList{"2,5"} << 2 << Values{7.5, 5, 2.5, 2.5};
        QTest::newRow("N16 times 2.5") << "N16" << QStringList{"2.5"} << 2 << Values{7.5, 5, 2.5, 2.5};
        // A null answer stands for cancelling the prompt, which leaves the matrix as it was.
        QTest::newRow("N16 cancelled: times 1") << "N16" << QStringList{QString()} << 2 << Values{3, 2, 1, 1};
        // Swapping rows 1 and 2 gives [2 1; 3 1], which reads 2, 3, 1, 1 by columns.
        QTest::newRow("N32 rows") << "N32" << QStringList{"1", "2"} << 2 << Values{2, 3, 1, 1};
        QTest::newRow("N33 columns") << "N33" << QStringList{"2", "1"} << 2 << Values{1, 1, 3, 2};
    }
    void inPlace()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, answers);
        QFETCH(int, cols);
        QFETCH(Values, result);
        TTilePanel* tile = f.AddFocused(A(), {30, 40});
        const TMatrix* m = tile->Grid()->Matrix();
        f.sheet->Modified = false;
        for (const QString& answer : answers)
            answer.isNull() ? f.platform.QueueInputCancel() : f.platform.QueueInput(answer);
        f.Trigger(item.toLatin1());

        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        QCOMPARE(m->Data.ColCount, cols);
        QCOMPARE(TTileMenuFixture::Elements(*m), result);
        QCOMPARE(TTileMenuFixture::Texts(tile->Grid()), TTileMenuFixture::TextsOf(result));
        // The position stored for the matrix stays at (30, 40), as does the tile on screen.
        QCOMPARE(QPoint(f.Stored(m).Left, f.Stored(m).Top), QPoint(30, 40));
        QCOMPARE(tile->pos(), QPoint(30, 40));
        QVERIFY(f.platform.Messages().empty());
        // A changed matrix is unsaved work.
        QCOMPARE(f.sheet->Modified, result != Values({3, 2, 1, 1}));
        // The command runs inside at least one busy period.
        QVERIFY(f.platform.BusyPeriods() >= 1);
    }

    void inPlaceUnchangedIsNotModified()
    {
        TTilePanel* tile = f.AddFocused(A(), {30, 40});
        f.sheet->Modified = false;
        f.platform.QueueInput(QStringLiteral("2"));
        // Swapping row 2 with itself gives identical values, which must not count as unsaved work.
        f.platform.QueueInput(QStringLiteral("2"));
        f.Trigger("N32");
        QCOMPARE(TTileMenuFixture::Elements(*tile->Grid()->Matrix()), Values({3, 2, 1, 1}));
        QVERIFY(!f.sheet->Modified);
    }

    void transposeResizesTile()
    {
        // A single row of three becomes a single column of three.
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("W"), 3, 1, {1, 2, 3}));
        f.Trigger("N8");
        QCOMPARE(tile->Grid()->Matrix()->Data.ColCount, 1);
        QCOMPARE(tile->Grid()->Matrix()->Data.RowCount, 3);
        QCOMPARE(tile->Grid()->size(), QSize(43, 71));
        // At the same width of 43, the tile is 24 pixels taller than its grid.
        QCOMPARE(tile->size(), QSize(43, 95));
    }

    void newTile_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("answers");   // before the name prompt
        QTest::addColumn<Values>("result");
        QTest::addColumn<QString>("hint");
        QTest::newRow("N19 inverse") << "N19" << QStringList{} << Values{1, -2, -1, 3}
                                     << "Матрица, обратная \"A\"";
        QTest::newRow("N20 transpose") << "N20" << QStringList{} << Values{3, 1, 2, 1}
                                       << "Транспонированная матрица \"A\"";
        QTest::newRow("N21 cofactors") << "N21" << QStringList{} << Values{1, -1, -2, 3}
                                       << "Матрица алг. дополнений для \"A\"";
        QTest::newRow("N17 times -1") << "N17" << QStringList{"-1"} << Values{-3, -2, -1, -1}
                                      << "Умноженная матрица \"A\"";
        // " +2" and "01" are read as 2 and 1, and the hint shows them in that form.
        QTest::newRow("N30 rows, numbers as typed") << "N30" << QStringList{" +2", "01"} << Values{2, 3, 1, 1}
                                                    << "Матрица перестановки строк 2 и 1 в матрице \"A\"";
        // Swapping a row with itself still makes a new tile, even though its values match the
        // source.
        QTest::newRow("N30 a row with itself") << "N30" << QStringList{"1", "1"} << Values{3, 2, 1, 1}
                                               << "Матрица перестановки строк 1 и 1 в матрице \"A\"";
        QTest::newRow("N31 columns") << "N31" << QStringList{"1", "2"} << Values{1, 1, 3, 2}
                                     << "Матрица перестановки столбцов 1 и 2 в матрице \"A\"";
        QTest::newRow("N23 copy") << "N23" << QStringList{} << Values{3, 2, 1, 1} << "Копия матрицы \"A\"";
    }
    void newTile()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, answers);
        QFETCH(Values, result);
        QFETCH(QString, hint);
        TTilePanel* source = f.AddFocused(A(), {30, 40});
        f.sheet->Modified = false;
        QueueAll(answers);
        // Queued after the command's own answers, so "R" answers the name prompt that comes last.
        f.platform.QueueInput(QStringLiteral("R"));
        f.platform.SetCursorPos(f.ScreenAt(QPoint(200, 150)));
        f.Trigger(item.toLatin1());

        // The new matrix is named by the user, whatever the source's name.
        const auto& prompts = f.platform.Prompts();
        QCOMPARE(prompts.back().Caption, QStringLiteral("Название матрицы"));
        // The name prompt starts empty instead of offering the source's name.
        QCOMPARE(prompts.back().Initial, QString());
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        QCOMPARE(f.sheet->MatrixList[1].String, QStringLiteral("R"));
        const TMatrix* r = f.sheet->MatrixList[1].Object;
        QCOMPARE(TTileMenuFixture::Elements(*r), result);
        QCOMPARE(QString::fromStdString(f.Stored(r).Comment), hint);
        TTilePanel* tile = f.TileOf(r);
        QCOMPARE(tile->Grid()->statusTip(), hint);
        // The new tile is placed at the mouse position set above.
        QCOMPARE(tile->pos(), QPoint(200, 150));
        QCOMPARE(TTileMenuFixture::Texts(tile->Grid()), TTileMenuFixture::TextsOf(result));
        // The source is untouched.
        QCOMPARE(TTileMenuFixture::Elements(*source->Grid()->Matrix()), Values({3, 2, 1, 1}));
        QVERIFY(f.sheet->Modified);
        QVERIFY(f.platform.Messages().empty());
    }

    void twoMatrices_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<Values>("result");
        QTest::addColumn<QString>("hint");
        // [3 1; 2 1] × [1 2; 0 1] = [3 7; 2 5], which reads 3, 2, 7, 5 by columns.
        QTest::newRow("N13 product") << "N13" << "B" << "Выберите 2ой множитель" << Values{3, 2, 7, 5}
                                     << "Произведение матриц \"A\" и \"B\"";
        QTest::newRow("N14 sum") << "N14" << "B" << "Выберите 2ое слагаемое" << Values{4, 2, 3, 2}
                                 << "Сумма матриц \"A\" и \"B\"";
        // [3 1; 2 1] - [1 2; 0 1] = [2 -1; 2 0], which reads 2, 2, -1, 0 by columns.
        QTest::newRow("N15 difference") << "N15" << "B" << "Выберите вычитаемое" << Values{2, 2, -1, 0}
                                        << "Разность матриц \"A\" и \"B\"";
        QTest::newRow("N14 with itself") << "N14" << "A" << "Выберите 2ое слагаемое" << Values{6, 4, 2, 2}
                                         << "Сумма матриц \"A\" и \"A\"";
        QTest::newRow("N15 itself") << "N15" << "A" << "Выберите вычитаемое" << Values{0, 0, 0, 0}
                                    << "Разность матриц \"A\" и \"A\"";
    }
    void twoMatrices()
    {
        QFETCH(QString, item);
        QFETCH(QString, pick);
        QFETCH(QString, prompt);
        QFETCH(Values, result);
        QFETCH(QString, hint);
        // B is added first, so A, the focused first operand, is second and the result lands at
        // index 2.
        f.Add(B(), {200, 10});
        f.AddFocused(A());
        // The picker answers with the matrix of this name.
        f.PickName = pick;
        f.platform.QueueInput(QStringLiteral("R"));
        f.Trigger(item.toLatin1());
        // Exactly one picker prompt, with the text for that command.
        QCOMPARE(f.PickerPrompts, QStringList{prompt});
        QCOMPARE(f.sheet->MatrixList.Count(), 3);
        const TMatrix* r = f.sheet->MatrixList[2].Object;
        QCOMPARE(TTileMenuFixture::Elements(*r), result);
        QCOMPARE(QString::fromStdString(f.Stored(r).Comment), hint);
        // Exactly one busy period for the whole command.
        QCOMPARE(f.platform.BusyPeriods(), 1);
    }

    void productShape()
    {
        // 3 columns by 2 rows times 2 columns by 3 rows: 2 by 2.
        f.Add(TWorksheetFixture::Make(QStringLiteral("P"), 2, 3, {1, 2, 3, 4, 5, 6}), {200, 10});
        // The focused L, [1 0 1; 0 1 1], is the left factor. P is [1 4; 2 5; 3 6], so L·P = [4 10;
        // 5 11], which reads 4, 5, 10, 11 by columns.
        f.AddFocused(TWorksheetFixture::Make(QStringLiteral("L"), 3, 2, {1, 0, 0, 1, 1, 1}));
        f.PickName = QStringLiteral("P");
        f.platform.QueueInput(QStringLiteral("R"));
        f.Trigger("N13");
        const TMatrix* r = f.sheet->MatrixList[2].Object;
        QCOMPARE(r->Data.ColCount, 2);
        QCOMPARE(r->Data.RowCount, 2);
        QCOMPARE(TTileMenuFixture::Elements(*r), Values({4, 5, 10, 11}));
    }

    void engineErrors_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("message");
        const QString singular = QStringLiteral("Определитель матрицы равен 0; обратная матрица не существует!");
        const QString sizes = QStringLiteral(" Складывать можно только матрицы одинакового размера!");
        QTest::newRow("N9 in place, singular") << "N9" << "" << singular;
        QTest::newRow("N19 new tile, singular") << "N19" << "" << singular;
        QTest::newRow("N13 product, sizes do not fit") << "N13" << "V"
                                                       << "Перемножать можно только матрицы размеров MxN на NxK!";
        QTest::newRow("N14 sum, other size") << "N14" << "V" << sizes;
        QTest::newRow("N15 difference, other size") << "N15" << "V" << sizes;
    }
    void engineErrors()
    {
        QFETCH(QString, item);
        QFETCH(QString, pick);
        QFETCH(QString, message);
        // V is one column of three. S, [1 2; 2 4], has determinant 0 and does not fit V in size
        // for either the sum or the product.
        f.Add(TWorksheetFixture::Make(QStringLiteral("V"), 1, 3, {1, 2, 3}), {200, 10});
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("S"), 2, 2, {1, 2, 2, 4}));
        f.sheet->Modified = false;
        f.PickName = pick;
        f.Trigger(item.toLatin1());
        // One error box, no result, nothing changed.
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Caption, QStringLiteral("Oшибка!"));
        QCOMPARE(f.platform.Messages()[0].Icon, TMsgIcon::Error);
        QCOMPARE(f.platform.Messages()[0].Text, message);
        // Only V and S remain, so no result tile was made.
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        QCOMPARE(TTileMenuFixture::Elements(*tile->Grid()->Matrix()), Values({1, 2, 2, 4}));
        // The error is shown without leaving error text on the matrix.
        QVERIFY(tile->Grid()->Matrix()->ErrorText.empty());
        QVERIFY(!f.sheet->Modified);
    }

    void swapOutOfRange_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("box");
        const QString outside = QStringLiteral("Ошибка получения значения элемента: выход за границы массива");
        // A has two rows and two columns, so any index of 3 or more lies outside it.
        QTest::newRow("N32 row above") << "N32" << QStringList{"1", "3"} << outside;
        QTest::newRow("N33 both above") << "N33" << QStringList{"4", "3"} << outside;
        QTest::newRow("N30 row above") << "N30" << QStringList{"5", "1"} << outside;
        QTest::newRow("N31 column above") << "N31" << QStringList{"2", "3"} << outside;
        // An index below 1 gives a range error instead of the out-of-bounds message.
        QTest::newRow("N32 below 1") << "N32" << QStringList{"0", "1"} << "Range check error";
        QTest::newRow("N31 below 1") << "N31" << QStringList{"1", "-2"} << "Range check error";
        // Text that is not a number fails while the answer is parsed.
        QTest::newRow("N33 not a number") << "N33" << QStringList{"1", "x"} << "'x' is not a valid integer value";
        QTest::newRow("N16 not a number") << "N16" << QStringList{"1,5.2"} << "'1,5.2' is not a valid floating point value";
    }
    void swapOutOfRange()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, answers);
        QFETCH(QString, box);
        TTilePanel* tile = f.AddFocused(A());
        f.sheet->Modified = false;
        QueueAll(answers);
        f.Trigger(item.toLatin1());
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QVERIFY2(TWorksheetFixture::Says(f.platform.Messages()[0].Text, box), qPrintable(f.platform.Messages()[0].Text));
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        QCOMPARE(TTileMenuFixture::Elements(*tile->Grid()->Matrix()), Values({3, 2, 1, 1}));
        QVERIFY(!f.sheet->Modified);
        // The error comes before any busy period starts.
        QCOMPARE(f.platform.BusyPeriods(), 0);
    }

    void pickerClosed()
    {
        f.AddFocused(A());
        f.sheet->Modified = false;
        // Each of the four commands asks the picker once; with no matrix picked, none makes a
        // result, shows a message or changes the worksheet.
        for (const char* item : {"N13", "N14", "N15", "C3"})
            f.Trigger(item);
        QCOMPARE(f.PickerPrompts.size(), 4);
        QCOMPARE(f.sheet->MatrixList.Count(), 1);
        QVERIFY(f.platform.Messages().empty());
        QVERIFY(!f.sheet->Modified);
    }

    void messages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("cols");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QPoint>("cell");   // (col, row); (-1, -1): none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<TMsgIcon>("icon");
        const QString det = QStringLiteral("Определитель");
        const QString cof = QStringLiteral("Алгебраическое дополнение");
        QTest::newRow("determinant") << "N5" << 2 << Values{3, 2, 1, 1} << QPoint(-1, -1)
                                     << "Определитель равен 1" << det << TMsgIcon::Information;
        // Shown with 15 significant digits and a comma as the decimal separator.
        QTest::newRow("determinant, 15 digits") << "N5" << 1 << Values{2.0 / 3} << QPoint(-1, -1)
                                                << "Определитель равен 0,666666666666667" << det
                                                << TMsgIcon::Information;
        // Large values are shown in exponent form.
        QTest::newRow("determinant, large") << "N5" << 1 << Values{-1.5e20} << QPoint(-1, -1)
                                            << "Определитель равен -1,5E20" << det << TMsgIcon::Information;
        // One column by two rows is not square. "*" means any text is accepted; only the caption
        // and icon are checked.
        QTest::newRow("determinant, not square") << "N5" << 1 << Values{1, 2} << QPoint(-1, -1) << "*"
                                                 << "Oшибка!" << TMsgIcon::Error;
        QTest::newRow("cofactor (1,1)") << "N6" << 2 << Values{3, 2, 1, 1} << QPoint(0, 0)
                                        << "Алгебраическое дополнение равно 1" << cof << TMsgIcon::Information;
        // The cofactor of column 2, row 1 of [3 1; 2 1] is -(2) = -2.
        QTest::newRow("cofactor of column 2, row 1") << "N6" << 2 << Values{3, 2, 1, 1} << QPoint(1, 0)
                                                     << "Алгебраическое дополнение равно -2" << cof
                                                     << TMsgIcon::Information;
        // Without a current cell the command asks for one instead of computing.
        QTest::newRow("cofactor without a current cell")
            << "N6" << 2 << Values{3, 2, 1, 1} << QPoint(-1, -1)
            << "Сначала выберите элемент матрицы: щёлкните по его ячейке левой кнопкой мыши." << cof
            << TMsgIcon::Information;
    }
    void messages()
    {
        QFETCH(QString, item);
        QFETCH(int, cols);
        QFETCH(Values, values);
        QFETCH(QPoint, cell);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(TMsgIcon, icon);
        // The row count is the number of values divided by the column count.
        TTilePanel* tile = f.AddFocused(TWorksheetFixture::Make(QStringLiteral("M"), cols, values.size() / cols, values));
        if (cell.x() >= 0) {
            TMatrixGrid* g = tile->Grid();
            // Clicking the centre of the cell makes it current; index() takes the row first.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(cell.y(), cell.x())).center());
        }
        f.sheet->Modified = false;
        f.Trigger(item.toLatin1());
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        // "*" skips the text check.
        if (text != QLatin1String("*"))
            QCOMPARE(f.platform.Messages()[0].Text, text);
        QCOMPARE(f.platform.Messages()[0].Caption, caption);
        QCOMPARE(f.platform.Messages()[0].Icon, icon);
        QVERIFY(!f.sheet->Modified);
        QCOMPARE(TTileMenuFixture::Elements(*tile->Grid()->Matrix()), values);
    }

    void comparison_data()
    {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TMsgIcon>("icon");
        QTest::newRow("itself") << "A" << "Матрицы равны!" << TMsgIcon::Information;
        QTest::newRow("an equal matrix") << "A2" << "Матрицы равны!" << TMsgIcon::Information;
        QTest::newRow("other values") << "B" << "Матрицы не равны!" << TMsgIcon::Error;
        QTest::newRow("other size") << "V" << "Матрицы не равны!" << TMsgIcon::Error;
    }
    void comparison()
    {
        QFETCH(QString, pick);
        QFETCH(QString, text);
        QFETCH(TMsgIcon, icon);
        TMatrix a2 = A();
        // A2 has the same size and values as A but another name, and still compares equal.
        a2.Data.Name = "A2";
        f.Add(a2, {100, 10});
        f.Add(B(), {200, 10});
        f.Add(TWorksheetFixture::Make(QStringLiteral("V"), 1, 2, {3, 2}), {300, 10});
        f.AddFocused(A());
        f.PickName = pick;
        f.Trigger("C3");
        QCOMPARE(f.PickerPrompts, QStringList{QStringLiteral("Выберите 2ую матрицу")});
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        QCOMPARE(f.platform.Messages()[0].Text, text);
        QCOMPARE(f.platform.Messages()[0].Caption, QStringLiteral("Сравнение"));
        QCOMPARE(f.platform.Messages()[0].Icon, icon);
        // Comparing adds no tile, so the four added matrices remain.
        QCOMPARE(f.sheet->MatrixList.Count(), 4);
    }

    void withoutFocusedGrid()
    {
        f.Add(A());
        // Focusing the surface leaves no grid focused for the commands to act on.
        f.sheet->Surface()->setFocus();
        for (const char* item : {"N5", "N9", "N19", "N13"})
            f.Trigger(item);
        // Each of the four commands fails with its own message.
        QCOMPARE(f.platform.Messages().size(), size_t(4));
        for (const TShownMessage& shown : f.platform.Messages())
            QVERIFY(TWorksheetFixture::Says(shown.Text, QStringLiteral("(Invalid class typecast)")));
    }
};

QTEST_MAIN(TestWorksheetCompute)
#include "tst_worksheet_compute.moc"
