// Formulas against the tile menu's own rows (ComputeTable.h): each operation
// of a formula gives the bits, the exactness and the fractions of the
// commands a user would run by hand, on plain tiles and on exact ones. The
// menu's rows are the reference, so a change to either side shows here.
#include <QLocale>
#include <QTest>

#include <bit>
#include <functional>

#include "ComputeTable.h"
#include "EngineTestSupport.h"
#include "FormulaEvaluation.h"
#include "NumberFormat.h"

namespace {

// Values such as 1/3, 2/7 and 0.1 have no exact binary form, so plain and exact tiles diverge. S's
// second row is twice its first, which gives rank 2. Sym is symmetric, so eig has real values to
// return.
struct TTiles {
    TMatrix A = ByRows({{0.1, 1.0 / 3.0, -0.7}, {2.0 / 7.0, 0.9, 0.3}, {-1.1, 0.2, 1.0 / 9.0}});
    TMatrix B = ByRows({{1.5, -0.25, 3.3}, {0.7, 2.0 / 3.0, -1.9}, {4.1, 0.01, 0.6}});
    TMatrix b = ByRows({{0.3}, {-1.7}, {2.2}});
    TMatrix S = ByRows({{0.1, 0.2, 0.3}, {0.2, 0.4, 0.6}, {1, 0, 1}});   // rank 2
    TMatrix Sym = ByRows({{2, 1, 0.5}, {1, 3, 0.25}, {0.5, 0.25, 1}});

    // With exact set, all five tiles are made exact before any case uses them.
    explicit TTiles(bool exact)
    {
        if (exact)
            for (TMatrix* m : {&A, &B, &b, &S, &Sym})
                m->MakeExact();
    }

    // Each known name maps to exactly one tile, and any other name to an empty TResolved, so
    // namesakes never arise here. The lambda captures this, so the TTiles must outlive it.
    TResolver Resolver() const
    {
        return [this](const std::string& name) {
            const std::pair<const char*, const TMatrix*> tiles[] = {{"A", &A}, {"B", &B}, {"b", &b}, {"S", &S},
                                                                   {"Sym", &Sym}};
            for (const auto& [tileName, matrix] : tiles)
                if (name == tileName)
                    return TResolved{matrix, {}};
            return TResolved{};
        };
    }
};

// What a menu command leaves: its new tile, or its value as a 1 x 1 (exact
// when the message shows a fraction).
TMatrix Checked(TMatrix& operand, std::unique_ptr<TMatrix> result)
{
    if (operand.HasError(false) || !result)
        qFatal("the menu refused: %s", operand.ErrorText.c_str());
    return std::move(*result);
}

// Make takes the operand by non-const reference and may write into it, so it gets a copy and the
// shared tile stays as it was for later cases.
TMatrix NewTile(const TNewTileCommand& row, const TMatrix& tile, const TAnswers& answers = {})
{
    TMatrix copy = tile;   // the menu computes on a copy of the tile
    return Checked(copy, row.Make(copy, answers));
}

TMatrix WithSecond(const TTwoMatrixCommand& row, const TMatrix& tile, const TMatrix& second)
{
    TMatrix copy = tile;
    return Checked(copy, row.Make(copy, second));
}

// A message command returns a value rather than a tile. It is computed with no answers, and a
// refusal shows up as an error on the copy.
TMessageValue MessageValue(const TMessageCommand& row, const TMatrix& tile)
{
    TMatrix copy = tile;
    TMessageValue value = row.Compute(copy, {});
    if (copy.HasError(false))
        qFatal("the menu refused: %s", copy.ErrorText.c_str());
    return value;
}

// Wraps the value as a 1 × 1 matrix so it can be compared with the formula's 1 × 1 result. The
// matrix holds the fraction when one was given, otherwise the double.
TMatrix Message(const TMessageCommand& row, const TMatrix& tile)
{
    const TMessageValue value = MessageValue(row, tile);
    TMatrix m;
    m.SetSize(1, 1);
    if (value.Exact)
        m.SetExactElement(0, 0, *value.Exact);
    else
        m.Data.Items[0][0] = value.Number;
    return m;
}

// «Умножить на число» with the factor typed as `text`, read as the prompt
// reads it for this tile.
TMatrix Scaled(const TMatrix& tile, const QString& text)
{
    TAnswers answers;
    if (tile.IsExact()) {
        answers.ExactFactor = ReadFraction(text);
        answers.Factor = FractionToDouble(*answers.ExactFactor);
    } else {
        answers.Factor = ReadNumber(text);
    }
    return NewTile(Compute::Scaled, tile, answers);
}

// Scaled by a value a message showed, typed in full.
TMatrix ScaledBy(const TMatrix& tile, const TMessageValue& value)
{
    TAnswers answers;
    answers.Factor = value.Number;
    if (tile.IsExact() && value.Exact)
        answers.ExactFactor = value.Exact;
    return NewTile(Compute::Scaled, tile, answers);
}

// The exponent goes through answers.A, as the power prompt's answer.
TMatrix Power(const TMatrix& tile, int32_t k)
{
    TAnswers answers;
    answers.A = k;
    return NewTile(Compute::Power, tile, answers);
}

// With CompareExactness false, only the bits are compared; the exactness flag and the fractions
// are not.
struct TCase {
    const char* Name;
    const char* Formula;
    std::function<TMatrix(const TTiles&)> Menu;
    bool CompareExactness = true;
};

// Each Menu lambda replays its formula as menu commands on the same tiles. For example, "A*B' +
// 2*inv(A)" becomes: transpose B, multiply A by it, invert A, scale that by "2", then add the two.
const TCase kCases[] = {
    {"inverse", "C = inv(A)", [](const TTiles& t) { return NewTile(Compute::Inverse, t.A); }},
    {"transpose", "C = A'", [](const TTiles& t) { return NewTile(Compute::Transpose, t.A); }},
    {"cofactors", "C = adj(A)", [](const TTiles& t) { return NewTile(Compute::Cofactors, t.A); }},
    {"product", "C = A*B", [](const TTiles& t) { return WithSecond(Compute::Product, t.A, t.B); }},
    {"sum", "C = A + B", [](const TTiles& t) { return WithSecond(Compute::Sum, t.A, t.B); }},
    {"difference", "C = A - B", [](const TTiles& t) { return WithSecond(Compute::Difference, t.A, t.B); }},
    {"number times", "C = 2,5*A", [](const TTiles& t) { return Scaled(t.A, "2,5"); }},
    {"times a decimal", "C = A*0.1", [](const TTiles& t) { return Scaled(t.A, "0,1"); }},
    {"unary minus", "C = -A", [](const TTiles& t) { return Scaled(t.A, "-1"); }},
    {"determinant", "C = det(A)", [](const TTiles& t) { return Message(Compute::Determinant, t.A); }},
    {"scaled by a 1x1", "C = det(A)*B",
     [](const TTiles& t) { return ScaledBy(t.B, MessageValue(Compute::Determinant, t.A)); }},
    {"trace", "C = tr(A)", [](const TTiles& t) { return Message(Compute::Trace, t.A); }},
    // A formula's rank is exact by nature; the message shows its number.
    {"rank", "C = rank(S)", [](const TTiles& t) { return Message(Compute::Rank, t.S); }, false},
    {"power", "C = A^3", [](const TTiles& t) { return Power(t.A, 3); }},
    {"negative power", "C = A^-2", [](const TTiles& t) { return Power(t.A, -2); }},
    {"solve", "x = solve(A; b)", [](const TTiles& t) { return WithSecond(Compute::Solve, t.A, t.b); }},
    {"echelon form", "C = rref(S)", [](const TTiles& t) { return NewTile(Compute::Echelon, t.S); }},
    {"kernel", "C = null(S)", [](const TTiles& t) { return NewTile(Compute::NullSpace, t.S); }},
    {"pseudo-inverse", "C = pinv(B)", [](const TTiles& t) { return NewTile(Compute::PseudoInverse, t.B); }},
    {"eigenvalues", "C = eig(Sym)", [](const TTiles& t) { return NewTile(Compute::Eigenvalues, t.Sym); }},
    {"characteristic polynomial", "p = charpoly(A)",
     [](const TTiles& t) { return *MessageValue(Compute::CharacteristicPolynomial, t.A).Offered; }},
    {"product, transpose and inverse", "C = A*B' + 2*inv(A)",
     [](const TTiles& t) {
         // Inner results are passed as temporaries, and WithSecond and NewTile copy them before
         // computing.
         const TMatrix product = WithSecond(Compute::Product, t.A, NewTile(Compute::Transpose, t.B));
         return WithSecond(Compute::Sum, product, Scaled(NewTile(Compute::Inverse, t.A), "2"));
     }},
    {"difference times a column", "y = (A - B)*b",
     [](const TTiles& t) { return WithSecond(Compute::Product, WithSecond(Compute::Difference, t.A, t.B), t.b); }},
    {"transposed cofactors times", "C = adj(A)'*A",
     [](const TTiles& t) { return WithSecond(Compute::Product, NewTile(Compute::Transpose, NewTile(Compute::Cofactors, t.A)), t.A); }},
};

// Element-by-element bit comparison, the same as in the evaluation tests.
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

} // namespace

