// Exact forms (ExactForms.h): characteristic polynomial and its text, reduced
// row echelon form, kernel basis, powers and LU without pivoting. The expected
// fractions were computed apart from this code with Python 3 and sympy 1.14
// (Matrix.charpoly, .rref, .nullspace, A**k, .LUdecomposition on
// sympy.Rational elements; fractions.Fraction for the doubles read exactly)
// and pasted here.
#include <QTest>

#include <bit>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "ExactForms.h"

namespace {

const QString kSingular = "Определитель матрицы равен 0; обратная матрица не существует!";
const QString kKernelZero = "Ядро матрицы нулевое: базиса нет.";
const QString kNotFinite = "Точное вычисление невозможно: среди элементов есть бесконечность или не-число!";

// Exact, or plain with the doubles the values round to.
TMatrix Make(const QString& rowsText, bool exact)
{
    // ExactByRows parses the fractions as typed. MakePlain then keeps only the doubles they round
    // to, so one text feeds both the exact and the plain path of each function.
    TMatrix m = ExactByRows(rowsText.toStdString());
    if (!exact)
        m.MakePlain();
    return m;
}

QString Text(const TMatrix& m) { return Q(ExactText(m)); }

// Compares through bit_cast, so −0 differs from +0 and NaNs must match in payload. The plain power
// must equal the engine's products exactly, not merely within a tolerance.
bool SameBits(const TMatrix& x, const TMatrix& y)
{
    if (x.Data.ColCount != y.Data.ColCount || x.Data.RowCount != y.Data.RowCount)
        return false;
    // Items is indexed by column first, then by row.
    for (int32_t i = 0; i < x.Data.ColCount; ++i)
        for (int32_t j = 0; j < x.Data.RowCount; ++j)
            if (std::bit_cast<uint64_t>(x.Data.Items[size_t(i)][size_t(j)])
                != std::bit_cast<uint64_t>(y.Data.Items[size_t(i)][size_t(j)]))
                return false;
    return true;
}

// Numbers with long binary expansions, so that rounding shows.
TMatrix Awkward()
{
    // Each entry is a ratio or a decimal with no finite binary form, so any change in the order of
    // products changes the last bits.
    return ByRows({{0.1, 1.0 / 3.0, -0.7}, {2.0 / 7.0, 0.9, 0.3}, {-1.1, 0.2, 1.0 / 9.0}});
}

} // namespace

class TstExactForms : public QObject {
    Q_OBJECT

private slots:
    void characteristicPolynomial_data()
    {
        QTest::addColumn<QString>("matrix");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("coefficients");
        QTest::addColumn<QString>("text");
        // Coefficients run from the constant term up to the leading 1. Here the trace is 2+3+4 =
        // 9, giving −9, and det = 2·11 + 1·4 = 26. For odd n the constant is −det, so it is −26.
        QTest::newRow("integers 3x3") << "2 -1 0; 1 3 1; 0 1 4" << false
                                      << QStringList{"-26", "26", "-9", "1"} << "λ³ − 9λ² + 26λ − 26";
        // (λ−1)(λ−2)(λ−3) = λ³ − 6λ² + 11λ − 6, so the list is −6, 11, −6, 1.
        QTest::newRow("diagonal 1 2 3") << "1 0 0; 0 2 0; 0 0 3" << true << QStringList{"-6", "11", "-6", "1"}
                                        << "λ³ − 6λ² + 11λ − 6";
        QTest::newRow("fractions 3x3") << "1/2 -2/3 0; 3/4 5/6 1/7; -1/5 0 2/9" << true
                                       << QStringList{"-421/1890", "131/108", "-14/9", "1"}
                                       << "λ³ − 14/9·λ² + 131/108·λ − 421/1890";
        QTest::newRow("1x1") << "-7/3" << true << QStringList{"7/3", "1"} << "λ + 7/3";
        // Plain decimals are read as the fractions typed, 0.1 as 1/10.
        QTest::newRow("decimals as tenths") << "0.1 0.2; 0.3 0.4" << false << QStringList{"-1/50", "-1/2", "1"}
                                            << "λ² − 1/2·λ − 1/50";
        QTest::newRow("decimals 3x3") << "0.1 0.2 0.5; 0.3 0.4 -1.25; 2.5 0 0.01" << false
                                      << QStringList{"2813/2500", "-253/200", "-51/100", "1"}
                                      << "λ³ − 51/100·λ² − 253/200·λ + 2813/2500";
        // An empty matrix has the empty product, the constant polynomial 1.
        QTest::newRow("0x0") << "" << true << QStringList{"1"} << "1";
    }
    void characteristicPolynomial()
    {
        QFETCH(QString, matrix);
        QFETCH(bool, exact);
        QFETCH(QStringList, coefficients);
        QFETCH(QString, text);
        TMatrix a = Make(matrix, exact);
        // The result is optional: it is empty on refusal, and the reason is then written into the
        // operand's ErrorText.
        const auto p = CharacteristicPolynomial(a);
        QVERIFY(p.has_value());
        // A successful call leaves ErrorText empty.
        QVERIFY(a.ErrorText.empty());
        QStringList got;
        for (const TFraction& c : *p)
            got << Q(FractionText(c));
        QCOMPARE(got, coefficients);
        QCOMPARE(Q(PolynomialText(*p)), text);
    }

