// Step-by-step solutions written with minors and determinants rather than row
// operations: the expansion along the first row, the inverse through the
// cofactors, and Cramer's rule (n <= 4, kMaxExpansionStepSize).
#include <string>
#include <utility>

#include "NumberText.h"
#include "StepRationals.h"

namespace {

// Turns a zero-based row and column into the 1-based subscript pair used in minor and cofactor
// names: Index(0, 2) gives "₁₃".
std::string Index(int32_t row, int32_t col) { return SubscriptDigits(row + 1) + SubscriptDigits(col + 1); }

// Appends one step; without a matrix the step is words only, as the closing sum line of Expand is.
void AddStep(TStepSolution& solution, std::string phrase, std::optional<TStepMatrix> matrix = std::nullopt)
{
    TStep step;
    step.Phrase = std::move(phrase);
    step.Matrix = std::move(matrix);
    solution.Steps.push_back(std::move(step));
}

// "1 · 4 − 2 · 3" for a 2 x 2 matrix, its value in `out`.
std::string TwoByTwoTerms(const TQMatrix& m, fmpq_t out)
{
    // The product a₀₁·a₁₀ goes to a temporary so `out` can hold a₀₀·a₁₁ until the subtraction.
    // FactorWord puts negative elements in parentheses: for [[1, −2], [3, 4]] the text is "1 · 4 −
    // (−2) · 3" and `out` becomes 10.
    TFmpq bc;
    fmpq_mul(out, m.At(0, 0), m.At(1, 1));
    fmpq_mul(bc.v, m.At(0, 1), m.At(1, 0));
    fmpq_sub(out, out, bc.v);
    return FactorWord(m.At(0, 0)) + " · " + FactorWord(m.At(1, 1)) + " − " + FactorWord(m.At(0, 1)) + " · "
        + FactorWord(m.At(1, 0));
}

// "1 · 4 − 2 · 3 = −2".
std::string TwoByTwo(const TQMatrix& m, fmpq_t out)
{
    // The terms go into a local first because TwoByTwoTerms writes `out` and NumberWord then reads
    // it. The operands of one + expression are not ordered, so joining both calls could print
    // `out` before it is set.
    const std::string terms = TwoByTwoTerms(m, out);
    return terms + " = " + NumberWord(out);
}

// The determinant of `m`, called `name` ("det", "M₁₂", "M₁₂,₁₃"), expanded
// along the first row down to 2 x 2, every minor a step of its own.
// `removed` says which row and column of the parent matrix were struck out.
void Expand(TStepSolution& solution, const TQMatrix& m, const std::string& name, const std::string& removed,
            fmpq_t out)
{
    const int32_t n = m.Rows();
    // The recursion ends at 1 x 1 or 2 x 2. Larger minors are expanded again, so a 4 x 4
    // determinant reaches its 2 x 2 minors through 3 x 3 ones.
    if (n == 1) {
        fmpq_set(out, m.At(0, 0));
        AddStep(solution, name + removed + " = " + NumberWord(out), DeterminantMatrixOf(m));
        return;
    }
    if (n == 2) {
        AddStep(solution, name + removed + " = " + TwoByTwo(m, out), DeterminantMatrixOf(m));
        return;
    }
    std::string formula;
    for (int32_t j = 0; j < n; ++j) {
        // Signs follow (−1)^(1+j) along the first row: + for even j, − for odd. Below the top
        // level the parent's name without its leading "M" is kept, so column 3 of the minor M₁₂ is
        // named "M₁₂,₁₃". The indices count within the minor, not the original matrix.
        const std::string minor = "M" + (name == "det" ? Index(0, j) : name.substr(1) + "," + Index(0, j));
        formula += (j == 0 ? "" : (j % 2 ? " − " : " + ")) + FactorWord(m.At(0, j)) + " · " + minor;
    }
    AddStep(solution, "Разложим " + name + removed + " по первой строке: " + name + " = " + formula,
            DeterminantMatrixOf(m));
    std::string values;
    fmpq_zero(out);
    for (int32_t j = 0; j < n; ++j) {
        const std::string minor = "M" + (name == "det" ? Index(0, j) : name.substr(1) + "," + Index(0, j));
        TFmpq value;
        // A zero element's minor is multiplied by 0: a student does not work it out.
        if (fmpq_is_zero(m.At(0, j))) {
            values += std::string(j == 0 ? "" : (j % 2 ? " − " : " + ")) + "0";
            continue;
        }
        // Each minor's whole expansion is recorded before the next column's, depth first. The step
        // list reads M₁₁ with all of its own minors, then M₁₂, and this level's summing step comes
        // last.
        Expand(solution, MinorOf(m, 0, j), minor,
               " (вычеркнем строку 1 и столбец " + std::to_string(j + 1)
                   + (name == "det" ? "" : " минора " + name) + ")",
               value.v);
        TFmpq term;
        fmpq_mul(term.v, m.At(0, j), value.v);
        if (j % 2)
            fmpq_sub(out, out, term.v);
        else
            fmpq_add(out, out, term.v);
        values += (j == 0 ? "" : (j % 2 ? " − " : " + ")) + FactorWord(m.At(0, j)) + " · " + FactorWord(value.v);
    }
    AddStep(solution, name + " = " + values + " = " + NumberWord(out));
}

// The determinant of `a` as the first step, "`name` = 5" with its matrix, the
// value in `out`; true when it is 0 and the method stops there, its answer
// line `zeroAnswer`.
bool DeterminantIsZero(TStepSolution& solution, const TQMatrix& a, const std::string& name, fmpq_t out,
                       const std::string& zeroAnswer)
{
    // The value comes from the exact determinant without being written out; only one step with the
    // matrix and its value is shown.
    DeterminantOf(a, out);
    AddStep(solution, name + " = " + NumberWord(out), DeterminantMatrixOf(a));
    if (!fmpq_is_zero(out))
        return false;
    solution.AnswerLines.push_back(zeroAnswer);
    return true;
}

} // namespace

