// Step-by-step solutions of the eigenvalue problem and of Sylvester's
// criterion: det(A − λE) expanded as a student expands it, its factors and
// roots, the Gauss solution of (A − λE)x = 0 for each rational eigenvalue;
// each leading principal minor. The exact answers themselves (factors, roots
// in radicals, vectors over Q(√d), the scaling of the vectors, the verdict)
// come from the spectra library, so that the steps and the exact commands
// never disagree.
#include <flint/fmpq_poly.h>

#include "ExactForms.h"
#include "NumberText.h"
#include "QuadraticForms.h"
#include "Spectrum.h"
#include "StepReduction.h"

namespace {

// The Unicode minus sign. It is put before the factorization when n is odd, to match the sign flip
// applied to the coefficients on the non-expanded path.
const char* const kMinus = "−";

// Steps are appended in call order, so the order of AddStep calls across this file is the order in
// which the solution reads.
void AddStep(TStepSolution& solution, std::string phrase, std::optional<TStepMatrix> matrix = std::nullopt)
{
    TStep step;
    step.Phrase = std::move(phrase);
    step.Matrix = std::move(matrix);
    solution.Steps.push_back(std::move(step));
}

// ---- det(A − λE) -------------------------------------------------------------

// A matrix whose cells are numbers, or numbers minus λ.
struct TLambdaMatrix {
    // The numbers shown in each cell. A flagged cell stands for this number minus λ.
    TQMatrix Numbers;
    // One flag per cell, length Rows·Cols. At indexes it with Numbers.Cols(), so it must stay
    // aligned with Numbers whenever either is rebuilt.
    std::vector<bool> Lambda;   // row-major
    bool At(int32_t r, int32_t c) const { return Lambda[size_t(r) * size_t(Numbers.Cols()) + size_t(c)]; }
};

// Copies the λ flags onto the displayed matrix so that flagged cells print as "a − λ" rather than
// bare numbers.
TStepMatrix Shown(const TLambdaMatrix& m)
{
    TStepMatrix out = DeterminantMatrixOf(m.Numbers);
    out.Lambda = m.Lambda;
    return out;
}

// The qualified ::MinorOf reaches the number-matrix overload hidden by this one. Flags are pushed
// in row-major order, skipping the removed row and column, so they line up with the minor's
// numbers.
TLambdaMatrix MinorOf(const TLambdaMatrix& m, int32_t row, int32_t col)
{
    TLambdaMatrix minor{::MinorOf(m.Numbers, row, col), {}};
    for (int32_t r = 0; r < m.Numbers.Rows(); ++r)
        for (int32_t c = 0; c < m.Numbers.Cols(); ++c)
            if (r != row && c != col)
                minor.Lambda.push_back(m.At(r, c));
    return minor;
}

// The cell as a polynomial: a or a − λ.
void CellPolynomial(const TLambdaMatrix& m, int32_t r, int32_t c, fmpq_poly_t out)
{
    // Zeroing first clears any higher coefficients left from earlier use. ExpandLambda reuses the
    // same x and y polynomials for both products of a 2 × 2.
    fmpq_poly_zero(out);
    fmpq_poly_set_coeff_fmpq(out, 0, m.Numbers.At(r, c));
    // Only a flagged cell gets −1 as its λ coefficient. An unflagged cell stays a constant.
    if (m.At(r, c))
        fmpq_poly_set_coeff_si(out, 1, -1);
}

// A flagged cell with number 0 is −λ, not zero, so only unflagged zero cells count as vanishing.
bool CellIsZero(const TLambdaMatrix& m, int32_t r, int32_t c) { return !m.At(r, c) && fmpq_is_zero(m.Numbers.At(r, c)); }

// A cell as a factor of a product: "(4 − λ)", "(−λ)", "(−2)", "3".
std::string CellFactor(const TLambdaMatrix& m, int32_t r, int32_t c)
{
    // A plain number uses FactorWord, which wraps negatives as in "(−2)".
    if (!m.At(r, c))
        return FactorWord(m.Numbers.At(r, c));
    if (fmpq_is_zero(m.Numbers.At(r, c)))
        return "(−λ)";
    return "(" + NumberWord(m.Numbers.At(r, c)) + " − λ)";
}

std::vector<TFraction> Coefficients(const fmpq_poly_t p)
{
    std::vector<TFraction> out;
    TFmpq c;
    // The loop runs at least once. FLINT's zero polynomial has length 0, and this way it yields
    // the single coefficient 0 instead of an empty list.
    for (slong k = 0; k < std::max<slong>(fmpq_poly_length(p), 1); ++k) {
        fmpq_poly_get_coeff_fmpq(c.v, p, k);
        out.push_back(FractionOfRational(c.v));
    }
    return out;
}

std::string PolynomialWord(const fmpq_poly_t p) { return PolynomialText(Coefficients(p)); }

// A polynomial as a factor: in parentheses unless it is a number >= 0.
std::string PolynomialFactor(const fmpq_poly_t p)
{
    const std::string text = PolynomialWord(p);
    TFmpq c;
    fmpq_poly_get_coeff_fmpq(c.v, p, 0);
    // FLINT gives the zero polynomial degree −1, so any constant passes the degree test. For
    // example, the constant 3 stays "3", while −3 becomes "(−3)" and λ² − 1 becomes "(λ² − 1)".
    const bool plainNumber = fmpq_poly_degree(p) <= 0 && fmpq_sgn(c.v) >= 0;
    return plainNumber ? text : "(" + text + ")";
}

// Converts zero-based indices to one-based subscripts. For example, (0, 2) gives "₁₃".
std::string Index(int32_t row, int32_t col) { return SubscriptDigits(row + 1) + SubscriptDigits(col + 1); }

// The determinant of `m`, called `name` ("det(A − λE)", "M₁₂", "M₁₂,₁₃"),
// expanded along the first row down to 2 x 2, as StepExpansions.cpp expands
// a number matrix; each minor a step with its matrix between bars.
void ExpandLambda(TStepSolution& solution, const TLambdaMatrix& m, const std::string& name, bool top,
                  const std::string& removed, fmpq_poly_t out)
{
    // Appends the steps and leaves the polynomial in out. A 1 × 1 or 2 × 2 matrix is a single
    // step. A larger one gets a formula step, then the steps of each nonzero minor, then a value
    // step.
    const int32_t n = m.Numbers.Rows();
    if (n == 1) {
        CellPolynomial(m, 0, 0, out);
        AddStep(solution, name + removed + " = " + PolynomialWord(out), Shown(m));
        return;
    }
    // This is ad − bc. For [[4−λ, 1], [2, 3−λ]] the step reads "(4 − λ) · (3 − λ) − 1 · 2 = λ² −
    // 7λ + 10".
    if (n == 2) {
        TFmpqPoly x, y;
        CellPolynomial(m, 0, 0, x.v);
        CellPolynomial(m, 1, 1, y.v);
        fmpq_poly_mul(out, x.v, y.v);
        CellPolynomial(m, 0, 1, x.v);
        CellPolynomial(m, 1, 0, y.v);
        fmpq_poly_mul(x.v, x.v, y.v);
        fmpq_poly_sub(out, out, x.v);
        AddStep(solution,
                name + removed + " = " + CellFactor(m, 0, 0) + " · " + CellFactor(m, 1, 1) + " − " + CellFactor(m, 0, 1)
                    + " · " + CellFactor(m, 1, 0) + " = " + PolynomialWord(out),
                Shown(m));
        return;
    }
    // A top-level minor is M₁ⱼ. A nested minor appends its index to the parent's name minus the
    // leading "M", so inside "M₁₂" column 0 gives "M₁₂,₁₁".
    auto minorName = [&](int32_t j) { return "M" + (top ? Index(0, j) : name.substr(1) + "," + Index(0, j)); };
    // The first term has no sign. After it, even columns add and odd columns subtract, following
    // (−1)^(1+j) along the first row.
    auto sign = [](int32_t j) { return std::string(j == 0 ? "" : (j % 2 ? " − " : " + ")); };
    std::string formula;
    for (int32_t j = 0; j < n; ++j)
        formula += sign(j) + CellFactor(m, 0, j) + " · " + minorName(j);
    AddStep(solution, "Разложим " + name + removed + " по первой строке: " + name + " = " + formula, Shown(m));
    std::string values;
    // out accumulates the sum of ±cell · minor over the first row.
    fmpq_poly_zero(out);
    for (int32_t j = 0; j < n; ++j) {
        // A zero element's minor is multiplied by 0: a student does not work it out.
        if (CellIsZero(m, 0, j)) {
            values += sign(j) + "0";
            continue;
        }
        TFmpqPoly minor, cell;
        // The minor's own steps are emitted here, before this level's value step. For nested
        // minors, the removal note names the parent minor.
        ExpandLambda(solution, MinorOf(m, 0, j), minorName(j), false,
                     " (вычеркнем строку 1 и столбец " + std::to_string(j + 1) + (top ? "" : " минора " + name) + ")",
                     minor.v);
        CellPolynomial(m, 0, j, cell.v);
        fmpq_poly_mul(cell.v, cell.v, minor.v);
        // Odd columns are subtracted, matching the signs already written in the formula step.
        if (j % 2)
            fmpq_poly_sub(out, out, cell.v);
        else
            fmpq_poly_add(out, out, cell.v);
        values += sign(j) + CellFactor(m, 0, j) + " · " + PolynomialFactor(minor.v);
    }
    // The closing step carries no matrix, since the matrix was shown with the formula step.
    AddStep(solution, name + " = " + values + " = " + PolynomialWord(out));
}

// ---- Roots -------------------------------------------------------------------

// "λ² − 4λ + 1 = 0: D = (−4)² − 4 · 1 = 12, λ = (4 ± √12)/2 = 2 ± √3."
std::string QuadraticRootsWords(const TSpectralFactor& f, const TEigenvalue& e, int32_t multiplicity)
{
    // Takes q from coefficient 0 and p from coefficient 1, treating the factor as λ² + pλ + q, so
    // D = p² − 4q and t = −p. For λ² − 4λ + 1: p = −4, q = 1, D = 12, t = 4, giving "(4 ± √12)/2".
    TFmpq q, p, d, t;
    RationalOfFraction(f.Coefficients[0], q.v);
    RationalOfFraction(f.Coefficients[1], p.v);
    fmpq_mul(d.v, p.v, p.v);
    fmpq_mul_si(t.v, q.v, 4);
    fmpq_sub(d.v, d.v, t.v);
    fmpq_neg(t.v, p.v);
    // A non-integer discriminant is parenthesized under the root, as in "√(5/4)". A negative D
    // prints its magnitude with "i√".
    const bool whole = fmpz_is_one(fmpq_denref(d.v));
    TFmpq magnitude;
    fmpq_abs(magnitude.v, d.v);
    const std::string radicand = whole ? NumberWord(magnitude.v) : "(" + NumberWord(magnitude.v) + ")";
    const std::string root = fmpq_sgn(d.v) > 0 ? "√" + radicand : "i√" + radicand;
    // When p = 0 the centre is dropped, giving "(±√12)/2".
    const std::string centre = fmpq_is_zero(t.v) ? "" : NumberWord(t.v) + " ";
    const std::string formula = "(" + centre + (centre.empty() ? "±" : "± ") + root + ")/2";
    // The library's simplified pair is appended only when it differs from the raw formula text.
    const std::string simplified = QuadraticPairText(e.Exact);
    return PolynomialText(f.Coefficients) + " = 0: D = " + FactorWord(p.v) + "² − 4 · " + FactorWord(q.v) + " = "
        + NumberWord(d.v) + (fmpq_sgn(d.v) < 0 ? " < 0, корни комплексные" : "") + ", λ = " + formula
        + (formula == simplified ? "" : " = " + simplified)
        + (multiplicity > 1 ? " (кратность " + std::to_string(multiplicity) + ")" : "") + ".";
}

// "A − 2E", "A + 3E", "A − 1/2·E", "A".
std::string ShiftedName(const fmpq_t lambda)
{
    // Examples: λ = 0 gives "A", λ = −3 gives "A + 3E", λ = 1 gives "A − E", and λ = 1/2 gives "A
    // − 1/2·E".
    if (fmpq_is_zero(lambda))
        return "A";
    TFmpq magnitude;
    fmpq_abs(magnitude.v, lambda);
    const std::string value = fmpz_is_one(fmpq_denref(magnitude.v)) ? NumberWord(magnitude.v)
                                                                     : NumberWord(magnitude.v) + "·";
    return std::string(fmpq_sgn(lambda) < 0 ? "A + " : "A − ") + (fmpq_is_one(magnitude.v) ? "" : value) + "E";
}

// Joins the items with ", " inside parentheses. An empty list gives "()".
std::string Tuple(const std::vector<std::string>& items)
{
    std::string out = "(";
    for (size_t k = 0; k < items.size(); ++k)
        out += (k ? ", " : "") + items[k];
    return out + ")";
}

std::string Variable(int32_t col) { return "x" + SubscriptDigits(uint64_t(col + 1)); }

// The Gauss solution of (A − λE)x = 0 for the rational eigenvalue `e`.
void EigenvectorSection(TStepSolution& solution, const TQMatrix& a, const TEigenvalue& e)
{
    // w = A − λE over Q. Its reduction below rewrites w in place, and the later steps read the
    // reduced rows.
    const int32_t n = a.Rows();
    TFmpq lambda;
    RationalOfFraction(e.Exact.A, lambda.v);
    TQMatrix w(a);
    for (int32_t k = 0; k < n; ++k)
        fmpq_sub(w.At(k, k), w.At(k, k), lambda.v);
    const std::string shifted = ShiftedName(lambda.v);
    AddStep(solution,
            "Собственные векторы для λ = " + NumberWord(lambda.v) + ": решим однородную систему (" + shifted
                + ")x = 0.",
            StepMatrixOf(w));
    // pivots is filled in the first section and read in the second, so the two sections must run
    // in this order.
    TReduction reduction(solution, w, -1, false);
    std::vector<int32_t> pivots;
    reduction.Section("Прямой ход.", [&] { pivots = reduction.Forward(n); });
    reduction.Section("Обратный ход.", [&] { reduction.Backward(pivots); });
    std::vector<int32_t> freeColumns;
    // Walks the columns and the pivot list together; any column that is not the next pivot is
    // free. For n = 3 with pivots {0, 2}, the free set is {1}.
    for (int32_t c = 0, k = 0; c < n; ++c) {
        if (k < int32_t(pivots.size()) && pivots[size_t(k)] == c)
            ++k;
        else
            freeColumns.push_back(c);
    }
    // g is the number of free variables, so the rank of A − λE is n − g.
    const int32_t g = int32_t(freeColumns.size());
    std::string names;
    for (int32_t t = 0; t < g; ++t)
        names += (t ? ", " : "") + Variable(freeColumns[size_t(t)]);
    std::string general = "Ранг матрицы " + shifted + " равен " + std::to_string(n - g) + ", "
        + (g == 1 ? "свободная переменная " : "свободные переменные ") + names + ".";
    // If every column is free (w reduced to zero), there are no pivot variables and no
    // general-solution formula.
    if (!pivots.empty()) {
        general += " Общее решение: ";
        for (size_t k = 0; k < pivots.size(); ++k)
            general += (k ? ", " : "") + Variable(pivots[k]) + " = " + Expression(w, int32_t(k), freeColumns, -1);
        general += ".";
    }
    AddStep(solution, general);

    // Each free variable 1 in turn, the others 0: the kernel's basis as the
    // reduced echelon form gives it; then each vector in coprime integers
    // (the spectra library's vectors, whose reduced echelon form is this one).
    std::string basis;
    std::vector<std::string> scaled;
    for (int32_t t = 0; t < g; ++t) {
        std::string choice;
        for (int32_t u = 0; u < g; ++u)
            choice += (u ? ", " : "") + Variable(freeColumns[size_t(u)]) + " = " + (u == t ? "1" : "0");
        // Every variable starts at 0 and the chosen free variable is set to 1. Pivot variable k is
        // minus row k's entry in that free column. For example, from the row x₁ − 2x₃ = 0 with x₃
        // = 1, x₁ = 2.
        std::vector<std::string> x(static_cast<size_t>(n), "0");
        x[size_t(freeColumns[size_t(t)])] = "1";
        for (size_t k = 0; k < pivots.size(); ++k) {
            TFmpq value;
            fmpq_neg(value.v, w.At(int32_t(k), freeColumns[size_t(t)]));
            x[size_t(pivots[k])] = NumberWord(value.v);
        }
        basis += std::string(t ? "; " : "") + "при " + choice + ": x = " + Tuple(x);
        // Takes the t-th entry of e.Vectors for the t-th free variable, so the library must supply
        // at least g vectors.
        scaled.push_back((g == 1 ? "v" : "v" + SubscriptDigits(uint64_t(t + 1))) + " = " + VectorText(e.Vectors[size_t(t)]));
    }
    std::string scaledText;
    for (size_t t = 0; t < scaled.size(); ++t)
        scaledText += (t ? ", " : "") + scaled[t];
    AddStep(solution, "Базис решений: " + basis + ". В целых числах без общего множителя: " + scaledText + ".");
    // Compared only for repeated roots. A geometric multiplicity below the algebraic one is
    // pointed out in the text.
    if (e.Multiplicity > 1)
        AddStep(solution, "λ = " + NumberWord(lambda.v) + ": алгебраическая кратность " + std::to_string(e.Multiplicity)
                              + ", геометрическая " + std::to_string(g)
                              + (g < e.Multiplicity ? " — собственных векторов меньше кратности." : "."));

    // Records the eigenspace with its basis as an n × g matrix. Element (t, r) of e.Basis is
    // placed at row r, column t, so the vectors become columns.
    TStepEigenspace space;
    space.Value = e.Exact.A;
    space.Multiplicity = e.Multiplicity;
    space.Basis.Rows = n;
    space.Basis.Cols = g;
    for (int32_t r = 0; r < n; ++r)
        for (int32_t t = 0; t < g; ++t)
            space.Basis.Elements.push_back(e.Basis->ExactElement(t, r));
    solution.Eigenspaces.push_back(std::move(space));
}

// "a + b√3", "a + bi", "a + bi√3": the numbers a quadratic eigenvalue's
// system is solved in.
std::string FieldWords(const TQuadraticNumber& x)
{
    // D is held as text, so this checks the string "-1" and a leading '-'. D must be non-empty for
    // x.D[0].
    if (x.D == "-1")
        return "a + bi";
    if (x.D[0] == '-')
        return "a + bi√" + x.D.substr(1);
    return "a + b√" + x.D;
}

} // namespace

