// Step-by-step solutions (StepSolutions.h, StepTexts.h). The replay test
// redoes every row operation of a solution in FLINT's rationals, written here
// apart from the engine, checks each step's matrix and compares the answer
// with the engine's exact command for the same matrix.
#include <QTest>

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "ExactForms.h"
#include "StepSolutions.h"
#include "StepTexts.h"

Q_DECLARE_METATYPE(TStepMethod)
Q_DECLARE_METATYPE(TSystemOutcome)
Q_DECLARE_METATYPE(TRowOperationKind)

namespace {

// Rows x cols rationals by rows, owned.
struct TQ {
    // The FLINT matrix itself, zero-filled by fmpq_mat_init. TQ cannot be copied because the
    // destructor clears M, and a copy would clear the same storage twice. Tests that need a
    // replaceable one hold it in std::optional.
    fmpq_mat_t M;
    TQ(slong rows, slong cols) { fmpq_mat_init(M, rows, cols); }
    ~TQ() { fmpq_mat_clear(M); }
    TQ(const TQ&) = delete;
    TQ& operator=(const TQ&) = delete;
    fmpq* At(slong r, slong c) { return fmpq_mat_entry(M, r, c); }
};

// Parses a TFraction into q by joining it as "numerator/denominator" in base 10. A parse failure
// or a zero denominator calls qFatal, which stops the whole run instead of failing one row.
void SetFraction(fmpq_t q, const TFraction& f)
{
    const std::string text = f.Numerator + "/" + f.Denominator;
    if (fmpq_set_str(q, text.c_str(), 10) != 0 || fmpz_is_zero(fmpq_denref(q)))
        qFatal("bad fraction %s", text.c_str());
    // Lowest terms with a positive denominator, so fmpq_equal and the text comparisons see one
    // form per value. For example, 4/-6 becomes -2/3.
    fmpq_canonicalise(q);
}

// Turns q back into decimal numerator and denominator strings. Text(TQ&) uses it, so FLINT results
// can go through the same FractionText as the engine's cells.
TFraction FractionOf(const fmpq_t q)
{
    char* num = fmpz_get_str(nullptr, 10, fmpq_numref(q));
    char* den = fmpz_get_str(nullptr, 10, fmpq_denref(q));
    // f's members take copies of the two FLINT-allocated buffers, so both buffers are freed below
    // with flint_free and only f is returned.
    TFraction f{num, den};
    flint_free(num);
    flint_free(den);
    return f;
}

// Copies every cell of a step matrix into q. q must have at least m.Rows x m.Cols entries, since
// At is not range-checked here.
void Load(TQ& q, const TStepMatrix& m)
{
    for (int32_t r = 0; r < m.Rows; ++r)
        for (int32_t c = 0; c < m.Cols; ++c)
            SetFraction(q.At(r, c), m.At(r, c));
}

// Renders cells with FractionText, joined by spaces within a row and "; " between rows. For
// example, [[1, -1/2], [0, 3]] gives "1 -1/2; 0 3". Comparing two such strings compares whole
// matrices and prints them readably on failure.
QString Text(const TStepMatrix& m)
{
    QStringList rows;
    for (int32_t r = 0; r < m.Rows; ++r) {
        QStringList row;
        for (int32_t c = 0; c < m.Cols; ++c)
            row << Q(FractionText(m.At(r, c)));
        rows << row.join(' ');
    }
    return rows.join("; ");
}

// The same text form built from a FLINT matrix through FractionOf. Since both sides are canonical
// fractions, equal text means equal values cell by cell.
QString Text(TQ& q)
{
    QStringList rows;
    for (slong r = 0; r < fmpq_mat_nrows(q.M); ++r) {
        QStringList row;
        for (slong c = 0; c < fmpq_mat_ncols(q.M); ++c)
            row << Q(FractionText(FractionOf(q.At(r, c))));
        rows << row.join(' ');
    }
    return rows.join("; ");
}

// An exact matrix's fractions in the same form; "plain" otherwise.
QString Text(const TMatrix& m) { return Q(ExactText(m)); }

// Exact, or plain with the doubles the fractions round to.
TMatrix Make(const QString& rowsText, bool exact)
{
    // ExactByRows reads the "a b; c d" form, fractions included. MakePlain then leaves only the
    // doubles for rows flagged as not exact.
    TMatrix m = ExactByRows(rowsText.toStdString());
    if (!exact)
        m.MakePlain();
    return m;
}

// The matrix as the solutions read it: its fractions, a plain matrix's doubles
// as their simplest fractions.
TMatrix ExactCopy(const TMatrix& m)
{
    TMatrix copy;
    // copy starts as a copy of m's contents. Only a plain copy needs MakeExact, which reads its
    // doubles back as fractions.
    copy.Assign(m, true, true);
    if (!copy.IsExact())
        copy.MakeExact();
    return copy;
}

// Builds the n x n Hilbert matrix text, with entry 1/(i+j-1) for 1-based i and j. For example, n =
// 2 gives "1/1 1/2; 1/2 1/3". At n = 10 it stresses exact arithmetic with large numerators and
// denominators.
QString Hilbert(int n)
{
    QStringList rows;
    for (int i = 1; i <= n; ++i) {
        QStringList row;
        for (int j = 1; j <= n; ++j)
            row << QString("1/%1").arg(i + j - 1);
        rows << row.join(' ');
    }
    return rows.join("; ");
}

// True for the five methods whose steps are row operations. The replay requires any step with an
// operation to belong to one of these. For these methods, a step with no operation must carry no
// matrix.
bool RowMethod(TStepMethod method)
{
    return method == TStepMethod::DeterminantGauss || method == TStepMethod::InverseGaussJordan
        || method == TStepMethod::SystemGauss || method == TStepMethod::RankGauss
        || method == TStepMethod::ReducedEchelon;
}

// The pivot rule, worked out apart from the engine: in column `col` at or
// below row `from`, the first row holding 1 or -1, else the first nonzero
// one; -1 when there is none.
slong RulePivot(TQ& w, slong col, slong from)
{
    // Index of the first nonzero entry seen, kept in case no ±1 turns up further down. For
    // example, the column [3, -1, 1] from row 0 sets first = 0 and then returns 1 at the -1.
    slong first = -1;
    for (slong r = from; r < fmpq_mat_nrows(w.M); ++r) {
        if (fmpq_is_zero(w.At(r, col)))
            continue;
        if (fmpq_equal_si(w.At(r, col), 1) || fmpq_equal_si(w.At(r, col), -1))
            return r;
        if (first < 0)
            first = r;
    }
    return first;
}

// The LaTeX matrices that would not compile with amsmath alone: a pmatrix or
// vmatrix of more than its 10 columns, an array with a row of other than its
// declared columns.
QStringList LatexMatrixFaults(const QString& latex)
{
    // Groups are the environment name, the optional array column spec, and the body. The \1
    // backreference ties \end to the same name as \begin. The lazy body, with
    // DotMatchesEverythingOption, stops at the first such \end even across lines.
    static const QRegularExpression environment(R"(\\begin\{(pmatrix|vmatrix|array)\}(?:\{([c|]*)\})?\n(.*?)\n\\end\{\1\})",
                                                QRegularExpression::DotMatchesEverythingOption);
    QStringList faults;
    for (auto it = environment.globalMatch(latex); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool array = match.captured(1) == "array";
        // An array allows exactly as many cells as its spec has 'c' letters, so "{cc|cc}" gives 4.
        // pmatrix and vmatrix allow up to 10.
        const qsizetype columns = array ? match.captured(2).count('c') : 10;
        // Rows are separated by " \\" and a newline, and cells by " & ". For example, a row "1 &
        // 2" in an array{ccc} counts 2 cells, not 3, and is a fault. Each bad row adds the whole
        // environment again.
        for (const QString& row : match.captured(3).split(" \\\\\n")) {
            const qsizetype cells = row.count(" & ") + 1;
            if (array ? cells != columns : cells > columns)
                faults << match.captured(0);
        }
    }
    return faults;
}

// A * x for the columns of x, compared with b column by column.
bool Solves(TQ& a, TQ& x, slong xColumn, TQ* b)
{
    // a is m x n, and x must have n rows. Row r of a times column xColumn of x is compared with
    // b's single column, or with zero when b is null.
    const slong m = fmpq_mat_nrows(a.M);
    const slong n = fmpq_mat_ncols(a.M);
    bool ok = true;
    for (slong r = 0; r < m; ++r) {
        fmpq_t sum;
        fmpq_init(sum);
        for (slong c = 0; c < n; ++c)
            fmpq_addmul(sum, a.At(r, c), x.At(c, xColumn));
        // Once ok is false, later rows skip the comparison but the loop still runs, so every sum
        // is cleared.
        ok = ok && (b ? fmpq_equal(sum, b->At(r, 0)) : fmpq_is_zero(sum));
        fmpq_clear(sum);
    }
    return ok;
}


// The rational roots of the characteristic polynomial of `a` (exact, by
// rows) with their multiplicities, ascending, found here by FLINT's factoring.
std::vector<std::pair<TFraction, int>> RationalRoots(TQ& a)
{
    std::vector<std::pair<TFraction, int>> roots;
    fmpq_poly_t p;
    fmpq_poly_init(p);
    // fmpq_mat_charpoly gives det(λE − A). Its integer numerator has the same roots and can be
    // factored over the integers.
    fmpq_mat_charpoly(p, a.M);
    fmpz_poly_t z;
    fmpz_poly_init(z);
    fmpq_poly_get_numerator(z, p);
    fmpz_poly_factor_t f;
    fmpz_poly_factor_init(f);
    fmpz_poly_factor(f, z);
    std::vector<std::pair<fmpq*, int>> found;
    for (slong k = 0; k < f->num; ++k) {
        // Only linear factors a1·λ + a0 carry rational roots, namely −a0/a1. Irreducible higher
        // factors are skipped, like λ² − 5λ − 2 for "1 2; 3 4", so such roots never reach the
        // list. For example, "4 1; 2 3" factors as (λ − 2)(λ − 5) and yields 2 and 5, each with
        // multiplicity 1.
        if (fmpz_poly_degree(f->p + k) != 1)
            continue;
        // Heap-allocated so that found can hold plain pointers for sorting. Each one is cleared
        // and deleted in the loop below after it is converted.
        fmpq* root = new fmpq;
        fmpq_init(root);
        fmpq_set_fmpz_frac(root, fmpz_poly_get_coeff_ptr(f->p + k, 0), fmpz_poly_get_coeff_ptr(f->p + k, 1));
        fmpq_neg(root, root);
        found.push_back({root, int(f->exp[k])});
    }
    // Ascending by value. eigenReplay compares the engine's Eigenspaces with this list index by
    // index.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return fmpq_cmp(x.first, y.first) < 0; });
    for (auto& [root, m] : found) {
        roots.push_back({FractionOf(root), m});
        fmpq_clear(root);
        delete root;
    }
    fmpz_poly_factor_clear(f);
    fmpz_poly_clear(z);
    fmpq_poly_clear(p);
    return roots;
}

// det(A − λE) = (−1)^n det(λE − A), as PolynomialText writes it.
std::string LambdaDeterminantText(TQ& a)
{
    fmpq_poly_t p;
    fmpq_poly_init(p);
    fmpq_mat_charpoly(p, a.M);
    // charpoly is det(λE − A). For odd n its sign is flipped to get det(A − λE). For example, A =
    // [−7/3] gives λ + 7/3, which becomes −λ − 7/3.
    if (fmpq_mat_nrows(a.M) % 2)
        fmpq_poly_neg(p, p);
    std::vector<TFraction> c;
    fmpq_t q;
    fmpq_init(q);
    // n + 1 coefficients, constant term first, in the order PolynomialText takes them.
    for (slong k = 0; k <= fmpq_mat_nrows(a.M); ++k) {
        fmpq_poly_get_coeff_fmpq(q, p, k);
        c.push_back(FractionOf(q));
    }
    fmpq_clear(q);
    fmpq_poly_clear(p);
    return PolynomialText(c);
}

// Applies one row operation to w, as the replay does.
void Apply(TQ& w, const TRowOperation& op)
{
    const slong cols = fmpq_mat_ncols(w.M);
    // Operations number rows from 1, while FLINT indexes from 0.
    const slong t = op.Target - 1;
    const slong s = op.Source - 1;
    fmpq_t k;
    fmpq_init(k);
    // Swap exchanges rows t and s. Scale multiplies row t by the factor and ignores Source.
    // AddMultiple adds factor times row s to row t. A None operation leaves w as it was.
    if (op.Kind == TRowOperationKind::Swap) {
        for (slong c = 0; c < cols; ++c)
            fmpq_swap(w.At(t, c), w.At(s, c));
    } else if (op.Kind == TRowOperationKind::Scale) {
        SetFraction(k, op.Factor);
        for (slong c = 0; c < cols; ++c)
            fmpq_mul(w.At(t, c), w.At(t, c), k);
    } else if (op.Kind == TRowOperationKind::AddMultiple) {
        SetFraction(k, op.Factor);
        for (slong c = 0; c < cols; ++c)
            fmpq_addmul(w.At(t, c), w.At(s, c), k);
    }
    fmpq_clear(k);
}

} // namespace

