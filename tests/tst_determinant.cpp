/*
 * Checks TMatrix's determinant, cofactors, minors and inverse. For small sizes it compares them
 * with hand-worked answers and with PlainDeterminant, a recursive expansion along the first
 * column. Random matrices of sizes 2 to 8 must agree with that expansion bit for bit, so the
 * engine's expansion must add its terms in the same order. Beyond kExpansionDeterminantLimit and
 * kExpansionInverseLimit the results only have to agree to a tolerance. Other cases check the
 * refusal message each operation leaves in ErrorText, the in-place variants that keep Name but
 * reset Left and Top, and the overflow exceptions.
 */
#include <QTest>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "EngineTestSupport.h"
#include "Errors.h"

namespace {

// The plain recursive expansion along the first column, written out as the
// reference for the engine's memoised one.
double PlainDeterminant(const std::vector<std::vector<double>>& cols)
{
    // cols is indexed [column][row], like TMatrix's Data.Items. An empty matrix gives 1 so that a
    // 1 x 1 minor's cofactor comes out as the product of nothing.
    const size_t n = cols.size();
    if (n == 0)
        return 1.0;
    if (n == 1)
        return cols[0][0];
    double sum = 0.0;
    for (size_t j = 0; j < n; ++j) {
        // The minor of element (column 0, row j) keeps columns 1 to n-1 and drops row j. For [1 2;
        // 3 4], given as columns {1,3},{2,4}: j = 0 gives +1·4 and j = 1 gives -3·2, so the sum is
        // -2.
        std::vector<std::vector<double>> minor;
        for (size_t c = 1; c < n; ++c) {
            std::vector<double> kept;
            for (size_t r = 0; r < n; ++r)
                if (r != j)
                    kept.push_back(cols[c][r]);
            minor.push_back(kept);
        }
        const double sign = (j % 2 == 0) ? 1.0 : -1.0; // (-1)^(j+1) for 1-based j
        // The terms are added left to right in j order, so a bit-identical result needs the engine
        // to keep this same order of terms.
        sum = sum + sign * cols[0][j] * PlainDeterminant(minor);
    }
    return sum;
}

// Drops column i and row j, both 0-based. Cofactor (i, j) of the engine is the signed determinant
// of this minor.
std::vector<std::vector<double>> MinorOf(const std::vector<std::vector<double>>& cols, size_t i, size_t j)
{
    std::vector<std::vector<double>> minor;
    for (size_t c = 0; c < cols.size(); ++c) {
        if (c == i)
            continue;
        std::vector<double> kept;
        for (size_t r = 0; r < cols.size(); ++r)
            if (r != j)
                kept.push_back(cols[c][r]);
        minor.push_back(kept);
    }
    return minor;
}

// The raw bit pattern turns a comparison into an exact match. Unlike ==, it also tells -0.0 apart
// from +0.0.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// Random matrices with zeros, negatives and magnitudes from 1e-8 to 1e8.
TMatrix RandomMatrix(std::mt19937_64& random, int n)
{
    // With kind in 0..9, one element in ten is 0. Three in ten are whole numbers from truncating
    // mantissa·10, for example 0.37 gives 3, within -9..9. The rest are mantissa·10^e with e in
    // -8..8.
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-8, 8);
    std::uniform_int_distribution<int> kind(0, 9);
    TMatrix m;
    m.SetSize(n, n);
    for (auto& column : m.Data.Items)
        for (double& v : column) {
            const int k = kind(random);
            v = k == 0 ? 0.0 : k < 4 ? double(int(mantissa(random) * 10)) : mantissa(random) * std::pow(10.0, exponent(random));
        }
    return m;
}

} // namespace

class TestDeterminant : public QObject {
    Q_OBJECT

private slots:
    void determinant_data();
    void determinant();
    void notSquareMessages();
    void cofactors();
    void inverse();
    void inverseFailures();
    void signPower();
    void minor();
    void bitIdenticalToPlainExpansion();
    void largeSizesUseLu();
    void luAcrossPanels_data();
    void luAcrossPanels();
    void overflowIsRunTimeError();
};