void ExpandDeterminant(TStepSolution& solution, const TQMatrix& a)
{
    // One- and two-row matrices need no expansion rule. The note on double indices is added only
    // from four rows, where minors of minors appear.
    if (a.Rows() > 2)
        solution.Preamble.push_back("Разложение по первой строке: det = a₁₁·M₁₁ − a₁₂·M₁₂ + a₁₃·M₁₃ − …, где M₁ⱼ — "
                                    "минор, определитель матрицы без строки 1 и столбца j."
                                    + std::string(a.Rows() > 3 ? " M₁₂,₁₃ — минор M₁₃ матрицы минора M₁₂." : ""));
    TFmpq det;
    Expand(solution, a, "det", "", det.v);
    solution.AnswerLines.push_back("det = " + NumberWord(det.v));
    solution.AnswerNumber = FractionOfRational(det.v);
}

void AdjugateInverse(TStepSolution& solution, const TQMatrix& a)
{
    const int32_t n = a.Rows();
    solution.Preamble.push_back("A⁻¹ = 1/det A · adj A, где adj A — союзная матрица: транспонированная матрица "
                                "алгебраических дополнений Aᵢⱼ = (−1)ⁱ⁺ʲ · Mᵢⱼ.");
    TFmpq det;
    if (DeterminantIsZero(solution, a, "Определитель матрицы: det A", det.v,
                          "det A = 0: матрица вырожденная, обратной матрицы не существует.")) {
        solution.Singular = true;
        return;
    }
    TQMatrix cofactors(n, n);
    // A 1 x 1 matrix has no minor to show, so its single cofactor is set to 1 directly. The loop
    // below is skipped by its n > 1 condition, and the inverse is then 1/a₁₁.
    if (n == 1) {
        fmpq_one(cofactors.At(0, 0));
        AddStep(solution, "У матрицы 1 × 1 единственное алгебраическое дополнение A₁₁ = 1.");
    }
    for (int32_t i = 0; n > 1 && i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const TQMatrix minor = MinorOf(a, i, j);
            TFmpq value;
            DeterminantOf(minor, value.v);
            fmpq_set(cofactors.At(i, j), value.v);
            // The cofactor is the minor's value negated for odd i + j. With i and j counted from 0
            // this matches (−1)^(i+j) for indices counted from 1.
            if ((i + j) % 2)
                fmpq_neg(cofactors.At(i, j), value.v);
            std::string phrase = "A" + Index(i, j) + " = (−1)" + SuperscriptDigits(i + 1) + "⁺" + SuperscriptDigits(j + 1)
                + " · M" + Index(i, j) + " = ";
            // A 2 x 2 minor is written out; a larger one by its value.
            const std::string minorText = minor.Rows() == 2 ? TwoByTwoTerms(minor, value.v) : FactorWord(value.v);
            // An odd position over a 2 x 2 minor is written with the product in parentheses: "−(1
            // · 4 − 2 · 3) = −(−2) = 2", where the last part comes from the final NumberWord.
            if ((i + j) % 2 && minor.Rows() == 2)
                phrase += "−(" + minorText + ") = −" + FactorWord(value.v);
            else if ((i + j) % 2)
                phrase += "−" + minorText;
            else
                phrase += minorText;
            phrase += " = " + NumberWord(cofactors.At(i, j));
            AddStep(solution, phrase, DeterminantMatrixOf(minor));
        }
    TQMatrix adjugate(n, n);
    fmpq_mat_transpose(adjugate.M, cofactors.M);
    AddStep(solution, "Матрица алгебраических дополнений:", StepMatrixOf(cofactors));
    AddStep(solution, "Союзная матрица adj A — транспонированная матрица алгебраических дополнений:",
            StepMatrixOf(adjugate));
    TQMatrix inverse(n, n);
    TFmpq reciprocal;
    // det is nonzero here, because DeterminantIsZero returned true otherwise. The answer line
    // shows this reciprocal, while AnswerMatrix holds its product with adj A.
    fmpq_inv(reciprocal.v, det.v);
    fmpq_mat_scalar_mul_fmpq(inverse.M, adjugate.M, reciprocal.v);
    solution.AnswerLines.push_back("A⁻¹ = 1/det A · adj A = " + NumberWord(reciprocal.v) + " · adj A:");
    solution.AnswerMatrix = StepMatrixOf(inverse);
}