// QTest runs each slot, and runs each slot with a matching _data slot once per row that the _data
// slot adds.
class TstStepSolutions : public QObject {
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
    void bars_data();
    void bars();
    void phrases_data();
    void phrases();
    void conversionLine_data();
    void conversionLine();
    void textbookSystem();
    void headings_data();
    void headings();
    void latexMatrix_data();
    void latexMatrix();
    void latex();
    void namesEscaped();
    void refusals_data();
    void refusals();
    void eigenReplay_data();
    void eigenReplay();
    void lambdaCells();
    void sylvesterReplay_data();
    void sylvesterReplay();
    void spectraRefusals_data();
    void spectraRefusals();
};

void TstStepSolutions::replay_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("rightSide");
    QTest::addColumn<TSystemOutcome>("outcome");
    using M = TStepMethod;
    using O = TSystemOutcome;
    // Shared inputs. swapNeeded has a zero first entry, singular has rank 2, and zeroColumn has no
    // pivot in column one. "plain decimals" rows pass exact = false, so the engine gets doubles
    // and must read them as fractions.
    const QString regular = "2 -1 0; 1 3 1; 0 1 4";
    const QString swapNeeded = "0 2 1; 3 1 0; 5 1 2";
    const QString singular = "1 2 3; 4 5 6; 7 8 9";
    const QString zeroColumn = "0 1 2; 0 3 4; 0 5 6";
    const QString fractions4 = "1 2 0 -1; 3 0 1 2; -2 1 4 0; 0 1/2 1 3";
    const QString hilbert = Hilbert(10);
    for (M method : {M::DeterminantGauss, M::DeterminantExpansion, M::InverseGaussJordan, M::InverseAdjugate}) {
        // The method's integer value prefixes each row name, so the same case name stays unique
        // across the loop.
        const QByteArray prefix = QByteArray::number(int(method)) + " ";
        QTest::newRow(prefix + "regular") << method << regular << true << "" << O::None;
        QTest::newRow(prefix + "swap needed") << method << swapNeeded << true << "" << O::None;
        QTest::newRow(prefix + "singular") << method << singular << true << "" << O::None;
        QTest::newRow(prefix + "zero column") << method << zeroColumn << true << "" << O::None;
        QTest::newRow(prefix + "1x1") << method << "-7/3" << true << "" << O::None;
        QTest::newRow(prefix + "1x1 zero") << method << "0" << true << "" << O::None;
        QTest::newRow(prefix + "2x2 fractions") << method << "1/2 -2/3; 3/4 5/6" << true << "" << O::None;
        QTest::newRow(prefix + "4x4 fractions") << method << fractions4 << true << "" << O::None;
        QTest::newRow(prefix + "plain decimals") << method << "0.1 0.2; 0.3 0.4" << false << "" << O::None;
    }
    QTest::newRow("det Gauss hilbert 10") << M::DeterminantGauss << hilbert << true << "" << O::None;
    QTest::newRow("inverse Gauss-Jordan hilbert 10") << M::InverseGaussJordan << hilbert << true << "" << O::None;
    QTest::newRow("det Gauss pivot -1 below") << M::DeterminantGauss << "3 1 2; 5 -1 0; 2 4 1" << true << ""
                                              << O::None;
    // Where the pivot rule decides: a −1 below a nonzero first entry (taken
    // before the 1 under it), and no ±1 at all (the first nonzero, below a 0).
    for (M method : {M::DeterminantGauss, M::InverseGaussJordan, M::SystemGauss, M::RankGauss, M::ReducedEchelon}) {
        const QByteArray prefix = QByteArray::number(int(method)) + " ";
        // Both pivot-rule matrices are nonsingular, with determinants −5 and 42, so SystemGauss
        // with right side 1, 2, 3 must give a unique solution.
        const QString b = method == M::SystemGauss ? "1; 2; 3" : "";
        const O outcome = method == M::SystemGauss ? O::Unique : O::None;
        QTest::newRow(prefix + "pivot rule: -1 below") << method << "3 1 2; -1 2 0; 1 4 1" << true << b << outcome;
        QTest::newRow(prefix + "pivot rule: no 1") << method << "0 2 3; 4 1 5; 2 3 1" << true << b << outcome;
    }

    QTest::newRow("Gauss textbook 3x3") << M::SystemGauss << "2 1 -1; -3 -1 2; -2 1 2" << true << "8; -11; -3"
                                        << O::Unique;
    QTest::newRow("Gauss swap needed") << M::SystemGauss << swapNeeded << true << "1; 2; 3" << O::Unique;
    // The second equation is twice the first and the third is independent, so the rank is 2 with
    // one free variable.
    QTest::newRow("Gauss infinite") << M::SystemGauss << "1 2 -1; 2 4 -2; 1 0 1" << true << "3; 6; 2"
                                    << O::Infinite;
    QTest::newRow("Gauss no solution") << M::SystemGauss << "1 1; 2 2" << true << "1; 3" << O::Inconsistent;
    QTest::newRow("Gauss wide, two free") << M::SystemGauss << "1 2 0 3; 2 4 1 1" << true << "1; 5" << O::Infinite;
    QTest::newRow("Gauss tall, unique") << M::SystemGauss << "1 1; 1 -1; 2 1; 3 0" << true << "3; 1; 5; 6"
                                        << O::Unique;
    QTest::newRow("Gauss tall, no solution") << M::SystemGauss << "1 1; 1 -1; 2 1" << true << "3; 1; 4"
                                             << O::Inconsistent;
    // x₁ appears in no equation, so it stays free even though the second equation is twice the
    // first.
    QTest::newRow("Gauss zero column") << M::SystemGauss << "0 1; 0 2" << true << "1; 2" << O::Infinite;
    QTest::newRow("Gauss 1x1") << M::SystemGauss << "3" << true << "-6/7" << O::Unique;
    QTest::newRow("Gauss plain decimals") << M::SystemGauss << "0.5 0.25; 1 -0.1" << false << "1; 0.2"
                                          << O::Unique;
    QTest::newRow("Gauss hilbert 10") << M::SystemGauss << hilbert << true << "1; 1; 1; 1; 1; 1; 1; 1; 1; 1"
                                      << O::Unique;
    // The same system as "Gauss textbook 3x3", so Cramer and Gauss answers can be read side by
    // side.
    QTest::newRow("Cramer textbook 3x3") << M::SystemCramer << "2 1 -1; -3 -1 2; -2 1 2" << true << "8; -11; -3"
                                         << O::Unique;
    QTest::newRow("Cramer 2x2 fractions") << M::SystemCramer << "1/2 -2/3; 3/4 5/6" << true << "1; -1/2"
                                          << O::Unique;
    QTest::newRow("Cramer 4x4") << M::SystemCramer << fractions4 << true << "1; 0; -1; 2" << O::Unique;
    // A singular coefficient matrix gives Cramer's outcome CramerFails rather than Infinite or
    // Inconsistent.
    QTest::newRow("Cramer singular") << M::SystemCramer << singular << true << "1; 2; 3" << O::CramerFails;
    QTest::newRow("Cramer 1x1") << M::SystemCramer << "-7/3" << true << "2" << O::Unique;

    for (M method : {M::RankGauss, M::ReducedEchelon}) {
        const QByteArray prefix = QByteArray::number(int(method)) + " ";
        QTest::newRow(prefix + "regular") << method << regular << true << "" << O::None;
        QTest::newRow(prefix + "singular") << method << singular << true << "" << O::None;
        QTest::newRow(prefix + "zero column") << method << zeroColumn << true << "" << O::None;
        QTest::newRow(prefix + "wide") << method << "1 2 0 3 1; 2 4 1 1 0; 3 6 1 4 1" << true << "" << O::None;
        QTest::newRow(prefix + "tall") << method << "0 1; 2 -1/2; 4 0; 1 1" << true << "" << O::None;
        QTest::newRow(prefix + "1x1") << method << "5/2" << true << "" << O::None;
        QTest::newRow(prefix + "1x1 zero") << method << "0" << true << "" << O::None;
        QTest::newRow(prefix + "zero 2x3") << method << "0 0 0; 0 0 0" << true << "" << O::None;
        QTest::newRow(prefix + "hilbert 10") << method << hilbert << true << "" << O::None;
        // The second row is twice the first, so the replay has to reach rank 1 from doubles read
        // as fractions.
        QTest::newRow(prefix + "plain decimals") << method << "0.1 0.2 0.3; 0.2 0.4 0.6" << false << "" << O::None;
    }
}

