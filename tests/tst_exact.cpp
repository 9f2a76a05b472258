// Exact answers: determinant, cofactor, inverse, rank and linear systems,
// each correctly rounded, against references computed independently in
// exact rational arithmetic (exact_reference.py writes exact_reference.txt).
#include <QTest>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "Errors.h"
#include "PrecisionCheck.h"

namespace {

// Messages left in ErrorText by the exact routines. Tests compare them verbatim, so a change of
// wording must be made here too.
const QString kTooLarge = "Точное значение слишком велико для формата чисел!";
const QString kTooSmall = "Точное значение отлично от 0, но слишком мало для формата чисел!";
const QString kNotFinite = "Точное вычисление невозможно: среди элементов есть бесконечность или не-число!";
const QString kSingularInverse = "Матрица вырождена (ее определитель точно равен 0); обратная матрица не существует!";
const QString kSingularSystem = "Матрица системы вырождена; система не имеет единственного решения!";
const QString kRowCount = "Число строк правой части не совпадает с числом строк матрицы системы!";
const QString kSystemNotSquare = "Система уравнений решается только для квадратных матриц!";

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A double as a hex float, so that comparisons are bit for bit and failures readable.
QString Hex(double v)
{
    // %a prints every bit of the double, for example 0.5 as 0x1p-1. Comparing these strings avoids
    // the fuzzy comparison QCOMPARE applies to doubles.
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return QString::fromLatin1(text);
}

// A reference value: a double in hex, or the range it falls out of.
struct TExpected {
    double Value = 0.0;
    // When Error is set, Value stays 0, which is what the engine returns alongside a range
    // message.
    QString Error; // empty, or the engine's range message
};

TExpected ParseExpected(const std::string& token)
{
    // The words large and small stand for exact values outside the double range; each maps to the
    // matching range message.
    if (token == "large")
        return {0.0, kTooLarge};
    if (token == "small")
        return {0.0, kTooSmall};
    // from_chars reads hex floats without their "0x", whatever the C locale.
    const bool negative = token.rfind('-', 0) == 0;
    // The prefix is skipped by hand: three characters for a leading -0x, two for 0x. For example
    // -0x1.8p+1 becomes 1.8p+1, which parses to 3 and is negated to -3.
    const std::string digits = token.substr(negative ? 3 : 2);
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::hex);
    // A partial parse or an error stops the whole run, so a malformed reference never turns
    // silently into 0.
    if (error != std::errc() || end != digits.data() + digits.size())
        qFatal("exact_reference.txt: bad number %s", token.c_str());
    return {negative ? -value : value, {}};
}

struct TCofactor {
    int I = 0;
    int J = 0;
    TExpected Value;
};

struct TReferenceCase {
    std::string Name;
    TMatrix Matrix;
    TExpected Determinant;
    std::vector<TCofactor> Cofactors;
    std::vector<std::vector<TExpected>> InverseRows;
};

// Reads the reference file line by line. The first word picks the record: case starts a case, row
// adds a matrix row, det, cof (I, J, value) and inv add answers, and end builds the matrix.
// Unknown words are skipped.
std::vector<TReferenceCase> ReadReferences()
{
    const QString path = QFINDTESTDATA("exact_reference.txt");
    std::ifstream in(path.toStdString());
    if (!in)
        qFatal("exact_reference.txt not found");
    std::vector<TReferenceCase> cases;
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        std::vector<std::string> tokens;
        for (std::string t; words >> t;)
            tokens.push_back(t);
        if (kind == "case") {
            cases.emplace_back();
            cases.back().Name = tokens.at(0);
            // Rows from an earlier case are discarded, so each end builds only its own case's
            // matrix.
            rows.clear();
        } else if (kind == "row") {
            std::vector<double> row;
            for (const auto& t : tokens)
                row.push_back(ParseExpected(t).Value);
            rows.push_back(row);
        } else if (kind == "det") {
            cases.back().Determinant = ParseExpected(tokens.at(0));
        } else if (kind == "cof") {
            cases.back().Cofactors.push_back({std::stoi(tokens.at(0)), std::stoi(tokens.at(1)),
                                              ParseExpected(tokens.at(2))});
        } else if (kind == "inv") {
            std::vector<TExpected> row;
            for (const auto& t : tokens)
                row.push_back(ParseExpected(t));
            cases.back().InverseRows.push_back(row);
        } else if (kind == "end") {
            TMatrix& m = cases.back().Matrix;
            const int n = int(rows.size());
            // The file lists rows, while Items is [column][row]. The loop transposes them, and
            // at() throws if a row is shorter than the row count.
            m.SetSize(n, n);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    m.Data.Items[size_t(i)][size_t(j)] = rows[size_t(j)].at(size_t(i));
        }
    }
    return cases;
}