void EigenBySteps(TStepSolution& solution, const TQMatrix& a, const TSpectrum& spectrum, char separator)
{
    // Builds the preamble, the characteristic polynomial, its factorization and roots, the Gauss
    // sections for rational eigenvalues, and the library's vectors for the rest, then the answer
    // lines.
    const int32_t n = a.Rows();
    solution.Preamble.push_back("Собственные значения — корни характеристического уравнения det(A − λE) = 0. "
                                "Собственные векторы для λ — ненулевые решения однородной системы (A − λE)x = 0.");
    solution.Preamble.push_back(kPivotRule);

    // det(A − λE) = (−1)^n · det(λE − A).
    TLambdaMatrix m{a, std::vector<bool>(static_cast<size_t>(n) * size_t(n), false)};
    // Only diagonal cells are flagged, so only those become a − λ.
    for (int32_t k = 0; k < n; ++k)
        m.Lambda[size_t(k) * size_t(n) + size_t(k)] = true;
    const std::string name = "det(A − λE)";
    TFmpqPoly polynomial;
    // Larger matrices skip the expansion. The library's coefficients are negated when n is odd,
    // turning det(λE − A) into det(A − λE): for n = 3, λ³ becomes −λ³.
    if (n <= kMaxExpansionStepSize) {
        AddStep(solution, "Составим матрицу A − λE (из элементов главной диагонали вычтем λ) и её определитель.");
        ExpandLambda(solution, m, name, true, "", polynomial.v);
    } else {
        for (size_t k = 0; k < spectrum.CharacteristicPolynomial.size(); ++k) {
            TFmpq c;
            RationalOfFraction(spectrum.CharacteristicPolynomial[k], c.v);
            if (n % 2)
                fmpq_neg(c.v, c.v);
            fmpq_poly_set_coeff_fmpq(polynomial.v, slong(k), c.v);
        }
        AddStep(solution,
                "Для матрицы " + std::to_string(n) + " × " + std::to_string(n) + " определитель не расписываем: "
                    + name + " = " + PolynomialWord(polynomial.v) + ".",
                Shown(m));
    }

    // The factorization line is shown only for several factors or a repeated one. front() requires
    // Factors to be non-empty.
    const bool factored = spectrum.Factors.size() > 1 || spectrum.Factors.front().Exponent > 1;
    if (factored)
        AddStep(solution, "Разложим на множители: " + name + " = " + (n % 2 ? kMinus : "") + FactorizationText(spectrum)
                              + ".");
    else if (n > 1)
        AddStep(solution, "Многочлен не раскладывается на множители с рациональными коэффициентами.");

    // The roots, factor by factor: one line of EigenvalueLines per factor.
    AddStep(solution, "Корни характеристического уравнения — собственные значения:");
    const std::vector<std::string> valueLines = EigenvalueLines(spectrum, separator);
    // Eigenvalues sharing a factor are assumed consecutive. Each run is one group, and group
    // indexes valueLines, which has one line per factor, while k jumps past the run.
    for (size_t k = 0, group = 0; k < spectrum.Eigenvalues.size(); ++group) {
        const TEigenvalue& e = spectrum.Eigenvalues[k];
        size_t end = k;
        while (end < spectrum.Eigenvalues.size() && spectrum.Eigenvalues[end].Factor == e.Factor)
            ++end;
        // A quadratic factor shows its discriminant work. Other factors use the library's line for
        // that group.
        if (e.Form == TEigenvalueForm::Quadratic)
            AddStep(solution, QuadraticRootsWords(spectrum.Factors[size_t(e.Factor)], e, e.Multiplicity));
        else
            AddStep(solution, valueLines[group] + ".");
        k = end;
    }

    // Only rational eigenvalues get the full Gauss solution. The others are reported from library
    // results below.
    for (const TEigenvalue& e : spectrum.Eigenvalues)
        if (e.Form == TEigenvalueForm::Rational)
            EigenvectorSection(solution, a, e);

    // The others: their vectors as results, the spectra library's.
    const std::vector<std::string> vectorLines = EigenvectorLines(spectrum, separator);
    // Same grouping as above, but vectorLines is indexed per eigenvalue (j), not per group.
    for (size_t k = 0; k < spectrum.Eigenvalues.size();) {
        const TEigenvalue& e = spectrum.Eigenvalues[k];
        size_t end = k;
        while (end < spectrum.Eigenvalues.size() && spectrum.Eigenvalues[end].Factor == e.Factor)
            ++end;
        if (e.Form != TEigenvalueForm::Rational) {
            std::string text = e.Form == TEigenvalueForm::Quadratic
                ? "Для λ = " + QuadraticPairText(e.Exact) + " система (A − λE)x = 0 решается так же, в числах вида "
                    + FieldWords(e.Exact) + ":"
                : "Для корней многочлена " + PolynomialText(spectrum.Factors[size_t(e.Factor)].Coefficients)
                    + " собственные векторы находим приближённо:";
            for (size_t j = k; j < end; ++j)
                text += (j == k ? " " : "; ") + vectorLines[j];
            AddStep(solution, text + ".");
        }
        k = end;
    }

    // The answer repeats the library's lines, so the steps and the exact commands print the same
    // values.
    solution.AnswerLines.push_back("Собственные значения:");
    for (auto& line : EigenvalueLines(spectrum, separator))
        solution.AnswerLines.push_back(std::move(line));
    solution.AnswerLines.push_back("Собственные векторы:");
    for (const auto& line : vectorLines)
        solution.AnswerLines.push_back(line);
}