void TstStepSolutions::replay()
{
    QFETCH(TStepMethod, method);
    QFETCH(QString, matrix);
    QFETCH(bool, exact);
    QFETCH(QString, rightSide);
    QFETCH(TSystemOutcome, outcome);
    // On refusal SolveBySteps writes its reason into a.ErrorText, which the QVERIFY2 below prints.
    TMatrix a = Make(matrix, exact);
    TMatrix b = rightSide.isEmpty() ? TMatrix() : Make(rightSide, exact);
    const auto solution = SolveBySteps(method, a, rightSide.isEmpty() ? nullptr : &b);
    QVERIFY2(solution, a.ErrorText.c_str());
    QCOMPARE(solution->Method, method);
    QCOMPARE(solution->System, outcome);

    // The replay: each row operation redone on the matrix before it.
    const bool determinant = method == TStepMethod::DeterminantGauss;
    // The starting matrix is never drawn as a determinant, not even for the determinant method.
    QVERIFY(!solution->Start.Determinant);
    const int32_t rows = solution->Start.Rows;
    const int32_t cols = solution->Start.Cols;
    TQ w(rows, cols);
    Load(w, solution->Start);
    fmpq_t factor, k;
    fmpq_init(factor);
    fmpq_init(k);
    // factor tracks det(A) = factor · det(current matrix). A swap negates it, and scaling by k
    // divides it by k, so dividing a row by 5 multiplies factor by 5. Adding a multiple of another
    // row leaves it unchanged. Each step's printed Factor must equal this value.
    fmpq_one(factor);
    int32_t markedRow = 0;
    int32_t markedCol = 0;
    for (const TStep& step : solution->Steps) {
        const TRowOperation& op = step.Operation;
        // Steps without an operation are headings or commentary. In row methods they must not
        // carry a matrix, and the replay matrix w stays as it was.
        if (op.Kind == TRowOperationKind::None) {
            if (RowMethod(method))
                QVERIFY2(!step.Matrix, step.Phrase.c_str());
            continue;
        }
        QVERIFY(RowMethod(method));
        QVERIFY(op.Target >= 1 && op.Target <= rows);
        // The phrase must be exactly what RowOperationPhrase writes, with the swap sign remark
        // only when determinant is true.
        QCOMPARE(Q(step.Phrase), Q(RowOperationPhrase(op, determinant)));
        // A step that marks a new pivot: the row it stands in came by the
        // rule from the matrix before, brought up by the step if a swap.
        const bool newPivot = step.PivotRow > 0 && (step.PivotRow != markedRow || step.PivotCol != markedCol);
        if (op.Kind == TRowOperationKind::Swap)
            QVERIFY2(newPivot && (op.Target == step.PivotRow || op.Source == step.PivotRow), step.Phrase.c_str());
        if (newPivot) {
            // For a swap, the pivot entry comes from the row before the exchange. If the target is
            // the pivot row, that is the source, and otherwise the target. RulePivot runs on w
            // before the step is applied and starts its search at the pivot row.
            const int32_t taken = op.Kind != TRowOperationKind::Swap ? step.PivotRow
                : op.Target == step.PivotRow                         ? op.Source
                                                                     : op.Target;
            QCOMPARE(taken - 1, int32_t(RulePivot(w, step.PivotCol - 1, step.PivotRow - 1)));
        }
        markedRow = step.PivotRow;
        markedCol = step.PivotCol;
        // Target and Source, converted to 0-based row indices.
        const slong t = op.Target - 1;
        const slong s = op.Source - 1;
        if (op.Kind == TRowOperationKind::Swap) {
            QVERIFY(op.Source >= 1 && op.Source <= rows && op.Source != op.Target);
            for (slong c = 0; c < cols; ++c)
                fmpq_swap(w.At(t, c), w.At(s, c));
            fmpq_neg(factor, factor);
        } else if (op.Kind == TRowOperationKind::Scale) {
            SetFraction(k, op.Factor);
            // A zero scale factor would change the solution set and leave factor undefined after
            // the division below, so the replay refuses it.
            QVERIFY(!fmpq_is_zero(k));
            for (slong c = 0; c < cols; ++c)
                fmpq_mul(w.At(t, c), w.At(t, c), k);
            fmpq_div(factor, factor, k);
        } else {
            QVERIFY(op.Source >= 1 && op.Source <= rows && op.Source != op.Target);
            SetFraction(k, op.Factor);
            for (slong c = 0; c < cols; ++c)
                fmpq_addmul(w.At(t, c), w.At(s, c), k);
        }
        QVERIFY2(step.Matrix, step.Phrase.c_str());
        // After each operation, the engine's matrix must equal the independent replay cell for
        // cell.
        QCOMPARE(Text(*step.Matrix), Text(w));
        // The position of the augmentation bar never changes during the steps.
        QCOMPARE(step.Matrix->AugmentedFrom, solution->Start.AugmentedFrom);
        QCOMPARE(step.Matrix->Determinant, determinant);
        if (determinant) {
            QVERIFY(step.Factor);
            QCOMPARE(Q(FractionText(*step.Factor)), Q(FractionText(FractionOf(factor))));
        }
    }
    fmpq_clear(k);
    fmpq_clear(factor);

    // The answer against the engine's exact command on the same fractions.
    TMatrix exactA = ExactCopy(a);
    switch (method) {
    case TStepMethod::DeterminantGauss:
    case TStepMethod::DeterminantExpansion: {
        // The engine's exact determinant command, which is independent of the step-by-step code,
        // must give the same fraction as the solution's answer.
        const auto det = exactA.DeterminantFraction();
        QVERIFY(det && solution->AnswerNumber);
        QCOMPARE(Q(FractionText(*solution->AnswerNumber)), Q(FractionText(*det)));
        break;
    }
    case TStepMethod::InverseGaussJordan:
    case TStepMethod::InverseAdjugate: {
        const auto inverse = exactA.Inverse(false);
        // The solution is marked singular exactly when the engine finds no inverse. An answer
        // matrix is present exactly when there is an inverse.
        QCOMPARE(solution->Singular, inverse == nullptr);
        QCOMPARE(bool(solution->AnswerMatrix), inverse != nullptr);
        if (inverse) {
            QCOMPARE(Text(*solution->AnswerMatrix), Text(*inverse));
            if (method == TStepMethod::InverseGaussJordan) {
                // [E | A^-1] at the end.
                const TStepMatrix& last = solution->Steps.empty() ? solution->Start : *solution->Steps.back().Matrix;
                for (int32_t r = 0; r < rows; ++r)
                    for (int32_t c = 0; c < rows; ++c) {
                        // The left rows x rows block must be the identity, and the right block
                        // must equal the answer. For example, in a 2 x 2 case column rows + c is
                        // column 2 + c.
                        QCOMPARE(Q(FractionText(last.At(r, c))), QString(r == c ? "1" : "0"));
                        QCOMPARE(last.At(r, rows + c), solution->AnswerMatrix->At(r, c));
                    }
            }
        }
        break;
    }
    case TStepMethod::RankGauss:
        QVERIFY(solution->AnswerNumber);
        // The rank is shown as a fraction text with denominator 1, so it matches the plain integer
        // text.
        QCOMPARE(Q(FractionText(*solution->AnswerNumber)), QString::number(exactA.Rank()));
        break;
    case TStepMethod::ReducedEchelon: {
        const auto rref = ReducedRowEchelon(exactA);
        QVERIFY(rref && solution->AnswerMatrix);
        QCOMPARE(Text(*solution->AnswerMatrix), Text(*rref));
        // The last replayed matrix must already be the answer, so no step needed to reach the RREF
        // is left out of the listing.
        QCOMPARE(Text(*solution->AnswerMatrix), Text(w));
        break;
    }
    case TStepMethod::EigenvaluesAndVectors:
    case TStepMethod::SylvesterCriterion:
        // replay_data adds no rows for these two methods, so reaching this case means the table
        // and the switch disagree.
        QFAIL("replayed by eigenReplay and sylvesterReplay");
        break;
    case TStepMethod::SystemGauss:
    case TStepMethod::SystemCramer: {
        TMatrix exactB = ExactCopy(b);
        // FLINT copies of the system. ExactElement takes the column first and then the row, so (c,
        // r) reads row r, column c.
        TQ qa(exactA.Data.RowCount, exactA.Data.ColCount);
        TQ qb(exactB.Data.RowCount, 1);
        for (int32_t r = 0; r < exactA.Data.RowCount; ++r) {
            for (int32_t c = 0; c < exactA.Data.ColCount; ++c)
                SetFraction(qa.At(r, c), exactA.ExactElement(c, r));
            SetFraction(qb.At(r, 0), exactB.ExactElement(0, r));
        }
        const int32_t n = exactA.Data.ColCount;
        if (outcome == TSystemOutcome::Unique) {
            QVERIFY(solution->AnswerMatrix);
            TQ x(n, 1);
            Load(x, *solution->AnswerMatrix);
            // The answer is checked by substituting it into A·x = b. For square systems it must
            // also equal the engine's own Solve. Tall systems only get the substitution check.
            QVERIFY(Solves(qa, x, 0, &qb));
            if (exactA.IsSquare()) {
                const auto solved = exactA.Solve(exactB);
                QVERIFY(solved);
                QCOMPARE(Text(*solution->AnswerMatrix), Text(*solved));
            }
        } else if (outcome == TSystemOutcome::Infinite) {
            QVERIFY(solution->GeneralSolution);
            // Column 0 is a particular solution, and columns 1 onward are the free directions.
            const TStepMatrix& general = *solution->GeneralSolution;
            TQ x(general.Rows, general.Cols);
            Load(x, general);
            QVERIFY(Solves(qa, x, 0, &qb));
            const auto kernel = NullSpaceBasis(exactA);
            QVERIFY(kernel);
            // One extra column per kernel vector, and as many free variables as kernel vectors.
            // Each direction column must equal the engine's NullSpaceBasis column t − 1 entry by
            // entry.
            QCOMPARE(general.Cols, 1 + kernel->Data.ColCount);
            QCOMPARE(int32_t(solution->FreeVariables.size()), kernel->Data.ColCount);
            for (int32_t t = 1; t < general.Cols; ++t)
                for (int32_t r = 0; r < n; ++r)
                    QCOMPARE(general.At(r, t), kernel->ExactElement(t - 1, r));
        } else if (outcome == TSystemOutcome::Inconsistent) {
            TMatrix augmented;
            // [A | b] with n + 1 columns, given as the column count first and then the row count
            // like the other size calls here.
            augmented.SetSize(n + 1, exactA.Data.RowCount);
            augmented.MakeExact();
            for (int32_t r = 0; r < exactA.Data.RowCount; ++r) {
                for (int32_t c = 0; c < n; ++c)
                    augmented.SetExactElement(c, r, exactA.ExactElement(c, r));
                augmented.SetExactElement(n, r, exactB.ExactElement(0, r));
            }
            // The system has no solution exactly when appending b raises the rank. For example, "1
            // 1; 2 2" with right side 1 and 3 has rank 1, but [A | b] has rank 2.
            QVERIFY(exactA.Rank() < augmented.Rank());
            QVERIFY(!solution->AnswerMatrix);
        } else {
            // The only other outcome in the table is CramerFails, which must mean an exactly
            // singular A.
            QVERIFY(exactA.ExactlySingular());
            QVERIFY(!solution->AnswerMatrix);
        }
        break;
    }
    }
    QVERIFY(!solution->AnswerLines.empty());
    // Every solution renders; the answer's lines stand in each text.
    const std::string html = StepSolutionHtml(*solution);
    const std::string plain = StepSolutionPlainText(*solution);
    for (const auto& line : solution->AnswerLines)
        QVERIFY2(plain.find(line) != std::string::npos, line.c_str());
    QVERIFY(html.find("</html>") != std::string::npos);
    const QString latex = Q(StepSolutionLatex(*solution));
    QVERIFY(latex.contains("\\end{"));
    const QStringList faults = LatexMatrixFaults(latex);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n\n")));
}