const std::vector<TReferenceCase>& References()
{
    // A function-local static reads the file once, on first use, and every data function then
    // shares the same cases in the same order. Row indices therefore stay valid between a _data
    // function and its test.
    static const std::vector<TReferenceCase> cases = ReadReferences();
    return cases;
}

// Elements given by rows, as the grid shows them.
TMatrix Shaped(int cols, int rows, const QList<double>& byRows)
{
    TMatrix m;
    m.SetSize(cols, rows);
    for (int k = 0; k < byRows.size(); ++k)
        m.Data.Items[size_t(k % cols)][size_t(k / cols)] = byRows[k];
    return m;
}

TMatrix Hilbert(int n)
{
    TMatrix m;
    m.SetSize(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            m.Data.Items[size_t(i - 1)][size_t(j - 1)] = 1.0 / (i + j - 1);
    return m;
}

// Compares every element bit for bit, naming the first that differs.
void CompareBits(const TMatrix& actual, const TMatrix& expected)
{
    // Shapes are checked first, so the element loop never reads past either matrix.
    QCOMPARE(actual.Data.ColCount, expected.Data.ColCount);
    QCOMPARE(actual.Data.RowCount, expected.Data.RowCount);
    for (int i = 0; i < expected.Data.ColCount; ++i)
        for (int j = 0; j < expected.Data.RowCount; ++j) {
            // The 1-based (column, row) prefix names the position in the failure message. Hex
            // strings make NaN match NaN and tell the two zeros apart.
            const QString where = QString("(%1, %2) ").arg(i + 1).arg(j + 1);
            QCOMPARE(where + Hex(actual.Data.Items[size_t(i)][size_t(j)]),
                     where + Hex(expected.Data.Items[size_t(i)][size_t(j)]));
        }
}

} // namespace

class TestExact : public QObject {
    Q_OBJECT

private slots:
    void determinant_data();
    void determinant();
    void cofactor_data();
    void cofactor();
    void inverse_data();
    void inverse();
    // Reuses the inverse rows, so each reference case is also solved against E.
    void solveWithIdentity_data() { inverse_data(); }
    void solveWithIdentity();
    void smallShapes();
    void rank_data();
    void rank();
    void solve_data();
    void solve();
    void refusals_data();
    void refusals();
    void overflowIsAMessage();
    void roundingAtTheEdges_data();
    void roundingAtTheEdges();
    void precisionLost_data();
    void precisionLost();
    void expansionPrecisionChecked();
    void maxRelativeError_data();
    void maxRelativeError();
};

void TestExact::determinant_data()
{
    QTest::addColumn<int>("index");
    for (size_t k = 0; k < References().size(); ++k)
        QTest::newRow(References()[k].Name.c_str()) << int(k);
}

void TestExact::determinant()
{
    QFETCH(int, index);
    const TReferenceCase& c = References()[size_t(index)];
    TMatrix m = c.Matrix;
    // On a range message the determinant is 0 and ErrorText must equal the reference message;
    // otherwise ErrorText must stay empty.
    const double det = m.ExactDeterminant();
    QCOMPARE(Q(m.ErrorText), c.Determinant.Error);
    QCOMPARE(Hex(det), Hex(c.Determinant.Value)); // 0 on a range message
    // The exact routine must not alter the matrix it reads.
    QCOMPARE(RowsOf(m), RowsOf(c.Matrix));
}