void TestDeterminant::determinant_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QVector<double>>("byRows");
    QTest::addColumn<double>("expected");
    // The data rows list elements by rows. For n = 0 the loop in determinant() never runs, so k %
    // n is never evaluated.
    QTest::newRow("empty") << 0 << QVector<double>{} << 1.0;
    QTest::newRow("single") << 1 << QVector<double>{7} << 7.0;
    QTest::newRow("2x2") << 2 << QVector<double>{1, 2, 3, 4} << -2.0;
    QTest::newRow("diagonal") << 3 << QVector<double>{2, 0, 0, 0, 3, 0, 0, 0, 4} << 24.0;
    QTest::newRow("singular") << 2 << QVector<double>{1, 2, 2, 4} << 0.0;
}

void TestDeterminant::determinant()
{
    QFETCH(int, n);
    QFETCH(QVector<double>, byRows);
    QFETCH(double, expected);
    TMatrix m;
    m.SetSize(n, n);
    for (int k = 0; k < byRows.size(); ++k)
        m.Data.Items[size_t(k % n)][size_t(k / n)] = byRows[k];
    QCOMPARE(m.Determinant(), expected);
    QVERIFY(!m.HasError(false));
}

void TestDeterminant::notSquareMessages()
{
    // Two rows of three columns. Every square-only operation must return 0 or null and leave its
    // own message.
    TMatrix m = ByRows({{1, 2, 3}, {4, 5, 6}});
    QCOMPARE(m.Determinant(), 0.0);
    QCOMPARE(Q(m.ErrorText), "Определитель вычисляется только для квадратных матриц!");
    QCOMPARE(m.Cofactor(1, 1), 0.0);
    QCOMPARE(Q(m.ErrorText), "Алгебраическое дополнение вычисляется только для квадратных матриц!");
    QVERIFY(!m.CofactorMatrix(false));
    QCOMPARE(Q(m.ErrorText), "Матрица алг. дополнений создается только для квадратных матриц!");
    m.HasError(true);
    // Whatever error is pending, the inverse refusal carries its own square-only message and the
    // elements stay as they were.
    QVERIFY(!m.Inverse(true));
    QCOMPARE(Q(m.ErrorText), "Обратная матрица существует только для квадратных матриц!");
    QCOMPARE(RowsOf(m), Rows({{1, 2, 3}, {4, 5, 6}}));
}

void TestDeterminant::cofactors()
{
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    // The arguments are (column, row), 1-based. Column 2, row 1 holds 2, its minor is the single
    // 3, and the sign (-1)^(2+1) gives -3.
    QCOMPARE(m.Cofactor(2, 1), -3.0);
    QCOMPARE(m.Cofactor(1, 1), 4.0);
    TMatrix single = ByRows({{5}});
    QCOMPARE(single.Cofactor(1, 1), 1.0);

    m.Data.Name = "A";
    const auto c = m.CofactorMatrix(false);
    QVERIFY(c);
    // The cofactor of each element stays at that element's position; nothing is transposed. The
    // returned matrix has no name, and the source is untouched.
    QCOMPARE(RowsOf(*c), Rows({{4, -3}, {-2, 1}}));
    QVERIFY(c->Data.Name.empty());
    QCOMPARE(RowsOf(m), Rows({{1, 2}, {3, 4}}));

    m.Data.Left = 30;
    // With true the result replaces the elements in place and nothing is returned. Name survives,
    // but Left is reset to 0.
    QVERIFY(!m.CofactorMatrix(true));
    QCOMPARE(RowsOf(m), Rows({{4, -3}, {-2, 1}}));
    QCOMPARE(Q(m.Data.Name), "A");
    QCOMPARE(m.Data.Left, 0);
}

