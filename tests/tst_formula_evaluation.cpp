// Evaluating formulas (FormulaEvaluation.h): exact results against SymPy
// (formula_reference.py writes formula_reference.txt), which results are
// exact, the messages and positions of the refusals, the resolver's calls,
// untouched operands and cancelling. That each operation has the bits of
// its menu command is tst_formula_menu's.
#include <QTest>

#include <atomic>
#include <bit>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "Cancel.h"
#include "EngineTestSupport.h"
#include "FormulaEvaluation.h"

namespace {

// Matrices by name, several under one name where the test wants namesakes.
class TMatrices {
public:
    // Stamps a name, a comment and a position of 7 and 9 on every tile, so operandsUntouched can
    // see that a result carries none of them. The multimap keeps every matrix added under a name,
    // and later additions go after earlier ones.
    void Add(const std::string& name, TMatrix matrix)
    {
        matrix.Data.Name = name;
        matrix.Data.Comment = "the tile's comment";
        matrix.Data.Left = 7;
        matrix.Data.Top = 9;
        matrices_.emplace(name, std::move(matrix));
    }

    // The resolver captures this, so the TMatrices must outlive every call to it. When `asked` is
    // given, each name requested is appended in call order. With no match both Matrix and
    // Namesakes stay empty, which is the missing-name case. With two or more matches Matrix stays
    // empty and Namesakes lists their sizes in insertion order, so D gives 3 × 3 then 2 × 2, as
    // its refusal message reads.
    TResolver Resolver(std::vector<std::string>* asked = nullptr) const
    {
        return [this, asked](const std::string& name) {
            if (asked)
                asked->push_back(name);
            TResolved resolved;
            const auto [from, to] = matrices_.equal_range(name);
            for (auto it = from; it != to; ++it)
                resolved.Namesakes.push_back({it->second.Data.RowCount, it->second.Data.ColCount});
            // Exactly one match is the normal case: the pointer goes straight into the multimap,
            // and the namesake list is emptied so the result doesn't look ambiguous.
            if (resolved.Namesakes.size() == 1) {
                resolved.Matrix = &from->second;
                resolved.Namesakes.clear();
            }
            return resolved;
        };
    }

    // Assumes the name is present; the tests call it only for names added once.
    const TMatrix& Get(const std::string& name) const { return matrices_.find(name)->second; }

private:
    std::multimap<std::string, TMatrix> matrices_;
};

// A formula that fails to parse ends the whole run through qFatal, because these tests are about
// evaluation, not parsing. With ',' as the decimal separator, "0,1" is a number and ';' separates
// a function's arguments.
TFormulaResult Evaluate(const QString& text, const TMatrices& matrices, char separator = ',')
{
    const TParsedFormula parsed = ParseFormula(text.toStdString(), separator);
    if (!parsed.Formula)
        qFatal("%s: %s", qPrintable(text), parsed.Error.Text().c_str());
    return EvaluateFormula(*parsed.Formula, matrices.Resolver());
}

// One line of the SymPy reference: a row name, the formula, and the expected exact text.
struct TReferenceCase {
    std::string Name;
    std::string Formula;
    std::string Result;   // rows as ExactText writes them
};

struct TReference {
    TMatrices Matrices;
    std::vector<TReferenceCase> Cases;
};

// Reads exactly `rows` lines, each of which must begin with "row ". It strips that prefix and
// joins the rest with "; ", so "row 1 2" and "row 3 4" give "1 2; 3 4", the form that ExactByRows
// reads and Result holds.
std::string RowsText(std::istream& in, int rows)
{
    std::string text;
    for (int j = 0; j < rows; ++j) {
        std::string line;
        std::getline(in, line);
        if (line.rfind("row ", 0) != 0)
            qFatal("formula_reference.txt: expected a row, got %s", line.c_str());
        text += (j > 0 ? "; " : "") + line.substr(4);
    }
    return text;
}

// The file is parsed once, on the first call, and the static is shared by againstSympy_data and
// againstSympy. A "matrix" line gives the row count and a name and is followed by its rows. A
// "case" line is followed by a formula line, a size line whose first number is the row count, the
// rows, and one more line.
const TReference& Reference()
{
    static const TReference reference = [] {
        TReference r;
        std::ifstream in(QFINDTESTDATA("formula_reference.txt").toStdString());
        if (!in)
            qFatal("formula_reference.txt not found");
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "matrix") {
                int rows = 0;
                int cols = 0;
                words >> rows >> cols;
                std::string name;
                // The name is the rest of the line after the numbers, so names may contain spaces.
                std::getline(words >> std::ws, name);
                r.Matrices.Add(name, ExactByRows(RowsText(in, rows)));
            } else if (word == "case") {
                TReferenceCase c;
                // Drops the five characters of "case ".
                c.Name = line.substr(5);
                std::getline(in, line);
                c.Formula = line.substr(8);
                std::getline(in, line);
                // Only the first number of the size line, the row count, decides how many row
                // lines are read.
                std::istringstream size(line.substr(7));
                int rows = 0;
                size >> rows;
                c.Result = RowsText(in, rows);
                // Reads and discards the line that ends each case.
                std::getline(in, line);
                r.Cases.push_back(c);
            }
        }
        return r;
    }();
    return reference;
}