void TestExact::cofactor_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("which");
    for (size_t k = 0; k < References().size(); ++k)
        for (size_t w = 0; w < References()[k].Cofactors.size(); ++w) {
            const TCofactor& cof = References()[k].Cofactors[w];
            // One row per reference cofactor, named by case and (I, J), so a failure points at a
            // single element.
            QTest::addRow("%s (%d, %d)", References()[k].Name.c_str(), cof.I, cof.J) << int(k) << int(w);
        }
}

void TestExact::cofactor()
{
    QFETCH(int, index);
    QFETCH(int, which);
    const TReferenceCase& c = References()[size_t(index)];
    const TCofactor& expected = c.Cofactors[size_t(which)];
    TMatrix m = c.Matrix;
    const double cof = m.ExactCofactor(expected.I, expected.J);
    QCOMPARE(Q(m.ErrorText), expected.Value.Error);
    QCOMPARE(Hex(cof), Hex(expected.Value.Value));
    QCOMPARE(RowsOf(m), RowsOf(c.Matrix));
}

void TestExact::inverse_data()
{
    QTest::addColumn<int>("index");
    for (size_t k = 0; k < References().size(); ++k)
        QTest::newRow(References()[k].Name.c_str()) << int(k);
}

void TestExact::inverse()
{
    QFETCH(int, index);
    const TReferenceCase& c = References()[size_t(index)];
    const int n = c.Matrix.Data.ColCount;
    TMatrix expected;
    expected.SetSize(n, n);
    // The reference inverse is listed by rows and transposed into [column][row]. Each element must
    // be in range, since ExactInverse gives no partial result.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const TExpected& e = c.InverseRows[size_t(j)][size_t(i)];
            QVERIFY2(e.Error.isEmpty(), "every reference inverse lies in range");
            expected.Data.Items[size_t(i)][size_t(j)] = e.Value;
        }
    TMatrix m = c.Matrix;
    m.Data.Name = "A";
    m.Data.Left = 12;
    // The result is a new matrix with no name and Left 0. The source keeps its elements and its
    // Name.
    const auto inv = m.ExactInverse();
    QVERIFY2(inv, m.ErrorText.c_str());
    CompareBits(*inv, expected);
    QVERIFY(inv->Data.Name.empty());
    QCOMPARE(inv->Data.Left, 0);
    QCOMPARE(RowsOf(m), RowsOf(c.Matrix));
    QCOMPARE(Q(m.Data.Name), "A");
}