// Which matrices stand for determinants, drawn between bars: D for a step's
// matrix that does, M for one that does not, in the order of the steps.
void TstStepSolutions::bars_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QString>("rightSide");
    QTest::addColumn<QString>("pattern");
    using M = TStepMethod;
    // The patterns are anchored regular expressions over the letters collected in bars(), one
    // letter per step with a matrix. The "+" means one or more.
    QTest::newRow("det Gauss: every step det = f · |…|") << M::DeterminantGauss << "" << "D+";
    QTest::newRow("det expansion: the matrix and its minors") << M::DeterminantExpansion << "" << "D+";
    // det A, the nine minors, then the cofactor and adjugate matrices.
    QTest::newRow("adjugate: det and minors, then matrices") << M::InverseAdjugate << "" << "D{10}MM";
    // Δ, then Δ₁, Δ₂, Δ₃.
    QTest::newRow("Cramer: Δ and every Δᵢ") << M::SystemCramer << "1; 2; 3" << "D{4}";
    QTest::newRow("Gauss-Jordan: matrices") << M::InverseGaussJordan << "" << "M+";
    QTest::newRow("system by Gauss: matrices") << M::SystemGauss << "1; 2; 3" << "M+";
    QTest::newRow("rank: matrices") << M::RankGauss << "" << "M+";
    QTest::newRow("echelon: matrices") << M::ReducedEchelon << "" << "M+";
}

