/*
 * Checks TMatrix on its own: a new matrix, resizing, element access with its two kinds of index
 * error, identity, pending error messages, assignment and snapshots. Indexes are column first and
 * count from 1, as GetElement(2, 1) returning 2 for the rows {1, 2}, {3, 4} shows. An index beyond
 * the size shows a message box, recorded by TMessageRecorder, while an index below 1 throws
 * ERangeError. ErrorText holds one pending message until HasError(true) or ShowError consumes it.
 */
#include <QTest>

#include "EngineTestSupport.h"
#include "Errors.h"

class TestMatrixObject : public QObject {
    Q_OBJECT

private slots:
    void newMatrixIsEmpty();
    void setSizeKeepsOverlap();
    void setSizeRefusesBadSizes_data();
    void setSizeRefusesBadSizes();
    void outOfRangeAccess_data();
    void outOfRangeAccess();
    void indexBelowOneIsRangeError();
    void makeIdentity();
    void pendingErrorProtocol();
    void assignFlags();
    void snapshotsAreIndependent();
};

// A 0×0 matrix reports square and not single, has no pending error, and gives an empty snapshot at
// position zero.
void TestMatrixObject::newMatrixIsEmpty()
{
    TMatrix m;
    QVERIFY(m.IsSquare());
    QVERIFY(!m.IsSingle());
    QVERIFY(!m.HasError(false));
    const TSimpMatrix s = m.GetSimp();
    QCOMPARE(s.ColCount, 0);
    QCOMPARE(s.RowCount, 0);
    QVERIFY(s.Name.empty() && s.Comment.empty());
    QCOMPARE(s.Left, 0);
    QCOMPARE(s.Top, 0);
}

// SetSize takes columns, then rows. Cells that stay inside the new size keep their values, and new
// cells are 0.
void TestMatrixObject::setSizeKeepsOverlap()
{
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    m.SetSize(3, 1);
    QCOMPARE(RowsOf(m), Rows({{1, 2, 0}}));
    m.SetSize(3, 2);
    QCOMPARE(RowsOf(m), Rows({{1, 2, 0}, {0, 0, 0}}));
    // A 0×0 size leaves no storage at all.
    m.SetSize(0, 0);
    QVERIFY(m.IsSquare());
    QVERIFY(m.Data.Items.empty());
}

void TestMatrixObject::setSizeRefusesBadSizes_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative columns") << -1 << 2 << "Range check error";
    QTest::newRow("negative rows") << 2 << -5 << "Range check error";
    // The limits are 16384 columns and 1048576 rows. 16384 × 20000 is inside them but is still
    // refused as too much storage.
    QTest::newRow("more than the storage cap") << 16384 << 20000 << "Out of memory";
    QTest::newRow("too many rows and columns")
        << 100000 << 100000
        << "Матрица из 100000 строк и 100000 столбцов слишком велика: в матрице может быть не больше 1048576 строк "
           "и 16384 столбцов.";
    // The column limit applies even when there are no rows.
    QTest::newRow("too many empty columns")
        << 2000000000 << 0
        << "Матрица из 0 строк и 2000000000 столбцов слишком велика: в матрице может быть не больше 1048576 строк "
           "и 16384 столбцов.";
}

// A refused size throws ERunError and leaves the matrix unchanged and still resizable.
void TestMatrixObject::setSizeRefusesBadSizes()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QString, message);
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    try {
        m.SetSize(cols, rows);
        QFAIL("no run-time error");
    } catch (const ERunError& e) {
        QCOMPARE(QString::fromStdString(e.what()), message);
    }
    // Still the same, still usable.
    QCOMPARE(RowsOf(m), Rows({{1, 2}, {3, 4}}));
    m.SetSize(1, 1);
    QCOMPARE(RowsOf(m), Rows({{1}}));
}

void TestMatrixObject::outOfRangeAccess_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("j");
    QTest::newRow("column above") << 3 << 1;
    QTest::newRow("row above") << 1 << 3;
    // Row 5 is past the end while column 0 is below 1. The upper test wins, so a message box
    // appears instead of ERangeError.
    QTest::newRow("upper test comes first") << 0 << 5;
}

// Out-of-range reads return 0, and out-of-range writes change nothing. Each shows one box, and
// nothing stays pending in ErrorText.
void TestMatrixObject::outOfRangeAccess()
{
    QFETCH(int, i);
    QFETCH(int, j);
    TMessageRecorder boxes;
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    QCOMPARE(m.GetElement(i, j), 0.0);
    m.SetElement(i, j, 5);
    QCOMPARE(boxes.Shown.size(), size_t(2));
    QCOMPARE(Q(boxes.Shown[0].first), "Ошибка получения значения элемента: выход за границы массива");
    QCOMPARE(Q(boxes.Shown[1].first), "Ошибка установки значения элемента: выход за границы массива");
    QCOMPARE(Q(boxes.Shown[0].second), QString("Oшибка!"));
    QVERIFY(boxes.Shown[0].second[0] == 'O'); // Latin capital O
    QVERIFY(!m.HasError(false));
    QCOMPARE(RowsOf(m), Rows({{1, 2}, {3, 4}}));
}