// A * X = I has the inverse for its solution, so it must round to the same bits.
void TestExact::solveWithIdentity()
{
    QFETCH(int, index);
    const TReferenceCase& c = References()[size_t(index)];
    const int n = c.Matrix.Data.ColCount;
    TMatrix identity;
    identity.SetSize(n, n);
    identity.MakeIdentity();
    TMatrix expected;
    expected.SetSize(n, n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            expected.Data.Items[size_t(i)][size_t(j)] = c.InverseRows[size_t(j)][size_t(i)].Value;
    TMatrix m = c.Matrix;
    // The exact solution of A·X = E is A⁻¹, so with correct rounding Solve must give the same bits
    // as the reference inverse.
    const auto x = m.Solve(identity);
    QVERIFY2(x, m.ErrorText.c_str());
    CompareBits(*x, expected);
}

void TestExact::smallShapes()
{
    TMatrix empty;
    // The 0 x 0 matrix has determinant 1, an empty inverse and rank 0, and none of these leaves an
    // error.
    QCOMPARE(empty.ExactDeterminant(), 1.0);
    const auto emptyInverse = empty.ExactInverse();
    QVERIFY(emptyInverse);
    QCOMPARE(emptyInverse->Data.ColCount, 0);
    QCOMPARE(empty.Rank(), 0);
    QVERIFY(!empty.HasError(false));

    TMatrix single = ByRows({{4}});
    QCOMPARE(single.ExactDeterminant(), 4.0);
    QCOMPARE(single.ExactCofactor(1, 1), 1.0); // the minor is 0 x 0
    QCOMPARE(RowsOf(*single.ExactInverse()), Rows({{0.25}}));
    // An index outside a 1 x 1 matrix throws ERangeError instead of leaving a message.
    QVERIFY_THROWS_EXCEPTION(ERangeError, single.ExactCofactor(2, 1));

    // Signs follow (-1)^(i + j): column 2, row 1 of [1 2; 3 4] is -3.
    TMatrix m = ByRows({{1, 2}, {3, 4}});
    QCOMPARE(m.ExactCofactor(2, 1), -3.0);
    // Column 1, row 2 holds 3. Its minor is the single 2, and the sign (-1)^3 makes it -2.
    QCOMPARE(m.ExactCofactor(1, 2), -2.0);
    QCOMPARE(m.ExactCofactor(2, 2), 1.0);
    QCOMPARE(m.ExactDeterminant(), -2.0);
    QVERIFY(!m.HasError(false));
}

void TestExact::rank_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<double>>("byRows");
    QTest::addColumn<int>("expected");
    QTest::newRow("1..9") << 3 << 3 << QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9} << 2;
    QTest::newRow("zero 2x3") << 2 << 3 << QList<double>{0, 0, 0, 0, 0, 0} << 0;
    QTest::newRow("wide, full") << 4 << 2 << QList<double>{1, 2, 3, 4, 0, 1, 0, 1} << 2;
    QTest::newRow("tall, one") << 2 << 4 << QList<double>{1, 2, -3, -6, 0.5, 1, 0, 0} << 1;
    // 1e-300 and 1e300 on the diagonal: an exact rank has no scale-dependent threshold to hide the
    // small pivot.
    QTest::newRow("far apart") << 2 << 2 << QList<double>{1e-300, 0, 0, 1e300} << 2;
    // Rows that differ only in the last bit are independent.
    QTest::newRow("last bit") << 2 << 2 << QList<double>{1, 1, 1, std::nextafter(1.0, 2.0)} << 2;
    // 1e-323 is exactly twice 5e-324, so the first row is 5e-324 times the second and the rank is
    // 1.
    QTest::newRow("subnormal") << 2 << 2 << QList<double>{5e-324, 1e-323, 1, 2} << 1;
    // Regular, however close to singular: a rank with a rounding tolerance calls it deficient.
    QList<double> hilbert;
    for (double v : RowsOf(Hilbert(12)) | std::views::join)
        hilbert.append(v);
    // Each element of the 12 x 12 Hilbert matrix is a rounded double. The exact rank of those
    // doubles is 12.
    QTest::newRow("hilbert 12") << 12 << 12 << hilbert << 12;
}

void TestExact::rank()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QList<double>, byRows);
    QFETCH(int, expected);
    TMatrix m = Shaped(cols, rows, byRows);
    // Rank must not leave an error on finite input of any shape, including wide, tall and
    // all-zero.
    QCOMPARE(m.Rank(), expected);
    QVERIFY(!m.HasError(false));
}

