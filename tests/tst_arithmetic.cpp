/*
 * Tests the element-level operations of TMatrix: reading rows and columns, swapping and replacing
 * lines, equality, scaling, transposing, products, sums and differences. Most cases run each
 * operation twice. The copying call (false) must return a new matrix. The in-place call (true)
 * must return null and change the operand. Refused sizes must leave an error text and the elements
 * as they were, and overflow must throw while the operand keeps its values. Placed and
 * VerifyKeptIdentity check which of name, comment and position each operation keeps.
 */
#include <QTest>

#include "EngineTestSupport.h"
#include "Errors.h"

namespace {

// Gives the matrix a name, comment and position that VerifyKeptIdentity later expects, so a test
// can tell whether an operation kept or reset them.
TMatrix Placed(TMatrix m)
{
    m.Data.Name = "A";
    m.Data.Comment = "comment";
    m.Data.Left = 11;
    m.Data.Top = 22;
    return m;
}

void VerifyKeptIdentity(const TMatrix& m)
{
    QCOMPARE(Q(m.Data.Name), "A");
    QCOMPARE(Q(m.Data.Comment), "comment");
    QCOMPARE(m.Data.Left, 11);
    QCOMPARE(m.Data.Top, 22);
}

} // namespace

class TestArithmetic : public QObject {
    Q_OBJECT

private slots:
    void rowsAndColumns();
    void outOfRangeLineShowsBoxes();
    void swaps_data();
    void swaps();
    void replaceLine();
    void isEqual();
    void mulNumberAndTranspose();
    void product_data();
    void product();
    void productSizeMismatch();
    void sumAndDifference();
    void overflowLeavesOperand();
};

void TestArithmetic::rowsAndColumns()
{
    // Lines are numbered from 1: row 2 of [[1,2],[3,4]] is [3,4] and column 2 is [2,4], while row
    // 0 throws.
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    QCOMPARE(RowsOf(*m.GetRow(2)), Rows({{3, 4}}));
    QCOMPARE(RowsOf(*m.GetColumn(2)), Rows({{2}, {4}}));
    QVERIFY_THROWS_EXCEPTION(ERangeError, m.GetRow(0));
}

void TestArithmetic::outOfRangeLineShowsBoxes()
{
    TMessageRecorder boxes;
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    // Unlike row 0, a row past the end does not throw: it reads as zeros and shows one box per
    // element, so a 2x2 matrix gives two.
    const auto row = m.GetRow(5);
    QCOMPARE(boxes.Shown.size(), size_t(2)); // one box per element read
    QCOMPARE(RowsOf(*row), Rows({{0, 0}}));
}

void TestArithmetic::swaps_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QVector<double>>("before");
    QTest::addColumn<QVector<double>>("after");
    // Before and after are listed row by row. For "rows 3x2", cols = 3 and six values give two
    // rows, so swapping rows 2 and 1 yields 4,5,6,1,2,3.
    QTest::newRow("rows 2x2") << true << 1 << 2 << 2 << QVector<double>{1, 2, 3, 4} << QVector<double>{3, 4, 1, 2};
    QTest::newRow("columns 2x2") << false << 1 << 2 << 2 << QVector<double>{1, 2, 3, 4} << QVector<double>{2, 1, 4, 3};
    QTest::newRow("rows of one column") << true << 1 << 3 << 1 << QVector<double>{1, 2, 3} << QVector<double>{3, 2, 1};
    QTest::newRow("columns of one row") << false << 1 << 3 << 3 << QVector<double>{1, 2, 3} << QVector<double>{3, 2, 1};
    QTest::newRow("same row") << true << 1 << 1 << 2 << QVector<double>{1, 2, 3, 4} << QVector<double>{1, 2, 3, 4};
    QTest::newRow("rows 3x2") << true << 2 << 1 << 3 << QVector<double>{1, 2, 3, 4, 5, 6} << QVector<double>{4, 5, 6, 1, 2, 3};
}

void TestArithmetic::swaps()
{
    QFETCH(bool, rows);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, cols);
    QFETCH(QVector<double>, before);
    QFETCH(QVector<double>, after);
    TMatrix m;
    // SetSize takes columns first, so the row count is the number of values divided by cols.
    m.SetSize(cols, int(before.size()) / cols);
    for (int k = 0; k < before.size(); ++k)
        m.Data.Items[size_t(k % cols)][size_t(k / cols)] = before[k];
    m = Placed(m);
    rows ? m.SwapRows(a, b) : m.SwapColumns(a, b);
    for (int k = 0; k < after.size(); ++k)
        QCOMPARE(m.Data.Items[size_t(k % cols)][size_t(k / cols)], after[k]);
    VerifyKeptIdentity(m);
}