void CramerSolve(TStepSolution& solution, const TQMatrix& a, const TQMatrix& b)
{
    const int32_t n = a.Rows();
    solution.Preamble.push_back("По формулам Крамера xᵢ = Δᵢ / Δ, где Δ — определитель матрицы системы, а Δᵢ — "
                                "определитель матрицы, в которой столбец i заменён столбцом свободных членов.");
    TFmpq delta;
    if (DeterminantIsZero(solution, a, "Δ = det A", delta.v,
                          "Δ = 0: метод Крамера неприменим — система не имеет единственного решения "
                          "(решений нет или их бесконечно много; их покажет метод Гаусса).")) {
        solution.System = TSystemOutcome::CramerFails;
        return;
    }
    TQMatrix x(n, 1);
    std::vector<std::string> lines;
    for (int32_t i = 0; i < n; ++i) {
        // Each Δᵢ is taken from a fresh copy of A with column i replaced by b, so earlier
        // replacements do not carry over to later columns.
        TQMatrix replaced(a);
        for (int32_t r = 0; r < n; ++r)
            fmpq_set(replaced.At(r, i), b.At(r, 0));
        TFmpq di;
        DeterminantOf(replaced, di.v);
        AddStep(solution,
                "Заменим столбец " + std::to_string(i + 1) + " столбцом свободных членов: Δ" + SubscriptDigits(i + 1)
                    + " = " + NumberWord(di.v),
                DeterminantMatrixOf(replaced));
        // Δ is nonzero here, since a zero Δ ended the method with CramerFails. Each xᵢ is exact:
        // Δ₁ = 6 and Δ = −3 give "x₁ = Δ₁ / Δ = 6 / (−3) = −2".
        fmpq_div(x.At(i, 0), di.v, delta.v);
        // The lines are kept aside so the answer reads its heading first, then x₁ … xₙ in order,
        // while the steps show each Δᵢ as it is found.
        lines.push_back("x" + SubscriptDigits(i + 1) + " = Δ" + SubscriptDigits(i + 1) + " / Δ = " + FactorWord(di.v) + " / "
                        + FactorWord(delta.v) + " = " + NumberWord(x.At(i, 0)));
    }
    solution.System = TSystemOutcome::Unique;
    solution.AnswerLines.push_back("Система имеет единственное решение:");
    solution.AnswerLines.insert(solution.AnswerLines.end(), lines.begin(), lines.end());
    solution.AnswerMatrix = StepMatrixOf(x);
}
