// The exact commands of the tile menu (correctly rounded determinant,
// rank, inverse and solution) and the lost-precision warnings that follow
// the determinant, the algebraic complement and both inverses.

#include "TileMenuFixture.h"

using Values = QList<double>;

namespace {
// Elements 1/(i + j - 1) as doubles: the classic ill-conditioned matrix.
TMatrix Hilbert(int n)
{
    // Fills a square matrix with 1/(i + j + 1) for 0-based i and j. For n = 2 that gives 1, 1/2,
    // 1/2 and 1/3, so the matrix is symmetric and element order does not matter. Orders 8 to 10
    // are ill-conditioned enough that the double-based commands lose precision.
    TMatrix m;
    m.SetSize(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.Data.Items[i][j] = 1.0 / (i + j + 1);
    m.Data.Name = "H";
    return m;
}
// The caption of the extra warning box. lostPrecision checks that it appears exactly once and is
// the last message shown.
const QString kLost = QStringLiteral("Потеря точности");
} // namespace

class TestWorksheetExact : public QObject {
    Q_OBJECT

    TTileMenuFixture f;

    // Gathers the caption of every message shown so far, in order, so a test can check both which
    // boxes appeared and the order they came in.
    QStringList Captions() const
    {
        QStringList captions;
        for (const TShownMessage& shown : f.platform.Messages())
            captions << shown.Caption;
        return captions;
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        // The fixture's own check runs before Close, so each test ends both checked and closed.
        f.VerifyNothingLeft();
        QVERIFY(f.Close());
    }

    void messages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("cols");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        // 3, 2, 1, 1 fills the matrix column after column, giving [3 1; 2 1], whose determinant is
        // 3 * 1 - 1 * 2 = 1.
        QTest::newRow("exact determinant") << "ExactDeterminant" << 2 << Values{3, 2, 1, 1} << "Точный определитель равен 1"
                                           << "Точный определитель";
        // 0.1 * 0.3 - 0.2 * 0.15 is not 0 for the stored doubles: the exact
        // value is 2^-57 * 3 / 5 ... rounded once; the text only has to be nonzero.
        QTest::newRow("rank 2 of 1..9") << "Rank" << 3 << Values{1, 4, 7, 2, 5, 8, 3, 6, 9}
                                        << "Ранг матрицы равен 2" << "Ранг";
        // Three columns with six values make two rows, so this rank is taken of a non-square
        // matrix.
        QTest::newRow("rank of a 2 x 3") << "Rank" << 3 << Values{1, 2, 2, 4, 0, 1} << "Ранг матрицы равен 2"
                                         << "Ранг";
        // Three columns with three values make a single row. The text is left empty, so only the
        // caption of the refusal is compared.
        QTest::newRow("exact determinant, not square") << "ExactDeterminant" << 3 << Values{1, 2, 3} << "" << "Oшибка!";
    }
    void messages()
    {
        QFETCH(QString, item);
        QFETCH(int, cols);
        QFETCH(Values, values);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        // The row count is derived from the data, values.size() / cols. For example, nine values
        // with cols 3 give a 3 x 3 matrix.
        f.AddFocused(TWorksheetFixture::Make(QStringLiteral("M"), cols, values.size() / cols, values));
        // Cleared so the check at the end shows that a command which only reports a value leaves
        // the sheet unchanged.
        f.sheet->Modified = false;
        f.Trigger(item.toLatin1());
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        if (!text.isEmpty())
            QCOMPARE(f.platform.Messages()[0].Text, text);
        QCOMPARE(f.platform.Messages()[0].Caption, caption);
        QVERIFY(!f.sheet->Modified);
    }