void TstStepSolutions::bars()
{
    QFETCH(TStepMethod, method);
    QFETCH(QString, rightSide);
    QFETCH(QString, pattern);
    // A 3 x 3 matrix for every row, so the adjugate count is 1 determinant plus 3 × 3 minors, and
    // Cramer's is 1 + 3.
    TMatrix a = ExactByRows("2 -1 0; 1 3 1; 0 1 4");
    TMatrix b = rightSide.isEmpty() ? TMatrix() : ExactByRows(rightSide.toStdString());
    const auto solution = SolveBySteps(method, a, rightSide.isEmpty() ? nullptr : &b);
    QVERIFY(solution);
    // The start comes first, then each step's matrix in order. Only the step matrices contribute
    // letters.
    std::vector<const TStepMatrix*> matrices = {&solution->Start};
    QString kinds;
    for (const TStep& step : solution->Steps)
        if (step.Matrix) {
            matrices.push_back(&*step.Matrix);
            kinds += QLatin1Char(step.Matrix->Determinant ? 'D' : 'M');
        }
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(kinds).hasMatch(),
             qPrintable(kinds));
    // The original matrix and the answer are matrices.
    QVERIFY(!solution->Start.Determinant);
    if (solution->AnswerMatrix) {
        QVERIFY(!solution->AnswerMatrix->Determinant);
        matrices.push_back(&*solution->AnswerMatrix);
    }
    // Each text draws what the flag says: bars in LaTeX, and on every row of
    // the plain text.
    int bars = 0;
    int barRows = 0;
    // bool counts as 0 or 1 here. barRows adds the row count of each determinant matrix, because
    // the plain text draws bars on each of those rows.
    for (const TStepMatrix* m : matrices) {
        bars += m->Determinant;
        barRows += m->Determinant ? m->Rows : 0;
    }
    const QString latex = Q(StepSolutionLatex(*solution));
    // Each determinant matrix is written once as a vmatrix or a \left| array, and each other
    // matrix as a pmatrix or a \left( array. The two sums therefore split the list exactly.
    QCOMPARE(int(latex.count("\\begin{vmatrix}") + latex.count("\\left|")), bars);
    QCOMPARE(int(latex.count("\\begin{pmatrix}") + latex.count("\\left(")), int(matrices.size()) - bars);
    const QStringList plain = Q(StepSolutionPlainText(*solution)).split('\n');
    // A line ending in two spaces and a bar counts as one determinant row, so no line of a plain
    // matrix may end that way.
    QCOMPARE(int(plain.filter(QRegularExpression("  \\|$")).size()), barRows);
}

void TstStepSolutions::phrases_data()
{
    QTest::addColumn<TRowOperationKind>("kind");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<bool>("determinant");
    QTest::addColumn<QString>("phrase");
    using K = TRowOperationKind;
    // The sign of Factor chooses between subtract and add, and the phrase shows its magnitude. A
    // magnitude of 1 drops the "multiplied by" part.
    QTest::newRow("subtract a multiple") << K::AddMultiple << 3 << 1 << "-2/3" << false
                                         << "Из строки 3 вычтем строку 1, умноженную на 2/3";
    QTest::newRow("add a multiple") << K::AddMultiple << 3 << 1 << "2/3" << false
                                    << "К строке 3 прибавим строку 1, умноженную на 2/3";
    QTest::newRow("subtract") << K::AddMultiple << 2 << 1 << "-1" << false << "Из строки 2 вычтем строку 1";
    QTest::newRow("add") << K::AddMultiple << 1 << 4 << "1" << true << "К строке 1 прибавим строку 4";
    // Rows are named in ascending order whatever Target and Source are. Only with determinant =
    // true does the swap mention the sign change.
    QTest::newRow("swap, determinant") << K::Swap << 2 << 1 << "" << true
                                       << "Поменяем местами строки 1 и 2 (определитель меняет знак)";
    QTest::newRow("swap") << K::Swap << 1 << 3 << "" << false << "Поменяем местами строки 1 и 3";
    // A Scale factor of 1/k with whole k is phrased as division by k, including a negative k.
    // Other factors, −1 among them, are phrased as multiplication. Negative numbers use the
    // Unicode minus.
    QTest::newRow("divide") << K::Scale << 2 << 0 << "1/5" << false << "Разделим строку 2 на 5";
    QTest::newRow("divide by negative") << K::Scale << 2 << 0 << "-1/5" << false << "Разделим строку 2 на −5";
    QTest::newRow("negate") << K::Scale << 2 << 0 << "-1" << false << "Умножим строку 2 на −1";
    QTest::newRow("multiply by fraction") << K::Scale << 1 << 0 << "-3/2" << false << "Умножим строку 1 на −3/2";
    QTest::newRow("multiply by whole") << K::Scale << 1 << 0 << "4" << false << "Умножим строку 1 на 4";
}

void TstStepSolutions::phrases()
{
    QFETCH(TRowOperationKind, kind);
    QFETCH(int, target);
    QFETCH(int, source);
    QFETCH(QString, factor);
    QFETCH(bool, determinant);
    QFETCH(QString, phrase);
    TRowOperation op;
    op.Kind = kind;
    op.Target = target;
    op.Source = source;
    // Swap rows leave the factor empty, so op.Factor keeps its default. The given fractions are
    // assumed to parse.
    if (!factor.isEmpty())
        op.Factor = *ParseFraction(factor.toStdString());
    QCOMPARE(Q(RowOperationPhrase(op, determinant)), phrase);
}

void TstStepSolutions::conversionLine_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("firstLine");
    // Doubles are listed with the simplest fractions they are read as. The double nearest 1/3 is
    // shown to 15 significant digits. The separator argument decides between a comma and a period
    // in the decimals.
    QTest::newRow("decimals") << "0.1 0.25; 1/3 2" << false << ','
                              << "Числа матрицы прочитаны как дроби: 0,1 → 1/10, 0,25 → 1/4, 0,333333333333333 → 1/3";
    QTest::newRow("decimals, period") << "0.1 0.25; 1/3 2" << false << '.'
                                      << "Числа матрицы прочитаны как дроби: 0.1 → 1/10, 0.25 → 1/4, 0.333333333333333 → 1/3";
    // Only three conversions are listed, and a fourth one is replaced by the ellipsis.
    QTest::newRow("more than three") << "0.1 0.2; -0.5 0.75" << false << ','
                                     << "Числа матрицы прочитаны как дроби: 0,1 → 1/10, 0,2 → 1/5, −0,5 → −1/2 …";
    // Whole numbers and exact tiles lose nothing: no such line.
    QTest::newRow("whole numbers") << "1 2; 3 4" << false << ',' << "";
    QTest::newRow("exact tile") << "1/10 1/4; 1/3 2" << true << ',' << "";
}

void TstStepSolutions::conversionLine()
{
    QFETCH(QString, matrix);
    QFETCH(bool, exact);
    QFETCH(char, separator);
    QFETCH(QString, firstLine);
    TMatrix a = Make(matrix, exact);
    // The separator passed through here is the one the conversion line uses for decimals.
    const auto solution = SolveBySteps(TStepMethod::DeterminantGauss, a, nullptr, separator);
    QVERIFY(solution && !solution->Preamble.empty());
    const QString first = Q(solution->Preamble.front());
    // With nothing converted, the first preamble line must be something other than the conversion
    // notice.
    if (firstLine.isEmpty())
        QVERIFY(!first.startsWith("Числа матрицы"));
    else
        QCOMPARE(first, firstLine);
}

void TstStepSolutions::textbookSystem()
{
    // 2x + y − z = 8, −3x − y + 2z = −11, −2x + y + 2z = −3: x = 2, y = 3, z = −1.
    TMatrix a = ByRows({{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}});
    TMatrix b = ByRows({{8}, {-11}, {-3}});
    for (TStepMethod method : {TStepMethod::SystemGauss, TStepMethod::SystemCramer}) {
        const auto solution = SolveBySteps(method, a, &b);
        QVERIFY(solution);
        QStringList lines;
        for (const auto& line : solution->AnswerLines)
            lines << Q(line);
        // "x₁ = 2" by Gauss, "x₁ = Δ₁ / Δ = −2 / (−1) = 2" by Cramer.
        const QStringList values = {"2", "3", "−1"};
        for (int k = 0; k < 3; ++k) {
            // 0x2081 is subscript one, so k = 0..2 gives x₁, x₂, x₃. The optional middle group
            // lets Cramer's chain of equalities match the same regular expression as Gauss's
            // single value.
            const QString start = QString("x%1 = ").arg(QChar(0x2081 + k));
            QCOMPARE(lines.filter(QRegularExpression("^" + start + "(.* = )?" + values[k] + "$")).size(), 1);
        }
        // The answer column in the replay's text form, where an ASCII minus is used.
        QCOMPARE(Text(*solution->AnswerMatrix), QString("2; 3; -1"));
    }
}