void TestExact::solve_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<double>>("a");
    QTest::addColumn<int>("bCols");
    QTest::addColumn<int>("bRows");
    QTest::addColumn<QList<double>>("b");
    QTest::addColumn<QList<double>>("expected"); // X by rows, n x bCols
    QTest::addColumn<QString>("message");
    // A = 3E, so X is 1/3 and 2/3, each correctly rounded.
    QTest::newRow("thirds") << 2 << QList<double>{3, 0, 0, 3} << 1 << 2 << QList<double>{1, 2}
                            << QList<double>{0x1.5555555555555p-2, 0x1.5555555555555p-1} << QString();
    // The first column of B, [3, 4], gives x = 1, y = 1. The second, [1, 2], gives x = 0.2, y =
    // 0.6 from 2x + y = 1 and x + 3y = 2.
    QTest::newRow("two columns") << 2 << QList<double>{2, 1, 1, 3} << 2 << 2 << QList<double>{3, 1, 4, 2}
                                 << QList<double>{1, 0.2, 1, 0.6} << QString();
    // 1/10 must round to the double nearest 0.1, just like the literal.
    QTest::newRow("0.1 exactly") << 1 << QList<double>{10} << 1 << 1 << QList<double>{1}
                                 << QList<double>{0.1} << QString();
    // Scales of the right-hand columns far apart from each other and from A.
    QTest::newRow("scaled columns") << 2 << QList<double>{1, 2, 3, 4} << 2 << 2
                                    << QList<double>{0x1p-500, 0x1p+601, 0x1.8p-499, 0x1p+602}
                                    << QList<double>{0x1p-500, 0, 0, 0x1p+600} << QString();
    // A right side with no columns but matching rows gives an empty X and no message.
    QTest::newRow("no columns") << 2 << QList<double>{1, 2, 3, 4} << 0 << 2 << QList<double>{}
                                << QList<double>{} << QString();
    // Subnormal answers: 1.5 and 1.25 units of the last place round to even.
    QTest::newRow("subnormal tie") << 1 << QList<double>{0x1p+1000} << 1 << 1 << QList<double>{0x1.8p-74}
                                   << QList<double>{0x1p-1073} << QString();
    // 1.25·2^-74 / 2^1000 is 1.25 units of 2^-1074 and rounds down to one unit. 1.5 units ties and
    // rounds to the even count, 2 units, which is 2^-1073.
    QTest::newRow("subnormal") << 1 << QList<double>{0x1p+1000} << 1 << 1 << QList<double>{0x1.4p-74}
                               << QList<double>{0x1p-1074} << QString();
    // Exactly half of 2^-1074 ties to even, which is 0. A nonzero exact value that rounds to 0 is
    // refused as too small.
    QTest::newRow("half the smallest") << 1 << QList<double>{0x1p+1000} << 1 << 1 << QList<double>{0x1p-75}
                                       << QList<double>{} << kTooSmall;
    QTest::newRow("too small") << 1 << QList<double>{0x1p+1000} << 1 << 1 << QList<double>{0x1p-100}
                               << QList<double>{} << kTooSmall;
    // 2^1000 / 2^-100 = 2^1100, beyond the largest double.
    QTest::newRow("too large") << 1 << QList<double>{0x1p-100} << 1 << 1 << QList<double>{0x1p+1000}
                               << QList<double>{} << kTooLarge;
    QTest::newRow("singular") << 2 << QList<double>{1, 2, 2, 4} << 1 << 2 << QList<double>{1, 2}
                              << QList<double>{} << kSingularSystem;
    // B must have as many rows as A: one row or three rows against two both give the row-count
    // message.
    QTest::newRow("b too short") << 2 << QList<double>{1, 0, 0, 1} << 1 << 1 << QList<double>{1}
                                 << QList<double>{} << kRowCount;
    QTest::newRow("b too long") << 2 << QList<double>{1, 0, 0, 1} << 1 << 3 << QList<double>{1, 2, 3}
                                << QList<double>{} << kRowCount;
    QTest::newRow("nan in b") << 1 << QList<double>{1} << 1 << 1 << QList<double>{kNaN} << QList<double>{}
                              << kNotFinite;
}

void TestExact::solve()
{
    QFETCH(int, n);
    QFETCH(QList<double>, a);
    QFETCH(int, bCols);
    QFETCH(int, bRows);
    QFETCH(QList<double>, b);
    QFETCH(QList<double>, expected);
    QFETCH(QString, message);
    TMatrix system = Shaped(n, n, a);
    const TMatrix rightHand = Shaped(bCols, bRows, b);
    const auto x = system.Solve(rightHand);
    QCOMPARE(Q(system.ErrorText), message);
    // Solve must leave A's elements as they were, whether it succeeds or refuses.
    QCOMPARE(RowsOf(system), RowsOf(Shaped(n, n, a)));
    if (!message.isEmpty()) {
        QVERIFY(!x);
        return;
    }
    QVERIFY(x);
    // X has n rows and as many columns as B.
    CompareBits(*x, Shaped(bCols, n, expected));
}