// Compares sizes, then every element's 64-bit pattern. So 0.0 and -0.0 differ, and values that are
// equal only after rounding fail.
bool SameBits(const TMatrix& x, const TMatrix& y)
{
    if (!x.SameSize(y))
        return false;
    for (int32_t i = 0; i < x.Data.ColCount; ++i)
        for (int32_t j = 0; j < x.Data.RowCount; ++j)
            if (std::bit_cast<uint64_t>(x.Data.Items[size_t(i)][size_t(j)])
                != std::bit_cast<uint64_t>(y.Data.Items[size_t(i)][size_t(j)]))
                return false;
    return true;
}

// Plain and exact copies of the same numbers, and matrices that refuse.
TMatrices Fixture()
{
    // A is the same plain matrix as Ap under a shorter name, and the refusal rows use it. Big
    // overflows when multiplied by 10. q - q gives a plain zero divisor.
    TMatrices m;
    const char* const a = "2 -1 1/2; 1/3 3 1; 0 1 4";
    m.Add("Ae", ExactByRows(a));
    TMatrix plain = ExactByRows(a);
    plain.MakePlain();
    m.Add("Ap", plain);
    m.Add("A", plain);
    m.Add("B", ByRows({{1, 2}, {3, 4}, {5, 6}}));                 // 3 x 2
    m.Add("S", ByRows({{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}));        // singular
    m.Add("R", ByRows({{0, -1}, {1, 0}}));                        // eigenvalues +-i
    m.Add("q", ByRows({{0.5}}));
    m.Add("F", ByRows({{5, 7}, {10, 0.1}}));
    m.Add("Big", ByRows({{1e308}}));
    m.Add("D", ByRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    // A second D and three T entries make the names ambiguous, for the namesake refusals.
    m.Add("D", ByRows({{1, 0}, {0, 1}}));
    m.Add("T", ByRows({{1}}));
    m.Add("T", ByRows({{1, 2}, {3, 4}}));
    m.Add("T", ByRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    return m;
}

} // namespace

class TstFormulaEvaluation : public QObject {
    Q_OBJECT

private slots:
    // One data row per reference case. The count check makes a truncated or mostly empty reference
    // file fail instead of passing with few rows.
    void againstSympy_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("result");
        for (const TReferenceCase& c : Reference().Cases)
            QTest::newRow(c.Name.c_str()) << Q(c.Formula) << Q(c.Result);
        QVERIFY(Reference().Cases.size() >= 20);
    }

    // Comparing ExactText rather than numbers means the result must also print as the same
    // fractions that SymPy gave.
    void againstSympy()
    {
        QFETCH(QString, formula);
        QFETCH(QString, result);
        const TFormulaResult r = Evaluate(formula, Reference().Matrices);
        QVERIFY2(r.Matrix, r.Error.c_str());
        QCOMPARE(Q(ExactText(*r.Matrix)), result);
    }

    // Exact when every matrix it is made of is exact (numbers written in the
    // formula, E and O, and what is exact by nature count as exact).
    void exactness_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("exact");
        QTest::newRow("exact tile") << "C = Ae" << true;
        QTest::newRow("plain tile") << "C = Ap" << false;
        QTest::newRow("exact sum") << "C = Ae + Ae'" << true;
        QTest::newRow("exact and plain") << "C = Ae + Ap" << false;
        QTest::newRow("plain and exact product") << "C = Ap*Ae" << false;
        QTest::newRow("number times exact") << "C = 0,1*Ae" << true;
        QTest::newRow("number times plain") << "C = 0,1*Ap" << false;
        QTest::newRow("plain determinant times exact") << "C = det(Ap)*Ae" << false;
        QTest::newRow("exact determinant times plain") << "C = Ap*det(Ae)" << false;
        QTest::newRow("exact determinant times exact") << "C = det(Ae)*Ae" << true;
        QTest::newRow("exact by a number") << "C = Ae/3" << true;
        QTest::newRow("exact by a plain 1x1") << "C = Ae/q" << false;
        QTest::newRow("negated exact") << "C = -Ae^2" << true;
        QTest::newRow("identity") << "C = E(2)" << true;
        QTest::newRow("exact minus identity") << "C = Ae - 2*E(3)" << true;
        QTest::newRow("plain minus identity") << "C = Ap - 2*E(3)" << false;
        // Rank and echelon form of a plain tile are expected to be exact, although their operand
        // is plain.
        QTest::newRow("rank of plain") << "C = rank(Ap)" << true;
        QTest::newRow("echelon of plain") << "C = rref(Ap)" << true;
        QTest::newRow("pseudo-inverse of exact") << "C = pinv(Ae)" << false;
        QTest::newRow("numbers") << "C = 1/3" << true;
    }

    // Besides the flag, an exact result must not print through the "double of" form, so IsExact
    // and ExactText must agree.
    void exactness()
    {
        QFETCH(QString, formula);
        QFETCH(bool, exact);
        const TFormulaResult r = Evaluate(formula, Fixture());
        QVERIFY2(r.Matrix, r.Error.c_str());
        QCOMPARE(r.Matrix->IsExact(), exact);
        if (exact)
            QVERIFY2(!ExactText(*r.Matrix).starts_with("double of"), ExactText(*r.Matrix).c_str());
    }

    // Position is the 1-based column the refusal points at. In "C = A*Bx" it is 7, where Bx
    // begins; in "C = B*A" it is 6, the '*' whose operands disagree; for a function, 5 points at
    // its name. The rows "first name first" and "names before any work" show that every name is
    // resolved, in text order, before anything is computed: the missing Bx is reported even after
    // the singular inv(S).
    void refusals_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("error");
        const auto row = [](const char* name, const char* formula, int position, const char* error) {
            QTest::newRow(name) << QString::fromUtf8(formula) << position << QString::fromUtf8(error);
        };
        row("missing name", "C = A*Bx", 7, "нет матрицы «Bx»");
        row("missing name in guillemets", "C = A + «A 1»", 9, "нет матрицы «A 1»");
        row("two namesakes", "C = D + A", 5, "имя «D» носят две матрицы: 3 × 3 и 2 × 2");
        row("three namesakes", "C = A + T", 9, "имя «T» носят три матрицы: 1 × 1, 2 × 2 и 3 × 3");
        row("first name first", "C = inv(Bx) + D", 9, "нет матрицы «Bx»");
        row("names before any work", "C = inv(S) + Bx", 14, "нет матрицы «Bx»");
        row("product sizes", "C = B*A", 6, "размеры не согласованы: 3 × 2 и 3 × 3 (умножение)");
        row("sum sizes", "C = A + B", 7, "размеры не согласованы: 3 × 3 и 3 × 2 (сложение)");
        row("difference sizes", "C = A - B'", 7, "размеры не согласованы: 3 × 3 и 2 × 3 (вычитание)");
        row("system sizes", "C = solve(A; B')", 5,
            "размеры не согласованы: 3 × 3 и 2 × 3 (система и её правая часть)");
        row("singular", "C = A + inv(S)", 9, "Определитель матрицы равен 0; обратная матрица не существует!");
        row("inverse of non-square", "C = inv(B)", 5, "Обратная матрица существует только для квадратных матриц!");
        row("determinant of non-square", "C = det(B)", 5, "Определитель вычисляется только для квадратных матриц!");
        row("singular system", "C = solve(S; A)", 5,
            "Матрица системы вырождена; система не имеет единственного решения!");
        row("division by a matrix", "C = A/B", 6, "делитель должен быть числом, а не матрицей 3 × 2");
        row("division by zero", "C = A/(q - q)", 6, "деление на ноль");
        row("division by exact zero", "C = Ae/0", 7, "деление на ноль");
        row("fractional exponent", "C = A^0,5", 6, "показатель степени должен быть целым числом");
        row("matrix exponent", "C = A^B", 6, "показатель степени должен быть числом, а не матрицей 3 × 2");
        row("power of non-square", "C = B^2", 6, "Степень вычисляется только для квадратных матриц!");
        row("exponent too large", "C = A^(2^40)", 6, "Показатель степени по модулю не может превышать 2³¹!");
        row("size zero", "C = E(0)", 5, "размер матрицы должен быть целым числом не меньше 1");
        row("fractional size", "C = O(2; 1,5)", 5, "размер матрицы должен быть целым числом не меньше 1");
        row("matrix as a size", "C = E(A)", 5, "размер матрицы должен быть числом, а не матрицей 3 × 3");
        row("complex eigenvalues", "C = eig(R)", 5, "не все собственные значения матрицы вещественные");
        row("no kernel", "C = null(A)", 5, "Ядро матрицы нулевое: базиса нет.");
        row("polynomial of non-square", "C = charpoly(B)", 5,
            "Характеристический многочлен вычисляется только для квадратных матриц!");
        row("overflow", "C = Big*10", 8, "Floating point overflow");
        row("overflow in division", "C = Big/0,1", 8, "Floating point overflow");
    }

    // Checks the message and the position, and that a refusal writes nothing into the ErrorText of
    // the fixture's matrices, so errors travel only in the result.
    void refusals()
    {
        QFETCH(QString, formula);
        QFETCH(int, position);
        QFETCH(QString, error);
        const TMatrices matrices = Fixture();
        const TFormulaResult r = Evaluate(formula, matrices);
        QVERIFY(!r.Matrix);
        QCOMPARE(Q(r.Error), error);
        QCOMPARE(r.Position, position);
        // The refusal leaves no message on the matrices lent.
        for (const char* name : {"A", "B", "S", "R"})
            QVERIFY(matrices.Get(name).ErrorText.empty());
    }

    // A 2 by 20000 zero matrix is over the size limit. The emptiness check stops the comparison
    // from passing when both messages are empty.
    void sizeLimit()
    {
        const TFormulaResult r = Evaluate("C = O(2; 20000)", Fixture());
        QVERIFY(!r.Matrix);
        QCOMPARE(Q(r.Error), Q(SizeLimitMessage(20000, 2)));
        QVERIFY(!r.Error.empty());
    }

    // Ap and Ae each appear twice and q once, yet the resolver must be asked three times, in order
    // of first appearance.
    void resolvesEachNameOnce()
    {
        const TMatrices matrices = Fixture();
        const TParsedFormula parsed = ParseFormula("C = Ap*Ae' + 2*inv(Ap) - Ae*q", ',');
        std::vector<std::string> asked;
        const TFormulaResult r = EvaluateFormula(*parsed.Formula, matrices.Resolver(&asked));
        QVERIFY2(r.Matrix, r.Error.c_str());
        QCOMPARE(asked, (std::vector<std::string>{"Ap", "Ae", "q"}));
    }

    // The result is a fresh matrix; the lent ones keep every bit.
    void operandsUntouched()
    {
        // Copied by value, so later changes to the stored Ae would show as a difference from
        // `before`.
        const TMatrices matrices = Fixture();
        const TMatrix before = matrices.Get("Ae");   // its doubles, copied
        const std::vector<std::string> fractions = before.ExactTexts();
        // A bare name yields the same bits and fractions, but none of the name, comment or
        // position that Add stamped.
        const TFormulaResult r = Evaluate("C = Ae", matrices);
        QVERIFY2(r.Matrix, r.Error.c_str());
        QVERIFY(SameBits(*r.Matrix, before));
        QCOMPARE(r.Matrix->ExactTexts(), fractions);
        QVERIFY(r.Matrix->Data.Name.empty());
        QVERIFY(r.Matrix->Data.Comment.empty());
        QCOMPARE(r.Matrix->Data.Left, 0);
        QCOMPARE(r.Matrix->Data.Top, 0);
        // Runs many operations, including rref of the plain Ap, over the same operands. Afterwards
        // Ae must keep every bit and fraction, and Ap must still be plain.
        const TFormulaResult all =
            Evaluate("C = rref(Ae) + null(S)*O(1; 3) + Ae^-1 - -Ae' + adj(Ae)/det(Ae) + rref(Ap)", matrices);
        QVERIFY2(all.Matrix, all.Error.c_str());
        QVERIFY(SameBits(matrices.Get("Ae"), before));
        QCOMPARE(matrices.Get("Ae").ExactTexts(), fractions);
        QVERIFY(!matrices.Get("Ap").IsExact());
    }

    // Division divides: each element correctly rounded, not a product with a
    // rounded reciprocal.
    void plainDivision()
    {
        // Each element must match x / 3.0 bit for bit.
        const TMatrices matrices = Fixture();
        const TFormulaResult r = Evaluate("C = F/3", matrices);
        QVERIFY2(r.Matrix, r.Error.c_str());
        const TMatrix& a = matrices.Get("F");
        bool differsFromReciprocal = false;
        for (int32_t i = 0; i < 2; ++i)
            for (int32_t j = 0; j < 2; ++j) {
                const double x = a.Data.Items[size_t(i)][size_t(j)];
                QCOMPARE(std::bit_cast<uint64_t>(r.Matrix->Data.Items[size_t(i)][size_t(j)]),
                         std::bit_cast<uint64_t>(x / 3.0));
                differsFromReciprocal = differsFromReciprocal || x / 3.0 != x * (1.0 / 3.0);
            }
        // The check is only meaningful if F holds a value where x / 3 and x * (1/3) round
        // differently, and this asserts it does.
        QVERIFY(differsFromReciprocal);
    }

    // Inside the scope the flag is read: the first evaluation succeeds while it is false, and
    // after it is set the same formula throws ECancelled. Once the scope ends, evaluation succeeds
    // again although the flag is still true, so the flag only counts while a TCancelScope holds
    // it.
    void cancelled()
    {
        const TMatrices matrices = Fixture();
        const TParsedFormula parsed = ParseFormula("C = Ap*Ap + inv(Ap)", ',');
        std::atomic<bool> flag = false;
        {
            TCancelScope scope(&flag);
            QVERIFY(EvaluateFormula(*parsed.Formula, matrices.Resolver()).Matrix);
            flag = true;
            QVERIFY_THROWS_EXCEPTION(ECancelled, EvaluateFormula(*parsed.Formula, matrices.Resolver()));
        }
        QVERIFY(EvaluateFormula(*parsed.Formula, matrices.Resolver()).Matrix);
    }
};

QTEST_GUILESS_MAIN(TstFormulaEvaluation)
#include "tst_formula_evaluation.moc"