void TestArithmetic::replaceLine()
{
    TMatrix m = Placed(ByRows({{1, 2}, {3, 4}}));
    const TMatrix square = ByRows({{9, 9}, {9, 9}});
    // A 2x2 operand is neither a row nor a column vector. The result is empty (ColCount 0), an
    // error text is left and m is unchanged.
    const TSimpMatrix none = m.ReplaceLine(square.Data, 1, true);
    QCOMPARE(none.ColCount, 0);
    QCOMPARE(Q(m.ErrorText), "В матрицу можно добавлять только вектор - столбец или строку");
    QCOMPARE(RowsOf(m), Rows({{1, 2}, {3, 4}}));
    // Clears the pending error so the following checks start without it.
    m.HasError(true);

    // A one-element vector counts as a column; a longer vector is used up to the line's length.
    const TMatrix single = ByRows({{7}});
    QVERIFY_THROWS_EXCEPTION(ERangeError, m.ReplaceLine(single.Data, 1, true)); // shorter than the column
    QCOMPARE(RowsOf(m), Rows({{1, 2}, {3, 4}}));
    const TMatrix longRow = ByRows({{5, 6, 7}});
    // With false, m stays as it is and the copy has row 2 replaced by the first two of 5,6,7. The
    // copy also keeps m's position (Left 11).
    const TSimpMatrix copy = m.ReplaceLine(longRow.Data, 2, false);
    QCOMPARE(RowsOf(m), Rows({{1, 2}, {3, 4}}));
    TMatrix result;
    result.AssignSimp(copy, false, false);
    QCOMPARE(RowsOf(result), Rows({{1, 2}, {5, 6}}));
    QCOMPARE(result.Data.Left, 11);
    m.ReplaceLine(longRow.Data, 2, true);
    QCOMPARE(RowsOf(m), Rows({{1, 2}, {5, 6}}));
    VerifyKeptIdentity(m);
}

void TestArithmetic::isEqual()
{
    const TMatrix a = ByRows({{1, 2}, {3, 4}});
    QVERIFY(a.IsEqual(a));
    // Comparison is exact: a difference in the sixth decimal already makes the matrices unequal.
    QVERIFY(!a.IsEqual(ByRows({{1, 2}, {3, 4.000001}})));
    QVERIFY(!a.IsEqual(ByRows({{1, 2}, {3, 4}, {5, 6}})));
    // Values are compared as numbers, not bits, so 0.0 and -0.0 count as equal.
    QVERIFY(ByRows({{0.0}}).IsEqual(ByRows({{-0.0}})));
    TMatrix noRowsA, noRowsB;
    // Two 3-column matrices with no rows are equal.
    noRowsA.SetSize(3, 0);
    noRowsB.SetSize(3, 0);
    QVERIFY(noRowsA.IsEqual(noRowsB));
}

void TestArithmetic::mulNumberAndTranspose()
{
    TMatrix m = Placed(ByRows({{1, 2}, {3, 4}}));
    QCOMPARE(RowsOf(*m.MulNumber(false, 2)), Rows({{2, 4}, {6, 8}}));
    // In place, multiplying by 0 zeroes the elements and resets Left and Top to 0 but keeps the
    // name.
    QVERIFY(!m.MulNumber(true, 0));
    QCOMPARE(RowsOf(m), Rows({{0, 0}, {0, 0}}));
    QCOMPARE(m.Data.Left, 0);
    QCOMPARE(m.Data.Top, 0);
    QCOMPARE(Q(m.Data.Name), "A");

    TMatrix row = ByRows({{1, 2, 3}});
    QCOMPARE(RowsOf(*row.Transpose(false)), Rows({{1}, {2}, {3}}));
    TMatrix wide;
    // 70 columns by 45 rows; each value i*100+j encodes its position, so any misplaced element is
    // caught after transposing.
    wide.SetSize(70, 45);
    for (int i = 0; i < 70; ++i)
        for (int j = 0; j < 45; ++j)
            wide.Data.Items[size_t(i)][size_t(j)] = i * 100 + j;
    const auto t = wide.Transpose(false);
    QCOMPARE(t->Data.ColCount, 45);
    QCOMPARE(t->Data.RowCount, 70);
    for (int i = 0; i < 70; ++i)
        for (int j = 0; j < 45; ++j)
            QCOMPARE(t->Data.Items[size_t(j)][size_t(i)], double(i * 100 + j));
}