void TestExact::refusals_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<double>>("byRows");
    QTest::addColumn<QString>("message");
    const QList<double> wide{1, 2, 3, 4, 5, 6};
    QTest::newRow("determinant, 3x2") << "det" << 3 << 2 << wide
                                      << "Определитель вычисляется только для квадратных матриц!";
    QTest::newRow("cofactor, 3x2") << "cof" << 3 << 2 << wide
                                   << "Алгебраическое дополнение вычисляется только для квадратных матриц!";
    QTest::newRow("inverse, 3x2") << "inv" << 3 << 2 << wide
                                  << "Обратная матрица существует только для квадратных матриц!";
    QTest::newRow("solve, 3x2") << "solve" << 3 << 2 << wide << kSystemNotSquare;
    QTest::newRow("inverse, singular") << "inv" << 3 << 3 << QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}
                                       << kSingularInverse;
    // Nearly singular in doubles, but exactly regular.
    QTest::newRow("inverse, last bit") << "inv" << 2 << 2 << QList<double>{1, 1, 1, std::nextafter(1.0, 2.0)}
                                       << QString();
    QTest::newRow("determinant, nan") << "det" << 2 << 2 << QList<double>{1, kNaN, 3, 4} << kNotFinite;
    QTest::newRow("cofactor, inf") << "cof" << 2 << 2 << QList<double>{1, 2, 3, kInf} << kNotFinite;
    QTest::newRow("inverse, -inf") << "inv" << 2 << 2 << QList<double>{-kInf, 2, 3, 4} << kNotFinite;
    QTest::newRow("rank, nan") << "rank" << 3 << 1 << QList<double>{1, 2, kNaN} << kNotFinite;
    QTest::newRow("solve, inf in a") << "solve" << 2 << 2 << QList<double>{1, 2, kInf, 4} << kNotFinite;
    // Inverting 2^-1030 gives 2^1030, beyond the double range, so the whole inverse is refused.
    QTest::newRow("inverse, element too large") << "inv" << 2 << 2 << QList<double>{0x1p-1030, 0, 0, 1}
                                                << kTooLarge;
    // 2^-600·2^-600 = 2^-1200 is far below the smallest subnormal.
    QTest::newRow("determinant, too small") << "det" << 2 << 2 << QList<double>{0x1p-600, 0, 0, 0x1p-600}
                                            << kTooSmall;
}

// Each refusal leaves its message, gives no result and changes nothing.
void TestExact::refusals()
{
    QFETCH(QString, operation);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QList<double>, byRows);
    QFETCH(QString, message);
    TMatrix m = Shaped(cols, rows, byRows);
    m.Data.Name = "A";
    m.Data.Left = 7;
    // A result counts as given when the determinant or cofactor is nonzero, the inverse or X is
    // not null, or the rank is nonzero. It must be given exactly when no message is expected.
    bool gaveResult = false;
    if (operation == "det")
        gaveResult = m.ExactDeterminant() != 0.0;
    else if (operation == "cof")
        gaveResult = m.ExactCofactor(1, 1) != 0.0;
    else if (operation == "inv")
        gaveResult = bool(m.ExactInverse());
    else if (operation == "rank")
        gaveResult = m.Rank() != 0;
    else if (operation == "solve")
        gaveResult = bool(m.Solve(Shaped(1, rows, QList<double>(rows, 1.0))));
    QCOMPARE(Q(m.ErrorText), message);
    QCOMPARE(gaveResult, message.isEmpty());
    const TMatrix original = Shaped(cols, rows, byRows);
    QCOMPARE(m.Data.ColCount, cols);
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j)
            QCOMPARE(Hex(m.Data.Items[size_t(i)][size_t(j)]), Hex(original.Data.Items[size_t(i)][size_t(j)]));
    QCOMPARE(Q(m.Data.Name), "A");
    QCOMPARE(m.Data.Left, 7);
}