void SylvesterBySteps(TStepSolution& solution, const TQMatrix& a, const TSylvester& criterion)
{
    solution.Preamble.push_back("Критерий Сильвестра: квадратичная форма положительно определена тогда и только "
                                "тогда, когда все угловые миноры Δ₁, Δ₂, …, Δₙ положительны, и отрицательно "
                                "определена тогда и только тогда, когда их знаки чередуются, начиная с минуса: "
                                "Δ₁ < 0, Δ₂ > 0, Δ₃ < 0, …");
    const int32_t n = a.Rows();
    // Each leading k × k block is copied and its determinant taken. Δ₁ and blocks of order 4 or
    // more show only the value.
    for (int32_t k = 1; k <= n; ++k) {
        TQMatrix leading(k, k);
        for (int32_t r = 0; r < k; ++r)
            for (int32_t c = 0; c < k; ++c)
                fmpq_set(leading.At(r, c), a.At(r, c));
        TFmpq value;
        DeterminantOf(leading, value.v);
        const std::string minor = "Δ" + SubscriptDigits(uint64_t(k));
        std::string phrase = minor + " = ";
        // Δ₂ is written as ad − bc from A's own cells, which coincide with the leading block's.
        if (k == 2) {
            phrase += FactorWord(a.At(0, 0)) + " · " + FactorWord(a.At(1, 1)) + " − " + FactorWord(a.At(0, 1)) + " · "
                + FactorWord(a.At(1, 0)) + " = ";
        } else if (k == 3) {
            // Along the first row, each 2 x 2 minor by its value.
            std::string named, values;
            for (int32_t j = 0; j < 3; ++j) {
                TFmpq m;
                // This MinorOf takes a number matrix and so is the global overload, not the λ one
                // above.
                DeterminantOf(MinorOf(leading, 0, j), m.v);
                const std::string sign = j == 0 ? "" : (j % 2 ? " − " : " + ");
                named += sign + FactorWord(a.At(0, j)) + " · M" + Index(0, j);
                values += sign + FactorWord(a.At(0, j)) + " · " + FactorWord(m.v);
            }
            phrase += named + " = " + values + " = ";
        }
        phrase += NumberWord(value.v);
        AddStep(solution, phrase, DeterminantMatrixOf(leading));
        // The minors are recorded in order Δ₁ … Δₙ.
        solution.Minors.push_back(FractionOfRational(value.v));
    }
    // The verdict lines come from the library's criterion, not from the minors computed here.
    for (auto& line : SylvesterLines(criterion))
        solution.AnswerLines.push_back(std::move(line));
}