// A tile's shown numbers in LaTeX: a pmatrix up to amsmath's 10 columns, an
// array beyond them.
// The system's two headings stand over steps only: none over a pass that
// does nothing.
void TstStepSolutions::headings_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QStringList>("headings");
    // The right side is 3, 4 for every row. "1 2; 0 1" is already upper triangular with unit
    // pivots, so only the back substitution heading appears. The identity needs no pass at all.
    QTest::newRow("both passes") << "2 1; 1 3" << QStringList{"Прямой ход.", "Обратный ход."};
    QTest::newRow("already triangular") << "1 2; 0 1" << QStringList{"Обратный ход."};
    QTest::newRow("identity") << "1 0; 0 1" << QStringList{};
}

void TstStepSolutions::headings()
{
    QFETCH(QString, matrix);
    QFETCH(QStringList, headings);
    TMatrix a = ExactByRows(matrix.toStdString());
    TMatrix b = ExactByRows("3; 4");
    const auto solution = SolveBySteps(TStepMethod::SystemGauss, a, &b);
    QVERIFY(solution);
    QStringList found;
    // Headings are steps whose phrase ends in " ход.". Their order in found must match the
    // expected list.
    for (const TStep& step : solution->Steps)
        if (step.Phrase.ends_with(" ход."))
            found << Q(step.Phrase);
    QCOMPARE(found, headings);
}

void TstStepSolutions::latexMatrix_data()
{
    QTest::addColumn<QStringList>("rows");   // cells by " "
    QTest::addColumn<QString>("latex");
    // The Unicode minus becomes an ASCII "-" before \frac. The decimal comma is braced as {,} so
    // TeX math spacing does not treat it as punctuation.
    QTest::newRow("fractions and a decimal")
        << QStringList{"1/2 −13/9", "0 0,25"}
        << "\\begin{pmatrix}\n\\frac{1}{2} & -\\frac{13}{9} \\\\\n0 & 0{,}25\n\\end{pmatrix}";
    QStringList ten, eleven;
    // ten holds 1..10, and eleven ends up as 1..11. These are the largest pmatrix and the smallest
    // case that must switch to a parenthesised array.
    for (int k = 1; k <= 11; ++k)
        (k <= 10 ? ten : eleven) << QString::number(k);
    eleven = ten + eleven;
    QTest::newRow("10 columns") << QStringList{ten.join(' '), ten.join(' ')}
                                << "\\begin{pmatrix}\n" + ten.join(" & ") + " \\\\\n" + ten.join(" & ")
            + "\n\\end{pmatrix}";
    QTest::newRow("11 columns") << QStringList{eleven.join(' '), eleven.join(' ')}
                                << "\\left(\\begin{array}{" + QString(11, 'c') + "}\n" + eleven.join(" & ")
            + " \\\\\n" + eleven.join(" & ") + "\n\\end{array}\\right)";
}

void TstStepSolutions::latexMatrix()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, latex);
    std::vector<std::vector<std::string>> cells;
    for (const QString& row : rows) {
        cells.emplace_back();
        for (const QString& cell : row.split(' '))
            cells.back().push_back(cell.toStdString());
    }
    QCOMPARE(Q(LatexMatrix(cells)), latex);
    // LatexMatrixFaults must accept what LatexMatrix writes. This keeps the checker used in the
    // replays consistent with the writer.
    QVERIFY(LatexMatrixFaults(latex).isEmpty());
}

void TstStepSolutions::latex()
{
    QCOMPARE(Q(FractionLatex({"-13", "9"})), QString("-\\frac{13}{9}"));
    // A denominator of 1 is written as a bare integer, with no \frac.
    QCOMPARE(Q(FractionLatex({"5", "1"})), QString("5"));
    // The answer of a 2 x 2 fraction matrix's inverse, as pmatrix of \frac.
    TMatrix a = ExactByRows("1/2 -2/3; 3/4 5/6");
    const auto solution = SolveBySteps(TStepMethod::InverseGaussJordan, a);
    QVERIFY(solution && solution->AnswerMatrix);
    std::vector<std::vector<std::string>> cells(2);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 2; ++c)
            cells[size_t(r)].push_back(FractionText(solution->AnswerMatrix->At(r, c)));
    // The inverse's cells must appear as one LatexMatrix in the document. The augmented [A | E]
    // must be drawn as an array with a bar after two columns.
    const std::string latex = StepSolutionLatex(*solution);
    QVERIFY2(latex.find(LatexMatrix(cells)) != std::string::npos, latex.c_str());
    QVERIFY(latex.find("\\left(\\begin{array}{cc|cc}") != std::string::npos);
    // No phrase for row 1 may be written as a division by a LaTeX fraction.
    QVERIFY(latex.find("Разделим строку 1 на $\\frac") == std::string::npos);
}

void TstStepSolutions::namesEscaped()
{
    TMatrix a = ByRows({{1, 2}, {3, 4}});
    // The name mixes HTML markup, an ampersand, and each TeX special character: $, _, ^, {, }, %,
    // #, ~ and a backslash.
    a.Data.Name = "<b>A&B</b> $x_1^2$ {50%} #1 ~\\";
    const auto solution = SolveBySteps(TStepMethod::DeterminantGauss, a);
    QVERIFY(solution);
    const std::string html = StepSolutionHtml(*solution);
    // In HTML, the tags and the ampersand are escaped as entities, so no raw "<b>" survives.
    QVERIFY(html.find("&lt;b&gt;A&amp;B&lt;/b&gt;") != std::string::npos);
    QVERIFY(html.find("<b>A&B") == std::string::npos);
    const std::string latex = StepSolutionLatex(*solution);
    // In the LaTeX section heading, each special character gets its escaped form or a \text…
    // command, and the name follows the method title after an em dash.
    QVERIFY2(latex.find("\\section*{Определитель (метод Гаусса) --- \\textless{}b\\textgreater{}A\\&B\\textless{}/b\\textgreater{} \\$x\\_1\\textasciicircum{}2\\$ "
                        "\\{50\\%\\} \\#1 \\textasciitilde{}\\textbackslash{}}")
                 != std::string::npos,
             latex.c_str());
}

void TstStepSolutions::refusals_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rightRows");
    QTest::addColumn<int>("rightCols");
    QTest::addColumn<double>("corner");
    QTest::addColumn<QString>("message");
    using M = TStepMethod;
    // The two size limits come from kMaxStepSize and kMaxExpansionStepSize, so the expected
    // messages follow any change to either limit.
    const QString tooLarge = QString("Пошаговое решение строится для матриц не больше %1 × %1.").arg(kMaxStepSize);
    const QString expansion = QString("Решение с разложением по строке, алгебраическими дополнениями или по Крамеру "
                                      "расписывается для матриц не больше %1 × %1.")
                                  .arg(kMaxExpansionStepSize);
    const double one = 1.0;
    const int over = kMaxStepSize + 1;
    const int expansionOver = kMaxExpansionStepSize + 1;
    QTest::newRow("det above the limit") << M::DeterminantGauss << over << over << 0 << 0 << one << tooLarge;
    QTest::newRow("rank, columns above") << M::RankGauss << 3 << over << 0 << 0 << one << tooLarge;
    // The right side also has over rows, so the size refusal is reached rather than the row-count
    // mismatch.
    QTest::newRow("system, rows above") << M::SystemGauss << over << 3 << over << 1 << one << tooLarge;
    QTest::newRow("expansion above its limit") << M::DeterminantExpansion << expansionOver << expansionOver << 0 << 0
                                               << one << expansion;
    QTest::newRow("adjugate above its limit") << M::InverseAdjugate << expansionOver << expansionOver << 0 << 0 << one
                                              << expansion;
    QTest::newRow("Cramer above its limit") << M::SystemCramer << expansionOver << expansionOver << expansionOver << 1
                                            << one << expansion;
    QTest::newRow("not square") << M::InverseGaussJordan << 2 << 3 << 0 << 0 << one
                                << "Этот метод применяется только к квадратным матрицам!";
    // Infinity and NaN are placed only in the first cell. One such value is enough for the
    // exactness refusal.
    QTest::newRow("infinity") << M::ReducedEchelon << 2 << 2 << 0 << 0 << std::numeric_limits<double>::infinity()
                              << "Точное вычисление невозможно: среди элементов есть бесконечность или не-число!";
    QTest::newRow("NaN") << M::DeterminantGauss << 2 << 2 << 0 << 0 << std::nan("")
                         << "Точное вычисление невозможно: среди элементов есть бесконечность или не-число!";
    QTest::newRow("right side rows") << M::SystemGauss << 3 << 3 << 2 << 1 << one
                                     << "Число строк правой части не совпадает с числом строк матрицы системы!";
    QTest::newRow("right side columns") << M::SystemCramer << 2 << 2 << 2 << 2 << one
                                        << "Правая часть системы должна быть одним столбцом.";
    QTest::newRow("no right side") << M::SystemGauss << 2 << 2 << 0 << 0 << one
                                   << "Не задана правая часть системы.";
    // A 0 x 0 matrix has its own refusal rather than a size or shape one.
    QTest::newRow("empty") << M::RankGauss << 0 << 0 << 0 << 0 << one << "Матрица пуста: решать нечего.";
}