// The determinant of 100 x 100 elements up to 1e6 is near 1e700: a message, not infinity.
void TestExact::overflowIsAMessage()
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    TMatrix m;
    m.SetSize(100, 100);
    for (auto& column : m.Data.Items)
        for (double& v : column)
            v = value(random);
    const double det = m.ExactDeterminant();
    // Too large leaves the message and returns 0, never infinity.
    QCOMPARE(Q(m.ErrorText), kTooLarge);
    QCOMPARE(det, 0.0);
}

// Determinants a*d - b*c whose exact value lies a hair from a rounding
// boundary of the subnormal range or of the largest double: rounding first to
// 53 bits and then again to the subnormal's fewer bits would land on the
// boundary and break the tie the wrong way.
void TestExact::roundingAtTheEdges_data()
{
    QTest::addColumn<QList<double>>("byRows"); // a, b, c, d
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("message");
    const double max = std::numeric_limits<double>::max();
    QTest::newRow("(1.5 - 2^-104) units") << QList<double>{0x1.0000000000001p-537, 0x1p-537, -0x1p-538,
                                                           0x1.ffffffffffffep-538}
                                          << 0x1p-1074 << QString();
    QTest::newRow("(0.5 + 2^-105) units") << QList<double>{0x1.0000000000001p-537, 0x1p-537, 0x1p-589,
                                                           0x1.0000000000001p-538}
                                          << 0x1p-1074 << QString();
    // 2^-537·2^-538 = 2^-1075, exactly half the smallest subnormal, which ties to the even value
    // 0.
    QTest::newRow("half a unit") << QList<double>{0x1p-537, 0, 0, 0x1p-538} << 0.0 << kTooSmall;
    QTest::newRow("(0.5 - 2^-105) units") << QList<double>{0x1.0000000000001p-538, 0, 0, 0x1.ffffffffffffep-538}
                                          << 0.0 << kTooSmall;
    // max + 2^970 is max plus exactly half its last-place unit of 2^971. The tie rounds to even,
    // up to 2^1024, which is out of range.
    QTest::newRow("max + half an ulp") << QList<double>{max, 0x1p+970, -1, 1} << 0.0 << kTooLarge;
    // Just under half a unit above max, the sum rounds down to max itself.
    QTest::newRow("max + less") << QList<double>{max, 0x1.fffffffffffffp+969, -1, 1} << max << QString();
}

void TestExact::roundingAtTheEdges()
{
    QFETCH(QList<double>, byRows);
    QFETCH(double, expected);
    QFETCH(QString, message);
    TMatrix m = Shaped(2, 2, byRows);
    // Hex comparison means the rounding must be exact to the last bit, with 0 returned alongside a
    // range message.
    QCOMPARE(Hex(m.ExactDeterminant()), Hex(expected));
    QCOMPARE(Q(m.ErrorText), message);
}

void TestExact::precisionLost_data()
{
    QTest::addColumn<double>("computed");
    QTest::addColumn<double>("exact");
    QTest::addColumn<bool>("lost");
    QTest::newRow("equal") << 3.0 << 3.0 << false;
    // These rows place the relative threshold between a difference of 9e-7 (kept) and 2e-6 (lost).
    QTest::newRow("within 1e-6") << 1.0 + 9e-7 << 1.0 << false;
    QTest::newRow("beyond 1e-6") << 1.0 + 2e-6 << 1.0 << true;
    QTest::newRow("beyond, negative") << -1.0 << -1.0 - 2e-6 << true;
    QTest::newRow("other sign") << -1e-20 << 1e-20 << true;
    QTest::newRow("both zero") << 0.0 << 0.0 << false;
    // -0 and +0 count as equal, while any nonzero value against an exact 0 counts as lost, however
    // small it is.
    QTest::newRow("signed zeros") << -0.0 << 0.0 << false;
    QTest::newRow("noise for a zero") << 1e-300 << 0.0 << true;
    QTest::newRow("zero for a value") << 0.0 << 1e-300 << true;
    // A relative gap of 1e-9 near the top of the range must not be lost, and forming the gap must
    // not overflow.
    QTest::newRow("huge, close") << 1.7e308 << 1.7e308 * (1 + 1e-9) << false;
    // An infinite or NaN computed value always counts as lost.
    QTest::newRow("infinity") << kInf << 1e308 << true;
    QTest::newRow("nan") << kNaN << 1.0 << true;
}