// An index of 0 throws instead of showing a box, and valid access still works afterwards.
void TestMatrixObject::indexBelowOneIsRangeError()
{
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    QVERIFY_THROWS_EXCEPTION(ERangeError, m.GetElement(0, 1));
    QVERIFY_THROWS_EXCEPTION(ERangeError, m.SetElement(1, 0, 9));
    QCOMPARE(m.GetElement(2, 1), 2.0);
}

// A non-square matrix keeps its values and gets a pending message. A 0×0 matrix counts as square,
// so it raises no error.
void TestMatrixObject::makeIdentity()
{
    TMatrix notSquare = ByRows({{1, 2}, {3, 4}, {5, 6}});
    notSquare.MakeIdentity();
    QCOMPARE(Q(notSquare.ErrorText), "Единичной может быть только квадратная матрица!");
    QCOMPARE(RowsOf(notSquare), Rows({{1, 2}, {3, 4}, {5, 6}}));

    TMatrix square = ByRows({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
    square.MakeIdentity();
    QCOMPARE(RowsOf(square), Rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));

    TMatrix empty;
    empty.MakeIdentity();
    QVERIFY(!empty.HasError(false));
}

// ShowError returns false and shows nothing when no message is pending. HasError(true) reports a
// message and clears it, after which HasError(false) finds nothing. ShowError shows the pending
// text in one box and clears it as well.
void TestMatrixObject::pendingErrorProtocol()
{
    TMessageRecorder boxes;
    TMatrix m;
    QVERIFY(!m.ShowError());
    QVERIFY(boxes.Shown.empty());

    m.ErrorText = "first";
    m.ErrorText = "second"; // a new message replaces a pending one
    QVERIFY(m.HasError(true));
    QVERIFY(!m.HasError(false));

    m.ErrorText = "shown";
    QVERIFY(m.ShowError());
    QCOMPARE(boxes.Shown.size(), size_t(1));
    QCOMPARE(Q(boxes.Shown[0].first), "shown");
    QVERIFY(!m.HasError(false));
}

// Both assignments copy the values and leave the target's pending ErrorText alone.
void TestMatrixObject::assignFlags()
{
    TMatrix source = ByRows({{1, 2, 3}});
    source.Data.Name = "S";
    source.Data.Comment = "source";
    source.Data.Left = 10;
    source.Data.Top = 20;

    TMatrix target = ByRows({{9}});
    target.Data.Name = "T";
    target.Data.Comment = "target";
    target.Data.Left = 1;
    target.Data.Top = 2;
    target.ErrorText = "pending";

    TMatrix keepNames = target;
    // Assign(source, true, false) keeps the target's name and comment but takes the source's
    // position.
    keepNames.Assign(source, true, false);
    QCOMPARE(RowsOf(keepNames), Rows({{1, 2, 3}}));
    QCOMPARE(Q(keepNames.Data.Name), "T");
    QCOMPARE(Q(keepNames.Data.Comment), "target");
    QCOMPARE(keepNames.Data.Left, 10);
    QCOMPARE(keepNames.Data.Top, 20);
    QCOMPARE(Q(keepNames.ErrorText), "pending");

    TMatrix keepPlace = target;
    // AssignSimp(..., false, true) does the reverse: it takes the source's name and comment and
    // keeps the target's position.
    keepPlace.AssignSimp(source.GetSimp(), false, true);
    QCOMPARE(RowsOf(keepPlace), Rows({{1, 2, 3}}));
    QCOMPARE(Q(keepPlace.Data.Name), "S");
    QCOMPARE(Q(keepPlace.Data.Comment), "source");
    QCOMPARE(keepPlace.Data.Left, 1);
    QCOMPARE(keepPlace.Data.Top, 2);
    QCOMPARE(Q(keepPlace.ErrorText), "pending");
}

// A snapshot from GetSimp keeps its values when the matrix changes later.
void TestMatrixObject::snapshotsAreIndependent()
{
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    const TSimpMatrix snapshot = m.GetSimp();
    m.SetElement(1, 1, 100);
    QCOMPARE(snapshot.Items[0][0], 1.0);
    QCOMPARE(m.GetElement(1, 1), 100.0);
}

QTEST_GUILESS_MAIN(TestMatrixObject)
#include "tst_matrix_object.moc"