void TstStepSolutions::refusals()
{
    QFETCH(TStepMethod, method);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, rightRows);
    QFETCH(int, rightCols);
    QFETCH(double, corner);
    QFETCH(QString, message);
    TMatrix a;
    // Init takes the column count before the row count.
    a.Init(cols, rows, 1);
    // An empty matrix has no first cell, so corner is only written when both sizes are positive.
    if (rows > 0 && cols > 0)
        a.Data.Items[0][0] = corner;
    TMatrix b;
    b.Init(rightCols, rightRows, 1);
    // rightRows of 0 means no right side at all, so the "no right side" row reaches its message.
    const auto solution = SolveBySteps(method, a, rightRows ? &b : nullptr);
    QVERIFY(!solution);
    QCOMPARE(Q(a.ErrorText), message);
}


// The eigenvalue steps replayed: the λ matrix is A − λE; the expansion ends in
// det(A − λE) worked out here; each section's Gauss steps redo to the reduced
// echelon form of A − λE; each basis vector satisfies A·v = λ·v exactly, in
// coprime integers, as many as n − rank; the eigenvalues are the rational
// roots of the characteristic polynomial, with their multiplicities.
void TstStepSolutions::eigenReplay_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<bool>("exact");
    // "defective" has the double eigenvalue 2 with rank(A − 2E) = 1, so it has only one vector.
    // "two free variables" has eigenvalue 2 with a two-vector eigenspace, and 5. "cubic" has no
    // rational root, so it has no eigenspace.
    QTest::newRow("student 2x2") << "4 1; 2 3" << true;
    QTest::newRow("student 3x3") << "2 0 0; 0 3 4; 0 4 9" << true;
    QTest::newRow("defective") << "1 1; -1 3" << true;
    QTest::newRow("defective 4x4") << "5 4 2 1; 0 1 -1 -1; -1 -1 3 0; 1 1 -1 2" << true;
    QTest::newRow("two free variables") << "3 1 1; 1 3 1; 1 1 3" << true;
    QTest::newRow("zero") << "0 0; 0 0" << true;
    QTest::newRow("1x1") << "-7/3" << true;
    QTest::newRow("surds") << "1 2; 3 4" << true;
    QTest::newRow("complex and rational") << "1 0 0; 0 0 -2; 0 1 2" << true;
    QTest::newRow("cubic") << "0 1 0; 0 0 1; 1 1 0" << true;
    QTest::newRow("fractions") << "1/2 0; 1/3 1/4" << true;
    QTest::newRow("plain decimals") << "0.5 0.25; 0.25 0.5" << false;
    QTest::newRow("5x5, no expansion") << "2 0 0 0 0; 0 2 0 0 0; 1 0 3 0 0; 0 0 0 0 -1; 0 0 0 1 0" << true;
    QTest::newRow("10x10") << "1 1 0 0 0 0 0 0 0 0; 0 1 0 0 0 0 0 0 0 0; 0 0 2 0 0 0 0 0 0 1; 0 0 0 2 1 0 0 0 0 0; "
                              "0 0 0 0 3 0 0 0 0 0; 0 0 0 0 0 3 0 0 0 0; 0 0 0 0 0 0 -1 1 0 0; 0 0 0 0 0 0 0 -1 0 0; "
                              "0 0 0 0 0 0 0 0 5 0; 0 0 0 0 0 0 0 0 0 5"
                           << true;
}

void TstStepSolutions::eigenReplay()
{
    QFETCH(QString, matrix);
    QFETCH(bool, exact);
    // SolveBySteps refuses through a.ErrorText, which is printed if the solution is missing.
    TMatrix a = Make(matrix, exact);
    const auto solution = SolveBySteps(TStepMethod::EigenvaluesAndVectors, a);
    QVERIFY2(solution, a.ErrorText.c_str());
    const int32_t n = a.Data.RowCount;
    // qa holds A as the fractions the engine reads. For plain decimals these are the doubles'
    // simplest fractions, and Start must show the same.
    TMatrix exactA = ExactCopy(a);
    TQ qa(n, n);
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c)
            SetFraction(qa.At(r, c), exactA.ExactElement(c, r));
    QCOMPARE(Text(solution->Start), Text(qa));

    // The first matrix with λ cells is A − λE itself.
    const TStep* lambdaStep = nullptr;
    // Only matrices that carry λ cells have a non-empty Lambda. The first such matrix must show
    // A's numbers, bars, and λ on the diagonal only.
    for (const TStep& step : solution->Steps)
        if (step.Matrix && !step.Matrix->Lambda.empty()) {
            lambdaStep = &step;
            break;
        }
    QVERIFY(lambdaStep);
    QCOMPARE(Text(*lambdaStep->Matrix), Text(qa));
    QVERIFY(lambdaStep->Matrix->Determinant);
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c)
            QCOMPARE(lambdaStep->Matrix->HasLambda(r, c), r == c);
    // The polynomial the expansion (or the large matrix's line) arrives at.
    const std::string polynomial = LambdaDeterminantText(qa);
    // Up to the expansion limit, the phrase that starts "det(A − λE) = " must end with the
    // polynomial. Above the limit, any phrase ending in the polynomial followed by a period is
    // accepted.
    const std::string ending = n <= kMaxExpansionStepSize ? " = " + polynomial : " = " + polynomial + ".";
    bool arrived = false;
    for (const TStep& step : solution->Steps)
        arrived = arrived || (step.Phrase.rfind("det(A − λE) = ", 0) == 0 && step.Phrase.ends_with(ending))
            || (n > kMaxExpansionStepSize && step.Phrase.ends_with(ending));
    QVERIFY2(arrived, polynomial.c_str());

    // The eigenvalues: every rational root, with its multiplicity.
    const auto roots = RationalRoots(qa);
    QCOMPARE(solution->Eigenspaces.size(), roots.size());
    for (size_t k = 0; k < roots.size(); ++k) {
        QCOMPARE(solution->Eigenspaces[k].Value, roots[k].first);
        QCOMPARE(solution->Eigenspaces[k].Multiplicity, roots[k].second);
    }

    // Each section replayed.
    size_t section = 0;
    // w is the matrix of the section in progress. It is optional because TQ cannot be copied, and
    // emplace rebuilds it for each section.
    std::optional<TQ> w;
    // Checks the section that just ended, for eigenspace index. For example, for "4 1; 2 3" and λ
    // = 2, A − 2E = [[2, 1], [2, 1]] reduces to [[1, 1/2], [0, 0]] with rank 1. One basis vector
    // is expected: (1, −2).
    auto finish = [&](size_t index) {
        // The section ends in the reduced echelon form of A − λE.
        TQ shifted(n, n);
        fmpq_t lambda;
        fmpq_init(lambda);
        SetFraction(lambda, solution->Eigenspaces[index].Value);
        fmpq_mat_set(shifted.M, qa.M);
        for (int32_t k = 0; k < n; ++k)
            fmpq_sub(shifted.At(k, k), shifted.At(k, k), lambda);
        fmpq_clear(lambda);
        TQ rref(n, n);
        const slong rank = fmpq_mat_rref(rref.M, shifted.M);
        QCOMPARE(Text(*w), Text(rref));
        const TStepMatrix& basis = solution->Eigenspaces[index].Basis;
        QCOMPARE(basis.Rows, n);
        // The number of basis vectors is n − rank(A − λE), the dimension of the eigenspace.
        QCOMPARE(slong(basis.Cols), n - rank);
        TQ v(n, basis.Cols);
        Load(v, basis);
        TQ zero(n, 1);
        for (int32_t t = 0; t < basis.Cols; ++t) {
            QVERIFY(Solves(shifted, v, t, &zero));   // (A − λE)·v = 0: A·v = λ·v
            fmpz_t g;
            fmpz_init(g);
            // g starts at 0 after fmpz_init, and gcd(0, a) = |a|, so after the loop g is the gcd
            // of all entries.
            int32_t first = -1;
            for (int32_t r = 0; r < n; ++r) {
                QVERIFY(fmpz_is_one(fmpq_denref(v.At(r, t))));
                fmpz_gcd(g, g, fmpq_numref(v.At(r, t)));
                if (first < 0 && !fmpq_is_zero(v.At(r, t)))
                    first = r;
            }
            // Entries must be coprime integers whose first nonzero is positive. This gives one
            // representative per direction, so (2, −4) or (−1, 2) would fail.
            QVERIFY(fmpz_is_one(g));
            QVERIFY(first >= 0 && fmpq_sgn(v.At(first, t)) > 0);
            fmpz_clear(g);
        }
        TQ echelon(n, basis.Cols);
        // Full column rank of v means the basis vectors are linearly independent.
        QCOMPARE(slong(fmpq_mat_rref(echelon.M, v.M)), slong(basis.Cols));
    };
    for (const TStep& step : solution->Steps) {
        // A section opens with the phrase for the next eigenvalue. Its matrix is plain, without
        // bars or λ cells, and becomes the new replay start.
        if (step.Phrase.rfind("Собственные векторы для λ = ", 0) == 0) {
            QVERIFY(step.Matrix && !step.Matrix->Determinant && step.Matrix->Lambda.empty());
            if (w)
                finish(section++);
            QVERIFY(section < solution->Eigenspaces.size());
            // FractionText writes an ASCII minus, while the phrase uses the Unicode one, so the
            // sign is swapped before the prefix comparison.
            std::string value = FractionText(solution->Eigenspaces[section].Value);
            if (value[0] == '-')
                value.replace(0, 1, "−");
            QVERIFY2(step.Phrase.rfind("Собственные векторы для λ = " + value + ":", 0) == 0, step.Phrase.c_str());
            w.emplace(n, n);
            Load(*w, *step.Matrix);
            continue;
        }
        if (step.Operation.Kind == TRowOperationKind::None)
            continue;
        // Row operations are only valid inside a section, after an opener has loaded w.
        QVERIFY(w);
        QCOMPARE(Q(step.Phrase), Q(RowOperationPhrase(step.Operation, false)));
        Apply(*w, step.Operation);
        QVERIFY(step.Matrix);
        QCOMPARE(Text(*step.Matrix), Text(*w));
    }
    // The final section has no following opener, so it is checked here.
    if (w)
        finish(section++);
    QCOMPARE(section, solution->Eigenspaces.size());

    QVERIFY(!solution->AnswerLines.empty());
    const std::string plain = StepSolutionPlainText(*solution);
    for (const auto& line : solution->AnswerLines)
        QVERIFY2(plain.find(line) != std::string::npos, line.c_str());
    QVERIFY(StepSolutionHtml(*solution).find("</html>") != std::string::npos);
    const QString latex = Q(StepSolutionLatex(*solution));
    const QStringList faults = LatexMatrixFaults(latex);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n\n")));
}