    void characteristicPolynomialRefused()
    {
        TMatrix wide = Make("1 2 3; 4 5 6", true);
        // A non-square matrix is refused with its own message. An infinite entry is refused with
        // kNotFinite, even though the matrix is square.
        QVERIFY(!CharacteristicPolynomial(wide));
        QCOMPARE(Q(wide.ErrorText), "Характеристический многочлен вычисляется только для квадратных матриц!");
        TMatrix infinite = ByRows({{1, 2}, {3, std::numeric_limits<double>::infinity()}});
        QVERIFY(!CharacteristicPolynomial(infinite));
        QCOMPARE(Q(infinite.ErrorText), kNotFinite);
    }

    void polynomialText_data()
    {
        QTest::addColumn<QStringList>("coefficients");
        QTest::addColumn<QString>("text");
        // Terms run from the highest power down. Zero terms are dropped, a coefficient of ±1 is
        // written as the sign alone, and a fraction coefficient is joined to λ with "·".
        QTest::newRow("integers") << QStringList{"-6", "11", "-6", "1"} << "λ³ − 6λ² + 11λ − 6";
        QTest::newRow("fractions") << QStringList{"1/3", "-1/2", "1"} << "λ² − 1/2·λ + 1/3";
        QTest::newRow("gap") << QStringList{"-1", "0", "1"} << "λ² − 1";
        QTest::newRow("power alone") << QStringList{"0", "0", "1"} << "λ²";
        QTest::newRow("lambda") << QStringList{"0", "1"} << "λ";
        QTest::newRow("constant") << QStringList{"1"} << "1";
        // A negative leading term takes "−" with no space; later terms take " − " or " + ".
        QTest::newRow("negative lead") << QStringList{"5", "-1"} << "−λ + 5";
        QTest::newRow("negative fraction lead") << QStringList{"0", "-3/4"} << "−3/4·λ";
        // A two-digit power is written with one superscript digit per decimal digit.
        QTest::newRow("two-digit power") << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "-1", "2"}
                                         << "2λ¹¹ − λ¹⁰";
        // With no nonzero term, the text is "0", whether the list holds zeros or nothing at all.
        QTest::newRow("all zero") << QStringList{"0", "0"} << "0";
        QTest::newRow("none") << QStringList{} << "0";
    }
    void polynomialText()
    {
        QFETCH(QStringList, coefficients);
        QFETCH(QString, text);
        std::vector<TFraction> c;
        for (const QString& s : coefficients)
            c.push_back(*ParseFraction(s.toStdString()));
        QCOMPARE(Q(PolynomialText(c)), text);
    }

    void reducedRowEchelon_data()
    {
        QTest::addColumn<QString>("matrix");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("echelon");
        // Row 2 is twice row 1, so the rank is 2 and the last row becomes zero.
        QTest::newRow("rank 2, 3x4") << "1 2 3 4; 2 4 6 8; 1 0 1 0" << false << "1 0 1 0; 0 1 1 2; 0 0 0 0";
        // A zero matrix has no pivot and comes back unchanged.
        QTest::newRow("zero 2x3") << "0 0 0; 0 0 0" << false << "0 0 0; 0 0 0";
        QTest::newRow("fractions 2x3") << "1/2 1/3 1; 1/4 -1/5 2/7" << true << "1 0 124/77; 0 1 45/77";
        // A plain matrix is read as its doubles exactly: Fraction(0.3) / Fraction(0.1).
        QTest::newRow("plain doubles exactly") << "0.1 0.3" << false << "1 10808639105689190/3602879701896397";
        QTest::newRow("exact tenths") << "0.1 0.3" << true << "1 3";
        QTest::newRow("0x0") << "" << true << "";
    }
    void reducedRowEchelon()
    {
        QFETCH(QString, matrix);
        QFETCH(bool, exact);
        QFETCH(QString, echelon);
        TMatrix a = Make(matrix, exact);
        const auto r = ReducedRowEchelon(a);
        QVERIFY(r);
        QVERIFY(a.ErrorText.empty());
        QCOMPARE(Text(*r), echelon);
        // Exact text of the echelon form, with rows split by "; " and entries by spaces, so the
        // exact and plain variants of the same text can be told apart only by their fractions.
        QCOMPARE(a.IsExact(), exact); // the operand is left alone
    }

    void nullSpace_data()
    {
        QTest::addColumn<QString>("matrix");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("basis");
        // Basis vectors are the columns of the result. Here (1, −2, 1) gives 1−4+3 = 0, 4−10+6 = 0
        // and 7−16+9 = 0.
        QTest::newRow("singular 3x3") << "1 2 3; 4 5 6; 7 8 9" << false << "1; -2; 1";
        // The echelon form 1 0 1 0; 0 1 1 2 leaves x3 and x4 free. x3 = 1 gives (−1, −1, 1, 0),
        // and x4 = 1 gives (0, −2, 0, 1).
        QTest::newRow("rank 2, 3x4") << "1 2 3 4; 2 4 6 8; 1 0 1 0" << true << "-1 0; -1 -2; 1 0; 0 1";
        QTest::newRow("fractions 2x3") << "1/2 1/3 1; 1/4 -1/5 2/7" << true << "-124/77; -45/77; 1";
        // With every column free, the basis is the identity.
        QTest::newRow("zero 2x2") << "0 0; 0 0" << false << "1 0; 0 1";
    }
    void nullSpace()
    {
        QFETCH(QString, matrix);
        QFETCH(bool, exact);
        QFETCH(QString, basis);
        TMatrix a = Make(matrix, exact);
        const auto n = NullSpaceBasis(a);
        QVERIFY(n);
        QCOMPARE(Text(*n), basis);
        // A * N = 0 exactly (the product of two exact matrices is exact).
        TMatrix exactA = Make(matrix, true);
        const auto zero = exactA.Product(*n, false);
        QVERIFY(zero && zero->IsExact());
        for (const std::string& t : zero->ExactTexts())
            QCOMPARE(Q(t), "0");
    }

    void nullSpaceOfRegular_data()
    {
        QTest::addColumn<QString>("matrix");
        QTest::newRow("2x2") << "2 1; 1 3";
        // Full column rank leaves only the zero vector, although the matrix is not square.
        QTest::newRow("4x3 full column rank") << "1 0 0; 0 1 0; 0 0 1; 1 1 1";
        QTest::newRow("0x0") << "";
    }
    void nullSpaceOfRegular()
    {
        QFETCH(QString, matrix);
        TMatrix a = Make(matrix, true);
        // A trivial kernel is a refusal with kKernelZero, not an empty matrix. The 0x0 matrix
        // counts as trivial too.
        QVERIFY(!NullSpaceBasis(a));
        QCOMPARE(Q(a.ErrorText), kKernelZero);
    }

    void exactPower_data()
    {
        QTest::addColumn<QString>("matrix");
        QTest::addColumn<qint64>("k");
        QTest::addColumn<QString>("power");
        const QString b = "1 1/2; -1/3 2";
        // k = 0 gives the identity of the same size. Negative k powers the inverse, so 169 = det²
        // appears in the denominators for k = −2, because det = 2 + 1/6 = 13/6.
        QTest::newRow("k = 0") << b << qint64(0) << "1 0; 0 1";
        QTest::newRow("k = 1") << b << qint64(1) << "1 1/2; -1/3 2";
        QTest::newRow("k = 5") << b << qint64(5) << "-113/36 979/72; -979/108 433/18";
        QTest::newRow("k = -2") << b << qint64(-2) << "138/169 -54/169; 36/169 30/169";
        QTest::newRow("k = -2, 3x3") << "2 1 0; 1 3 1; 0 1 4" << qint64(-2)
                                     << "23/54 -13/54 2/27; -13/54 7/27 -5/54; 2/27 -5/54 5/54";
        // The largest exponent allowed: 31 squarings of a permutation.
        QTest::newRow("k = 2^31") << "0 1; 1 0" << qint64(kMaxPowerExponent) << "1 0; 0 1";
        // The empty matrix is accepted even with a negative exponent, and its power is empty.
        QTest::newRow("0x0") << "" << qint64(-3) << "";
    }
    void exactPower()
    {
        QFETCH(QString, matrix);
        QFETCH(qint64, k);
        QFETCH(QString, power);
        // Every row here is exact, so Power must keep fractions throughout.
        TMatrix a = Make(matrix, true);
        const auto p = Power(a, k);
        // On failure, the engine's message is shown as the reason.
        QVERIFY2(p, a.ErrorText.c_str());
        QCOMPARE(Text(*p), power);
    }

    // Repeated squaring takes the bits of k from the highest: A^3 = (A A) A,
    // A^5 = ((A A)(A A)) A, A^-2 = (B B) with B = Inverse(false). Each must
    // equal the engine's products in that grouping bit for bit.
    void plainPower()
    {
        TMatrix a = Awkward();
        const auto a2 = a.Product(a, false);
        const auto a3 = a2->Product(a, false);
        const auto a4 = a2->Product(*a2, false);
        const auto a5 = a4->Product(a, false);
        const auto b = a.Inverse(false);
        const auto b2 = b->Product(*b, false);
        const auto p3 = Power(a, 3);
        const auto p5 = Power(a, 5);
        const auto m1 = Power(a, -1);
        const auto m2 = Power(a, -2);
        QVERIFY(p3 && p5 && m1 && m2);
        // Powers of a plain matrix stay plain. Equality below is by bits, not by tolerance.
        QVERIFY(!p3->IsExact() && !m2->IsExact());
        QVERIFY(SameBits(*p3, *a3));
        QVERIFY(SameBits(*p5, *a5));
        QVERIFY(SameBits(*m1, *b));
        QVERIFY(SameBits(*m2, *b2));
        const auto one = Power(a, 1);
        // k = 1 returns the operand's own doubles, with no product taken.
        QVERIFY(SameBits(*one, a));
        const auto e = Power(a, 0);
        // k = 0 yields the identity even for a plain matrix.
        QCOMPARE(RowsOf(*e), Rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
        TMatrix swap = ByRows({{0, 1}, {1, 0}});
        QCOMPARE(RowsOf(*Power(swap, kMaxPowerExponent)), Rows({{1, 0}, {0, 1}}));
    }

    void powerRefused_data()
    {
        QTest::addColumn<QString>("matrix");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<qint64>("k");
        QTest::addColumn<QString>("message");
        // A singular matrix gets the inverse's message for every negative k, in both exact and
        // plain mode.
        QTest::newRow("singular exact, k = -1") << "1 2; 2 4" << true << qint64(-1) << kSingular;
        QTest::newRow("singular plain, k = -2") << "1 2; 2 4" << false << qint64(-2) << kSingular;
        QTest::newRow("not square") << "1 2 3; 4 5 6" << true << qint64(2)
                                    << "Степень вычисляется только для квадратных матриц!";
        // |k| may be at most kMaxPowerExponent. One past it is refused in either sign and either
        // mode.
        QTest::newRow("k = 2^31 + 1") << "1" << false << qint64(kMaxPowerExponent + 1)
                                      << "Показатель степени по модулю не может превышать 2³¹!";
        QTest::newRow("k = -2^31 - 1") << "1" << true << qint64(-kMaxPowerExponent - 1)
                                       << "Показатель степени по модулю не может превышать 2³¹!";
        // INT64_MIN has no positive counterpart in int64. This row checks that it is refused with
        // the same message.
        QTest::newRow("k = INT64_MIN") << "1" << true << qint64(INT64_MIN)
                                       << "Показатель степени по модулю не может превышать 2³¹!";
    }
    void powerRefused()
    {
        QFETCH(QString, matrix);
        QFETCH(bool, exact);
        QFETCH(qint64, k);
        QFETCH(QString, message);
        TMatrix a = Make(matrix, exact);
        QVERIFY(!Power(a, k));
        QCOMPARE(Q(a.ErrorText), message);
    }

    void exactLu_data()
    {
        QTest::addColumn<QString>("matrix");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        // Pivot 2 gives l21 = 1/2 and u22 = 3 − 1/2 = 5/2. Then l32 = 1/(5/2) = 2/5 and u33 = 4 −
        // 2/5 = 18/5.
        QTest::newRow("integers 3x3") << "2 1 0; 1 3 1; 0 1 4" << false << "1 0 0; 1/2 1 0; 0 2/5 1"
                                      << "2 1 0; 0 5/2 1; 0 0 18/5";
        QTest::newRow("fractions 3x3") << "1/2 2/3 1; 3/4 5/6 1/7; -1/5 1 2/9" << true
                                       << "1 0 0; 3/2 1 0; -2/5 -38/5 1"
                                       << "1/2 2/3 1; 0 -1/6 -19/14; 0 0 -3053/315";
        // Only the last pivot is 0: nothing is divided by it.
        QTest::newRow("singular, last pivot 0") << "1 2; 2 4" << true << "1 0; 2 1" << "1 2; 0 0";
        QTest::newRow("0x0") << "" << true << "" << "";
    }
    void exactLu()
    {
        QFETCH(QString, matrix);
        QFETCH(bool, exact);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        TMatrix a = Make(matrix, exact);
        auto f = ExactLuWithoutPivoting(a);
        QVERIFY(f);
        QCOMPARE(Text(f->L), lower);
        QCOMPARE(Text(f->U), upper);
        // No pivoting means P must equal the identity of the matrix's size.
        TMatrix e = Make(matrix, true);
        e.MakeIdentity();
        QCOMPARE(Text(f->P), Text(e));
        // P A = L U exactly.
        TMatrix exactA = Make(matrix, true);
        // Multiplying P by the exact matrix checks the factors against the fractions as typed,
        // even for a plain input.
        const auto pa = f->P.Product(exactA, false);
        const auto lu = f->L.Product(f->U, false);
        QCOMPARE(Text(*lu), Text(*pa));
    }

    void exactLuNeedsPivoting_data()
    {
        QTest::addColumn<QString>("matrix");
        QTest::newRow("swap") << "0 1; 1 0";
        // Row 2 minus twice row 1 is (0, 0, 1), so the second pivot is 0 while a row remains below
        // it.
        QTest::newRow("second pivot 0") << "1 2 3; 2 4 7; 1 1 1";
    }
    void exactLuNeedsPivoting()
    {
        QFETCH(QString, matrix);
        TMatrix a = Make(matrix, true);
        QVERIFY(!ExactLuWithoutPivoting(a));
        QVERIFY(a.ErrorText.empty()); // no message: the caller falls back to LuFactors
    }
};

// QTEST_APPLESS_MAIN runs the slots with no application object created.
QTEST_APPLESS_MAIN(TstExactForms)
#include "tst_exact_forms.moc"