void TestExact::precisionLost()
{
    QFETCH(double, computed);
    QFETCH(double, exact);
    QFETCH(bool, lost);
    QCOMPARE(PrecisionLost(computed, exact), lost);
}

// The expansion of the 8 x 8 Hilbert-type matrix has the wrong sign; [1 2; 3 4] is exact.
void TestExact::expansionPrecisionChecked()
{
    TMatrix hilbert = Hilbert(8);
    // Determinant takes the rounding expansion path, so it can lose everything. For this matrix
    // its sign is even wrong.
    const double expansion = hilbert.Determinant();
    const double exact = hilbert.ExactDeterminant();
    QVERIFY(expansion < 0.0 && exact > 0.0);
    QVERIFY(PrecisionLost(expansion, exact));
    QVERIFY(MaxRelativeError(*hilbert.Inverse(false), *hilbert.ExactInverse()) > kPrecisionTolerance);

    TMatrix plain = ByRows({{1, 2}, {3, 4}});
    QVERIFY(!PrecisionLost(plain.Determinant(), plain.ExactDeterminant()));
    // For [1 2; 3 4] the rounding inverse equals the exact one element for element, so the error
    // is exactly 0.
    QCOMPARE(MaxRelativeError(*plain.Inverse(false), *plain.ExactInverse()), 0.0);
}

void TestExact::maxRelativeError_data()
{
    QTest::addColumn<QList<double>>("computed"); // 2 x 2 by rows
    QTest::addColumn<QList<double>>("exact");
    QTest::addColumn<double>("expected");
    QTest::newRow("same") << QList<double>{1, 2, 3, 4} << QList<double>{1, 2, 3, 4} << 0.0;
    // 2.5 against 2 is off by 0.25 and 4.04 against 4 by 0.01; the worst element sets the result.
    QTest::newRow("worst element") << QList<double>{1, 2.5, 3, 4.04} << QList<double>{1, 2, 3, 4} << 0.25;
    QTest::newRow("sign flip") << QList<double>{1, -2, 3, 4} << QList<double>{1, 2, 3, 4} << 2.0;
    // 4e-17 against an exact 0 gives 1e-17, that is 4e-17 over 4, the largest exact magnitude.
    QTest::newRow("noise for a zero") << QList<double>{4e-17, 2, 3, 4} << QList<double>{0, 2, 3, 4} << 1e-17;
    // With every exact element 0 there is no scale, so any noise gives infinity, as does a NaN.
    QTest::newRow("all zero, noise") << QList<double>{0, 1e-300, 0, 0} << QList<double>{0, 0, 0, 0} << kInf;
    QTest::newRow("nan") << QList<double>{1, 2, kNaN, 4} << QList<double>{1, 2, 3, 4} << kInf;
}

void TestExact::maxRelativeError()
{
    QFETCH(QList<double>, computed);
    QFETCH(QList<double>, exact);
    QFETCH(double, expected);
    const double error = MaxRelativeError(Shaped(2, 2, computed), Shaped(2, 2, exact));
    // An expected 0 has a zero tolerance, so those rows need an exact 0.
    if (std::isinf(expected))
        QVERIFY(std::isinf(error));
    else
        QVERIFY2(std::fabs(error - expected) <= 1e-12 * expected, qPrintable(Hex(error)));
    // Matrices of different shapes, 2 x 1 against 1 x 2, give infinity instead of being compared
    // element by element.
    QVERIFY(std::isinf(MaxRelativeError(Shaped(2, 1, {1, 2}), Shaped(1, 2, {1, 2}))));
}

QTEST_GUILESS_MAIN(TestExact)
#include "tst_exact.moc"