// A cell that stands for a − λ, in every view: "4 − λ", "−λ" for 0, a
// fraction with λ beside it.
void TstStepSolutions::lambdaCells()
{
    TMatrix a = ExactByRows("4 1/2; 0 0");
    const auto solution = SolveBySteps(TStepMethod::EigenvaluesAndVectors, a);
    QVERIFY(solution);
    const std::string plain = StepSolutionPlainText(*solution);
    // The plain text right-aligns cells. A zero diagonal entry shows as −λ rather than "0 − λ".
    QVERIFY(plain.find("|   4 − λ   1/2  |") != std::string::npos);
    QVERIFY(plain.find("|       0    −λ  |") != std::string::npos);
    const std::string latex = StepSolutionLatex(*solution);
    QVERIFY(latex.find("\\begin{vmatrix}\n4 - \\lambda & \\frac{1}{2} \\\\\n0 & -\\lambda\n\\end{vmatrix}")
            != std::string::npos);
    const std::string html = StepSolutionHtml(*solution);
    // The HTML joins the cell with non-breaking spaces, so "4 − λ" is not split across lines.
    QVERIFY(html.find(">4&nbsp;−&nbsp;λ</td>") != std::string::npos);
    QVERIFY(html.find(">−λ</td>") != std::string::npos);
    // (4 − λ)·(−λ) − 1/2 · 0 = λ² − 4λ.
    bool found = false;
    // For 2 x 2, the expansion is the diagonal product minus the anti-diagonal product: (4 −
    // λ)(−λ) − (1/2)·0 = λ² − 4λ.
    for (const TStep& step : solution->Steps)
        found = found || step.Phrase == "det(A − λE) = (4 − λ) · (−λ) − 1/2 · 0 = λ² − 4λ";
    QVERIFY(found);
}

// Sylvester's steps: each minor the determinant of the leading k x k part,
// worked out here, its matrix between bars; the answer the spectra library's.
void TstStepSolutions::sylvesterReplay_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("verdict");
    // Leading minors 3, 2, 1... wait: 2, 3, 4 are all positive. For "negative 3x3" they are −3, 5,
    // −17, alternating from negative. In the 4 x 4 case Δ₁ = 1 already rules out negative
    // definiteness, and the verdict opens by naming it.
    QTest::newRow("positive 3x3") << "2 -1 0; -1 2 -1; 0 -1 2" << true << "Все угловые миноры положительны";
    QTest::newRow("negative 3x3") << "-3 1 0; 1 -2 1; 0 1 -4" << true << "Знаки угловых миноров чередуются";
    QTest::newRow("indefinite 4x4") << "1 2 0 0; 2 1 0 0; 0 0 1 0; 0 0 0 1" << true << "Δ₁ = 1 > 0 исключает";
    QTest::newRow("1x1") << "-5/2" << true << "Знаки угловых миноров чередуются";
    QTest::newRow("hilbert 10") << Hilbert(10) << true << "Все угловые миноры положительны";
    QTest::newRow("plain decimals") << "0.5 0.25; 0.25 1" << false << "Все угловые миноры положительны";
}

void TstStepSolutions::sylvesterReplay()
{
    QFETCH(QString, matrix);
    QFETCH(bool, exact);
    QFETCH(QString, verdict);
    TMatrix a = Make(matrix, exact);
    const auto solution = SolveBySteps(TStepMethod::SylvesterCriterion, a);
    QVERIFY2(solution, a.ErrorText.c_str());
    const int32_t n = a.Data.RowCount;
    TQ qa(n, n);
    // qa is read from Start, so a plain input is compared through the fractions it was read as.
    Load(qa, solution->Start);
    QCOMPARE(int32_t(solution->Minors.size()), n);
    QCOMPARE(int32_t(solution->Steps.size()), n);
    // Step k − 1 belongs to minor Δₖ. Its matrix must be the top-left k x k block drawn between
    // bars, and its value must equal FLINT's determinant of that block.
    for (int32_t k = 1; k <= n; ++k) {
        const TStep& step = solution->Steps[size_t(k - 1)];
        TQ leading(k, k);
        for (int32_t r = 0; r < k; ++r)
            for (int32_t c = 0; c < k; ++c)
                fmpq_set(leading.At(r, c), qa.At(r, c));
        fmpq_t det;
        fmpq_init(det);
        fmpq_mat_det(det, leading.M);
        QVERIFY(step.Matrix && step.Matrix->Determinant);
        QCOMPARE(Text(*step.Matrix), Text(leading));
        QCOMPARE(solution->Minors[size_t(k - 1)], FractionOf(det));
        std::string value = FractionText(FractionOf(det));
        // The sign is rewritten with the Unicode minus that the phrase ends with.
        if (value[0] == '-')
            value.replace(0, 1, "−");
        QVERIFY2(step.Phrase.ends_with(" = " + value), step.Phrase.c_str());
        fmpq_clear(det);
    }
    // The second of exactly two answer lines carries the verdict that the row's prefix must start.
    QVERIFY(solution->AnswerLines.size() == 2);
    QVERIFY2(Q(solution->AnswerLines[1]).startsWith(verdict), solution->AnswerLines[1].c_str());
    const QStringList faults = LatexMatrixFaults(Q(StepSolutionLatex(*solution)));
    QVERIFY(faults.isEmpty());
}

void TstStepSolutions::spectraRefusals_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QString>("message");
    using M = TStepMethod;
    // The message names the first asymmetric pair found, here a₁₂ = 2 against a₂₁ = 3.
    QTest::newRow("Sylvester, not symmetric") << M::SylvesterCriterion << "1 2; 3 4"
                                              << "Матрица квадратичной формы должна быть симметричной, а здесь a₁₂ = 2, "
                                                 "но a₂₁ = 3.";
    QTest::newRow("eigen, not square") << M::EigenvaluesAndVectors << "1 2 3; 4 5 6"
                                       << "Этот метод применяется только к квадратным матрицам!";
    QTest::newRow("Sylvester, not square") << M::SylvesterCriterion << "1 2 3; 4 5 6"
                                           << "Этот метод применяется только к квадратным матрицам!";
}

void TstStepSolutions::spectraRefusals()
{
    QFETCH(TStepMethod, method);
    QFETCH(QString, matrix);
    QFETCH(QString, message);
    TMatrix a = ExactByRows(matrix.toStdString());
    QVERIFY(!SolveBySteps(method, a));
    QCOMPARE(Q(a.ErrorText), message);
    // Above the steps' size, as every method.
    TMatrix large;
    // A square matrix one past kMaxStepSize must get the general size refusal for both spectral
    // methods.
    large.Init(kMaxStepSize + 1, kMaxStepSize + 1, 1);
    QVERIFY(!SolveBySteps(method, large));
    QCOMPARE(Q(large.ErrorText), QString("Пошаговое решение строится для матриц не больше %1 × %1.").arg(kMaxStepSize));
}

// Builds main with a QCoreApplication, which is enough since no test here needs a GUI.
QTEST_GUILESS_MAIN(TstStepSolutions)
#include "tst_step_solutions.moc"