void TestDeterminant::inverse()
{
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    const auto inv = m.Inverse(false);
    QVERIFY(inv);
    // (1/-2)·[4 -2; -3 1] = [-2 1; 1.5 -0.5].
    QCOMPARE(RowsOf(*inv), Rows({{-2, 1}, {1.5, -0.5}}));

    TMatrix two = ByRows({{2}});
    QCOMPARE(RowsOf(*two.Inverse(false)), Rows({{0.5}}));

    TMatrix tile = ByRows({{1, 2}, {3, 4}});
    tile.Data.Name = "A";
    tile.Data.Comment = "c";
    tile.Data.Left = 40;
    tile.Data.Top = 50;
    // The in-place inverse keeps Name and Comment but resets Left and Top to 0.
    QVERIFY(!tile.Inverse(true));
    QCOMPARE(RowsOf(tile), Rows({{-2, 1}, {1.5, -0.5}}));
    QCOMPARE(Q(tile.Data.Name), "A");
    QCOMPARE(Q(tile.Data.Comment), "c");
    QCOMPARE(tile.Data.Left, 0);
    QCOMPARE(tile.Data.Top, 0);
}

void TestDeterminant::inverseFailures()
{
    TMatrix singular = ByRows({{1, 2}, {2, 4}});
    // A singular matrix keeps its elements and gets the zero-determinant message.
    QVERIFY(!singular.Inverse(true));
    QCOMPARE(Q(singular.ErrorText), "Определитель матрицы равен 0; обратная матрица не существует!");
    QCOMPARE(RowsOf(singular), Rows({{1, 2}, {2, 4}}));

    // A pending ErrorText alone makes Inverse refuse even a square, regular matrix, and it reports
    // the square-only message.
    TMatrix pending = ByRows({{1, 2}, {3, 4}});
    pending.ErrorText = "unrelated";
    QVERIFY(!pending.Inverse(true));
    QCOMPARE(Q(pending.ErrorText), "Обратная матрица существует только для квадратных матриц!");
    QCOMPARE(RowsOf(pending), Rows({{1, 2}, {3, 4}}));
}

void TestDeterminant::signPower()
{
    QCOMPARE(TMatrix::SignPower(-1, 2), 1);
    QCOMPARE(TMatrix::SignPower(-1, 7), -1);
    QCOMPARE(TMatrix::SignPower(5, 0), 1);
    QCOMPARE(TMatrix::SignPower(5, -3), 1);
    // 2^30 still fits in int; 2^31 exceeds INT_MAX and must throw EIntOverflow rather than wrap.
    QCOMPARE(TMatrix::SignPower(2, 30), 1 << 30);
    QVERIFY_THROWS_EXCEPTION(EIntOverflow, TMatrix::SignPower(2, 31));
}

void TestDeterminant::minor()
{
    TMatrix m = ByRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Minor(2, 1) drops column 2 and row 1 of [1 2 3; 4 5 6; 7 8 9], leaving [4 6; 7 9].
    const TSimpMatrix minor = m.Minor(2, 1, false);
    TMatrix asMatrix;
    asMatrix.AssignSimp(minor, false, false);
    QCOMPARE(RowsOf(asMatrix), Rows({{4, 6}, {7, 9}}));
    // A column index past the size, or any index into an empty matrix, throws ERangeError instead
    // of returning a value.
    QVERIFY_THROWS_EXCEPTION(ERangeError, m.Minor(4, 1, false));
    TMatrix empty;
    QVERIFY_THROWS_EXCEPTION(ERangeError, empty.Cofactor(1, 1));
}