void TestArithmetic::product_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("2x2 by 2x2") << 0;
    QTest::newRow("row by column") << 1;
    QTest::newRow("column by row") << 2;
}

void TestArithmetic::product()
{
    QFETCH(int, which);
    const TMatrix lefts[] = {ByRows({{1, 2}, {3, 4}}), ByRows({{1, 2, 3}}), ByRows({{1}, {2}, {3}})};
    const TMatrix rights[] = {ByRows({{5, 6}, {7, 8}}), ByRows({{1}, {2}, {3}}), ByRows({{1, 2, 3}})};
    const std::vector<std::vector<double>> expected[] = {Rows({{19, 22}, {43, 50}}), Rows({{14}}),
                                                         Rows({{1, 2, 3}, {2, 4, 6}, {3, 6, 9}})};
    TMatrix left = Placed(lefts[which]);
    QCOMPARE(RowsOf(*left.Product(rights[which], false)), expected[which]);
    // The in-place product returns null, overwrites left with the product, keeps its name and
    // resets its position.
    QVERIFY(!left.Product(rights[which], true));
    QCOMPARE(RowsOf(left), expected[which]);
    QCOMPARE(Q(left.Data.Name), "A");
    QCOMPARE(left.Data.Left, 0);
}

void TestArithmetic::productSizeMismatch()
{
    TMatrix left = ByRows({{1, 2}, {3, 4}});
    TMatrix right = ByRows({{1}, {2}, {3}});
    // A 2x2 cannot multiply a 3x1, since 2 columns do not match 3 rows. Only the left operand
    // carries the error, and its elements are unchanged.
    QVERIFY(!left.Product(right, true));
    QCOMPARE(Q(left.ErrorText), "Перемножать можно только матрицы размеров MxN на NxK!");
    QVERIFY(!right.HasError(false));
    QCOMPARE(RowsOf(left), Rows({{1, 2}, {3, 4}}));
}

void TestArithmetic::sumAndDifference()
{
    TMatrix a = ByRows({{1, 2}, {3, 4}});
    const TMatrix b = ByRows({{5, 6}, {7, 8}});
    QCOMPARE(RowsOf(*a.Sum(b, false)), Rows({{6, 8}, {10, 12}}));
    QCOMPARE(RowsOf(*a.Difference(b, false)), Rows({{-4, -4}, {-4, -4}}));

    const TMatrix other = ByRows({{1, 2, 3}});
    for (bool difference : {false, true}) {
        TMatrix left = ByRows({{1, 2}, {3, 4}});
        QVERIFY(!(difference ? left.Difference(other, true) : left.Sum(other, true)));
        // Sum and difference share one message, including its leading space.
        QCOMPARE(Q(left.ErrorText), " Складывать можно только матрицы одинакового размера!");
        QCOMPARE(RowsOf(left), Rows({{1, 2}, {3, 4}}));
    }
}

void TestArithmetic::overflowLeavesOperand()
{
    // 1e308*10, 1e308+1e308, the product's 1e308*1e308 and 1e308-(-1e308) all exceed the double
    // range. Each must throw EOverflow before big is written.
    TMatrix big = ByRows({{1e308, 1}, {1, 1e308}});
    QVERIFY_THROWS_EXCEPTION(EOverflow, big.MulNumber(true, 10));
    QVERIFY_THROWS_EXCEPTION(EOverflow, big.Sum(big, true));
    QVERIFY_THROWS_EXCEPTION(EOverflow, big.Product(big, true));
    const TMatrix negative = ByRows({{-1e308, 0}, {0, 0}});
    QVERIFY_THROWS_EXCEPTION(EOverflow, big.Difference(negative, true));
    QCOMPARE(RowsOf(big), Rows({{1e308, 1}, {1, 1e308}}));
}

QTEST_GUILESS_MAIN(TestArithmetic)
#include "tst_arithmetic.moc"