class TstFormulaMenu : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default QLocale once, before any row, so every row reads numbers such as "2,5"
    // under the same locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Every case runs twice, on plain and on exact tiles, in rows named like "inverse, exact".
    void sameAsMenu_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("exact");
        for (int k = 0; k < int(std::size(kCases)); ++k)
            for (const bool exact : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kCases[k].Name, exact ? "exact" : "plain")))
                    << k << exact;
    }

    // The formula is parsed with DecimalSeparator(), unlike the fixed ',' used elsewhere. The bits
    // are always compared; exactness and fractions are compared unless the case turns that off.
    void sameAsMenu()
    {
        QFETCH(int, index);
        QFETCH(bool, exact);
        const TCase& c = kCases[index];
        const TTiles tiles(exact);
        const TMatrix menu = c.Menu(tiles);
        const TParsedFormula parsed = ParseFormula(c.Formula, DecimalSeparator());
        QVERIFY2(parsed.Formula, parsed.Error.Text().c_str());
        const TFormulaResult formula = EvaluateFormula(*parsed.Formula, tiles.Resolver());
        QVERIFY2(formula.Matrix, formula.Error.c_str());
        QVERIFY(SameBits(*formula.Matrix, menu));
        if (c.CompareExactness) {
            QCOMPARE(formula.Matrix->IsExact(), menu.IsExact());
            QCOMPARE(formula.Matrix->ExactTexts(), menu.ExactTexts());
        }
    }

    // The exact tiles make exact results where the menu does.
    void exactWhereTheMenuIs()
    {
        // Guards against sameAsMenu passing only because both sides came out plain: these four
        // formulas must give exact results on exact tiles.
        const TTiles tiles(true);
        for (const char* text : {"C = inv(A)", "C = A*B' + 2*inv(A)", "C = det(A)*B", "x = solve(A; b)"}) {
            const TFormulaResult r = EvaluateFormula(*ParseFormula(text, ',').Formula, tiles.Resolver());
            QVERIFY2(r.Matrix && r.Matrix->IsExact(), text);
        }
    }
};

QTEST_GUILESS_MAIN(TstFormulaMenu)
#include "tst_formula_menu.moc"