void TestDeterminant::bitIdenticalToPlainExpansion()
{
    // A fixed seed makes every run draw the same 84 matrices: sizes 2 to 8, twelve trials each.
    std::mt19937_64 random(20261216);
    for (int n = 2; n <= 8; ++n) {
        for (int trial = 0; trial < 12; ++trial) {
            TMatrix m = RandomMatrix(random, n);
            const auto cols = m.Data.Items;
            QCOMPARE(Bits(m.Determinant()), Bits(PlainDeterminant(cols)));

            const auto cofactors = m.CofactorMatrix(false);
            const double d = PlainDeterminant(cols);
            // The inverse is only requested when the reference determinant is nonzero, so singular
            // draws still check determinant and cofactors.
            const auto inverse = d != 0.0 ? m.Inverse(false) : nullptr;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
                    const double expected = sign * PlainDeterminant(MinorOf(cols, size_t(i), size_t(j)));
                    // The cofactor matrix is indexed [column][row] like its source, so position
                    // (i, j) holds the signed minor that drops column i and row j.
                    QCOMPARE(Bits(cofactors->Data.Items[size_t(i)][size_t(j)]), Bits(expected));
                    // A single Cofactor call per matrix, at column 1, row n, checks that the
                    // one-element path matches the full cofactor matrix.
                    if (i == 0 && j == n - 1)
                        QCOMPARE(Bits(m.Cofactor(i + 1, j + 1)), Bits(expected));
                    if (inverse) {
                        // Element (j, i) of the inverse: cofactor (i, j) times 1 / d.
                        QCOMPARE(Bits(inverse->Data.Items[size_t(j)][size_t(i)]), Bits(expected * (1.0 / d)));
                    }
                }
        }
    }
}

void TestDeterminant::largeSizesUseLu()
{
    // Beyond the expansion limits the results agree with the expansion to rounding.
    const int n = kExpansionDeterminantLimit + 2;
    TMatrix m;
    m.SetSize(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.Data.Items[size_t(i)][size_t(j)] = (i == j) ? 2.0 : (i == j + 1 ? 1.0 : 0.0);
    QVERIFY(std::fabs(m.Determinant() - std::ldexp(1.0, n)) <= std::ldexp(1.0, n) * 1e-12);

    const int k = kExpansionInverseLimit + 3;
    std::mt19937_64 random(7);
    TMatrix a = RandomMatrix(random, k);
    for (int d = 0; d < k; ++d)
        a.Data.Items[size_t(d)][size_t(d)] += 100.0; // well conditioned
    const auto inv = a.Inverse(false);
    QVERIFY(inv);
    // A·A⁻¹ within 1e-9 of E checks the inverse without needing an exact reference at this size.
    const auto identity = a.Product(*inv, false);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            QVERIFY(std::fabs(identity->Data.Items[size_t(i)][size_t(j)] - (i == j ? 1.0 : 0.0)) < 1e-9);

    // Cofactors from the decomposition against the exact expansion of their minors.
    const auto cof = a.CofactorMatrix(false);
    for (const auto& [i, j] : {std::pair{1, 1}, std::pair{2, 7}, std::pair{k, 3}}) {
        const double exact = a.Cofactor(i, j);
        QVERIFY(std::fabs(cof->Data.Items[size_t(i - 1)][size_t(j - 1)] - exact) <= std::fabs(exact) * 1e-9);
    }
    // Column 1 is made equal to column 0, so the determinant is 0. Cofactor (1, 4) drops column 1
    // (index 0), so its minor keeps only one of the equal columns and the cofactor can still be
    // nonzero.
    TMatrix rankDeficient = a;
    for (int r = 0; r < k; ++r)
        rankDeficient.Data.Items[1][size_t(r)] = rankDeficient.Data.Items[0][size_t(r)];
    const auto deficientCof = rankDeficient.CofactorMatrix(false);
    const double exactDeficient = rankDeficient.Cofactor(1, 4);
    QVERIFY(std::fabs(deficientCof->Data.Items[0][3] - exactDeficient) <= std::fabs(exactDeficient) * 1e-9);

    // SetSize leaves an all-zero matrix here, which must be refused with the zero-determinant
    // message even at sizes that use LU.
    TMatrix singular;
    singular.SetSize(k, k);
    QVERIFY(!singular.Inverse(false));
    QCOMPARE(Q(singular.ErrorText), "Определитель матрицы равен 0; обратная матрица не существует!");
}

// The LU works a panel of 256 columns at a time: sizes of several panels,
// with row exchanges throughout, against the exact determinant of the same
// eighths, and A times its inverse against E. A column repeated in a
// later panel makes the matrix singular.
void TestDeterminant::luAcrossPanels_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("repeatedColumn");   // -1: none
    QTest::newRow("257, one column past a panel") << 257 << -1;
    QTest::newRow("300") << 300 << -1;
    QTest::newRow("520, three panels") << 520 << -1;
    QTest::newRow("300, column 10 again as column 290") << 300 << 290;
}