    void exactDeterminantOfHilbert()
    {
        // The expansion gets the 8 x 8 one wrong in sign; the exact value is
        // 2.737050e-33 (rounded from the exact rational of the stored doubles).
        f.AddFocused(Hilbert(8));
        f.Trigger("ExactDeterminant");
        QCOMPARE(f.platform.Messages().size(), size_t(1));
        // The message uses a decimal comma. Only the leading digits are compared, because later
        // digits depend on how the value is formatted.
        QVERIFY2(f.platform.Messages()[0].Text.startsWith(QStringLiteral("Точный определитель равен 2,73705")),
                 qPrintable(f.platform.Messages()[0].Text));
    }

    void exactInverseTile()
    {
        // [3 1; 2 1] has determinant 1, so its inverse [1 -1; -2 3] is exact. Read column after
        // column, that inverse is 1, -2, -1, 3.
        f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), 2, 2, {3, 2, 1, 1}));
        // The queued input answers the prompt for the new tile's name. The result is the second
        // matrix in MatrixList.
        f.platform.QueueInput(QStringLiteral("X"));
        f.Trigger("ExactInverse");
        QCOMPARE(f.sheet->MatrixList.Count(), 2);
        const TMatrix* r = f.sheet->MatrixList[1].Object;
        QCOMPARE(TTileMenuFixture::Elements(*r), Values({1, -2, -1, 3}));
        QCOMPARE(QString::fromStdString(f.Stored(r).Comment), QStringLiteral("Точная обратная матрица \"A\""));
        // The same comment that is stored with the matrix must also appear as the tile grid's
        // status tip.
        QCOMPARE(f.TileOf(r)->Grid()->statusTip(), QStringLiteral("Точная обратная матрица \"A\""));
    }

    void solve_data()
    {
        QTest::addColumn<int>("aCols");
        QTest::addColumn<Values>("a");
        QTest::addColumn<int>("bCols");
        QTest::addColumn<Values>("b");
        QTest::addColumn<Values>("x");   // empty: an error box, no tile
        // A = [3 1; 2 1] with b = (1, 1) gives 3x + y = 1 and 2x + y = 1, so x = 0 and y = 1.
        QTest::newRow("2 x 2") << 2 << Values{3, 2, 1, 1} << 1 << Values{1, 1} << Values{0, 1};
        // The second right-hand side, (3, 2), gives x = 1 and y = 0. Each solution column follows
        // its own column of B.
        QTest::newRow("two right-hand sides") << 2 << Values{3, 2, 1, 1} << 2 << Values{1, 1, 3, 2}
                                              << Values{0, 1, 1, 0};
        QTest::newRow("thirds, rounded once") << 1 << Values{3} << 1 << Values{1} << Values{1.0 / 3};
        // [1 2; 2 4] has determinant 0. The next two rows give B three rows against A's two, and a
        // 2 x 3 A.
        QTest::newRow("singular") << 2 << Values{1, 2, 2, 4} << 1 << Values{1, 1} << Values{};
        QTest::newRow("wrong row count") << 2 << Values{3, 2, 1, 1} << 1 << Values{1, 1, 1} << Values{};
        QTest::newRow("not square") << 2 << Values{1, 2, 3, 4, 5, 6} << 1 << Values{1, 1, 1} << Values{};
    }
    void solve()
    {
        QFETCH(int, aCols);
        QFETCH(Values, a);
        QFETCH(int, bCols);
        QFETCH(Values, b);
        QFETCH(Values, x);
        // B is placed away from A and A holds the focus, so the command works on A and takes B
        // through the picker, which PickName answers.
        f.Add(TWorksheetFixture::Make(QStringLiteral("B"), bCols, b.size() / bCols, b), {300, 10});
        f.AddFocused(TWorksheetFixture::Make(QStringLiteral("A"), aCols, a.size() / aCols, a));
        f.PickName = QStringLiteral("B");
        // A name is queued only when a new tile is expected. Error rows must leave the two
        // matrices as they were.
        if (!x.isEmpty())
            f.platform.QueueInput(QStringLiteral("X"));
        f.Trigger("SolveSystem");
        // Checked before the branch, so every row, including the failing ones, must have asked for
        // the right-hand side exactly once.
        QCOMPARE(f.PickerPrompts, QStringList{QStringLiteral("Выберите правую часть системы")});
        if (x.isEmpty()) {
            QCOMPARE(f.sheet->MatrixList.Count(), 2);
            QCOMPARE(f.platform.Messages().size(), size_t(1));
            QCOMPARE(f.platform.Messages()[0].Caption, QStringLiteral("Oшибка!"));
            return;
        }
        QCOMPARE(f.sheet->MatrixList.Count(), 3);
        const TMatrix* r = f.sheet->MatrixList[2].Object;
        QCOMPARE(TTileMenuFixture::Elements(*r), x);
        QCOMPARE(QString::fromStdString(f.Stored(r).Comment),
                 QStringLiteral("Решение системы с матрицей \"A\" и правой частью \"B\""));
    }

    void lostPrecision_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("n");          // Hilbert order; 0: [1 2; 3 4]
        QTest::addColumn<QString>("warning");   // the start of the extra box, empty: none
        QTest::newRow("determinant of H8") << "N5" << 8 << "Вычисление потеряло точность";
        QTest::newRow("determinant of [1 2; 3 4]") << "N5" << 0 << "";
        QTest::newRow("cofactor of H9") << "N6" << 9 << "Вычисление потеряло точность";
        QTest::newRow("cofactor of [1 2; 3 4]") << "N6" << 0 << "";
        QTest::newRow("inverse of H10 in place") << "N9" << 10 << "Вычисление обратной матрицы потеряло точность";
        QTest::newRow("inverse of H10, new tile") << "N19" << 10 << "Вычисление обратной матрицы потеряло точность";
        QTest::newRow("inverse of [1 2; 3 4]") << "N19" << 0 << "";
    }
    void lostPrecision()
    {
        QFETCH(QString, item);
        QFETCH(int, n);
        QFETCH(QString, warning);
        // For n = 0 the values 1, 3, 2, 4 go in column after column, which gives [1 2; 3 4]. That
        // matrix is small enough that no warning is expected.
        const TMatrix m = n ? Hilbert(n) : TWorksheetFixture::Make(QStringLiteral("S"), 2, 2, {1, 3, 2, 4});
        TTilePanel* tile = f.AddFocused(m);
        // Clicking the centre of cell (0, 0) makes it the current cell before the command runs.
        if (item == QLatin1String("N6")) {
            TMatrixGrid* g = tile->Grid();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
        }
        // Only the command that makes a new tile asks for a name, which the queued input supplies.
        if (item == QLatin1String("N19"))
            f.platform.QueueInput(QStringLiteral("R"));
        f.Trigger(item.toLatin1());
        // The command's own result stays; the warning comes after it.
        const QStringList captions = Captions();
        if (warning.isEmpty()) {
            QVERIFY(!captions.contains(kLost));
            return;
        }
        // Exactly one warning, and it is the last box shown, so it comes after the command's own
        // result.
        QCOMPARE(captions.last(), kLost);
        QCOMPARE(captions.count(kLost), 1);
        const QString text = f.platform.Messages().back().Text;
        QVERIFY2(text.startsWith(warning), qPrintable(text));
        // The inverse warnings refer to the exact inverse command. The other warnings quote the
        // exact value instead.
        if (item == QLatin1String("N9") || item == QLatin1String("N19"))
            QVERIFY(text.contains(QStringLiteral("«Точная обратная матрица»")));
        else
            QVERIFY(text.contains(QStringLiteral("Точное значение")));
        // For the determinant, the first box is still the ordinary result, and the warning carries
        // the same exact value that exactDeterminantOfHilbert expects for H8.
        if (item == QLatin1String("N5")) {
            QVERIFY(captions.first() == QStringLiteral("Определитель"));
            QVERIFY2(text.contains(QStringLiteral("2,73705")), qPrintable(text));
        }
    }
};

QTEST_MAIN(TestWorksheetExact)
#include "tst_worksheet_exact.moc"