void TestDeterminant::luAcrossPanels()
{
    QFETCH(int, n);
    QFETCH(int, repeatedColumn);
    // Seeding with n makes each data row reproducible on its own.
    std::mt19937_64 random{unsigned(n)};
    std::uniform_int_distribution<int> value(-3, 3);
    TMatrix a;
    a.SetSize(n, n);
    for (auto& column : a.Data.Items)
        for (double& v : column)
            v = value(random) / 8.0; // small, so that the determinant stays inside the range of double
    if (repeatedColumn >= 0) {
        // Column 290 becomes a copy of column 10, in a different panel from the original, so the
        // matrix is singular and Inverse must refuse it.
        a.Data.Items[size_t(repeatedColumn)] = a.Data.Items[10];
        QVERIFY(!a.Inverse(false));
        QCOMPARE(Q(a.ErrorText), "Определитель матрицы равен 0; обратная матрица не существует!");
        return;
    }
    // ExactDeterminant runs on a copy, and a's elements are what Determinant and Inverse see
    // afterwards.
    TMatrix exactCopy = a;
    const double exact = exactCopy.ExactDeterminant();
    QVERIFY(!exactCopy.HasError(false) && exact != 0.0);
    const double lu = a.Determinant();
    // The LU determinant must be within a relative 1e-8 of the exact value. On failure both values
    // are printed.
    QVERIFY2(std::fabs(lu - exact) <= std::fabs(exact) * 1e-8, qPrintable(QStringLiteral("%1 against %2").arg(lu).arg(exact)));

    const auto inverse = a.Inverse(false);
    QVERIFY(inverse);
    const auto identity = a.Product(*inverse, false);
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            worst = std::max(worst, std::fabs(identity->Data.Items[size_t(i)][size_t(j)] - (i == j ? 1.0 : 0.0)));
    QVERIFY2(worst < 1e-8, qPrintable(QString::number(worst)));
}

void TestDeterminant::overflowIsRunTimeError()
{
    // 1e200·1e200 = 1e400 is beyond the largest double, so Determinant throws EOverflow instead of
    // returning infinity.
    TMatrix big = ByRows({{1e200, 0}, {0, 1e200}});
    QVERIFY_THROWS_EXCEPTION(EOverflow, big.Determinant());

    TMatrix tiny = ByRows({{1e-200, 0}, {0, 1e-200}});
    // The determinant underflows to exactly 0: no inverse, no run-time error.
    QVERIFY(!tiny.Inverse(false));
    QVERIFY(tiny.HasError(true));

    TMatrix subnormal = ByRows({{1e-310}});
    // 1/1e-310 is about 1e310, beyond the largest double. The in-place inverse throws and leaves
    // the element as it was.
    QVERIFY_THROWS_EXCEPTION(EOverflow, subnormal.Inverse(true)); // 1 / d is beyond double
    QCOMPARE(RowsOf(subnormal), Rows({{1e-310}}));
}

QTEST_GUILESS_MAIN(TestDeterminant)
#include "tst_determinant.moc"
