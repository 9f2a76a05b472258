// Step-by-step solutions by elementary row operations: the determinant by
// Gauss, the inverse by Gauss–Jordan, systems by Gauss, the rank and the
// reduced row echelon form; the checks and the reading of the numbers every
// method shares (StepSolutions.h).
#include "StepSolutions.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "ExactMessages.h"
#include "FractionReading.h"
#include "QuadraticForms.h"
#include "Spectrum.h"
#include "NumberText.h"
#include "StepReduction.h"

namespace {

// The typographic minus, used by NumberWord and Sum in place of the ASCII hyphen.
const char* const kMinus = "−";

// "n × n" of a limit.
std::string SizeWords(int32_t n) { return std::to_string(n) + " × " + std::to_string(n); }

// Built at static initialisation from the size limits, so the refusal names the limit the checks
// use.
const std::string kTooLarge = "Пошаговое решение строится для матриц не больше " + SizeWords(kMaxStepSize) + ".";
const std::string kExpansionTooLarge = "Решение с разложением по строке, алгебраическими дополнениями или по Крамеру "
                                       "расписывается для матриц не больше "
    + SizeWords(kMaxExpansionStepSize) + ".";
// Accepts stores these refusals in the matrix's ErrorText through Refuse.
const char* const kEmpty = "Матрица пуста: решать нечего.";
const char* const kNotSquare = "Этот метод применяется только к квадратным матрицам!";
const char* const kRightSideColumn = "Правая часть системы должна быть одним столбцом.";
const char* const kNoRightSide = "Не задана правая часть системы.";



// The window titles, in the order of TStepMethod.
const char* const kMethodNames[] = {
    "Определитель (метод Гаусса)",
    "Определитель (разложение по строке)",
    "Обратная матрица (метод Гаусса–Жордана)",
    "Обратная матрица (через алгебраические дополнения)",
    "Решение системы (метод Гаусса)",
    "Решение системы (метод Крамера)",
    "Ранг (элементарные преобразования)",
    "Ступенчатый вид",
    "Собственные значения и векторы",
    "Критерий Сильвестра",
};
// kMethodNames is indexed by TStepMethod, so the table needs one title for each value up to
// SylvesterCriterion. A missing title stops the build here instead of reading past the array.
static_assert(std::size(kMethodNames) == size_t(TStepMethod::SylvesterCriterion) + 1);

// The methods that must also keep within the smaller limit kMaxExpansionStepSize.
bool IsExpansion(TStepMethod method)
{
    return method == TStepMethod::DeterminantExpansion || method == TStepMethod::InverseAdjugate
        || method == TStepMethod::SystemCramer;
}

// Every method except Gauss for systems, the rank and the reduced echelon form needs a square
// matrix; Cramer's rule does too.
bool NeedsSquare(TStepMethod method)
{
    return method != TStepMethod::SystemGauss && method != TStepMethod::RankGauss
        && method != TStepMethod::ReducedEchelon;
}

bool IsSystem(TStepMethod method)
{
    return method == TStepMethod::SystemGauss || method == TStepMethod::SystemCramer;
}

// Reads the doubles column by column in Items; a single infinity or NaN refuses the matrix.
bool AllFinite(const TMatrix& m)
{
    for (const auto& column : m.Data.Items)
        for (double v : column)
            if (!std::isfinite(v))
                return false;
    return true;
}

// The numbers of `m` as rationals: an exact matrix's own, a plain one's
// doubles as their simplest fractions, each such reading noted in `reading`.
TQMatrix ReadNumbers(const TMatrix& m, TFractionReading& reading)
{
    // q has the rows and columns of m; an exact matrix's tile is indexed (column, row), hence
    // At(c, r). A double that reads as a whole number is not noted, so 3.0 adds nothing to the
    // reading line, while 0.1 is noted as 1/10.
    TQMatrix q(m.Data.RowCount, m.Data.ColCount);
    for (int32_t r = 0; r < q.Rows(); ++r)
        for (int32_t c = 0; c < q.Cols(); ++c) {
            if (m.IsExact()) {
                fmpq_set(q.At(r, c), m.Data.Exact->At(c, r));
                continue;
            }
            const double v = m.Data.Items[size_t(c)][size_t(r)];
            SimplestRational(v, q.At(r, c));
            if (!fmpz_is_one(fmpq_denref(q.At(r, c))))
                reading.Note(v, FractionOfRational(q.At(r, c)));
        }
    return q;
}

// A 1-based row, column or rank number as decimal text.
std::string Row(int32_t k) { return std::to_string(k); }

// "det = (−1) · 2 · 3 = −6" for the triangular W and its factor.
void DeterminantAnswer(TStepSolution& solution, const TQMatrix& w, const fmpq_t factor)
{
    // The determinant is the accumulated factor times the diagonal product, and a factor of 1 is
    // left out of the text. Factor −1 with diagonal 2, 3 gives "det = (−1) · 2 · 3 = −6"; factor 1
    // gives "det = 2 · 3 = 6".
    TFmpq det;
    fmpq_set(det.v, factor);
    std::string product;
    if (!fmpq_is_one(factor))
        product = FactorWord(factor);
    for (int32_t k = 0; k < w.Rows(); ++k) {
        fmpq_mul(det.v, det.v, w.At(k, k));
        product += (product.empty() ? "" : " · ") + FactorWord(w.At(k, k));
    }
    solution.AnswerLines.push_back("Определитель треугольной матрицы равен произведению элементов главной диагонали"
                                   + std::string(fmpq_is_one(factor) ? "" : ", умноженному на накопленный множитель")
                                   + ":");
    solution.AnswerLines.push_back("det = " + product + " = " + NumberWord(det.v));
    solution.AnswerNumber = FractionOfRational(det.v);
}

void DeterminantByGauss(TStepSolution& solution, TQMatrix& w)
{
    const int32_t n = w.Rows();
    solution.Preamble.push_back("Приведём матрицу к треугольному виду: прибавление к строке другой строки, "
                                "умноженной на число, определитель не меняет, перестановка строк меняет его знак.");
    solution.Preamble.push_back(kPivotRule);
    // With the determinant flag the reduction negates Factor on each swap. Only swaps and row
    // additions are used here, never scaling, so Factor stays ±1 and the pivots are not made 1.
    TReduction reduction(solution, w, -1, true);
    for (int32_t col = 0; col < n; ++col) {
        // The pivot row equals its column because a square matrix is brought to triangular form. A
        // column with no nonzero element at or below the diagonal leaves 0 there, so the method
        // answers 0 at once without reducing the rest.
        if (!reduction.TakePivot(col, col)) {
            reduction.Note("В столбце " + Row(col + 1)
                           + (col == 0 ? "" : " начиная со строки " + Row(col + 1))
                           + " все элементы равны нулю, поэтому на диагонали будет 0.");
            solution.AnswerLines.push_back("На главной диагонали треугольной матрицы стоит 0, значит, определитель "
                                           "равен 0.");
            solution.AnswerLines.push_back("det = 0");
            solution.AnswerNumber = TFraction{};
            return;
        }
        for (int32_t r = col + 1; r < n; ++r)
            reduction.Clear(r, col, col);
    }
    DeterminantAnswer(solution, w, reduction.Factor.v);
}

void InverseByGaussJordan(TStepSolution& solution, const TQMatrix& a)
{
    const int32_t n = a.Rows();
    // The working matrix is [A | E], n x 2n; AugmentedFrom n draws the bar between the halves.
    TQMatrix w(n, 2 * n);
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c)
            fmpq_set(w.At(r, c), a.At(r, c));
        fmpq_one(w.At(r, n + r));
    }
    // SolveBySteps has already set Start to A; here it is replaced by the augmented matrix.
    solution.Start = StepMatrixOf(w, n);
    solution.Preamble.push_back("Припишем справа единичную матрицу и элементарными преобразованиями строк приведём "
                                "левую часть к единичной; справа получится обратная матрица.");
    solution.Preamble.push_back(kPivotRule);
    TReduction reduction(solution, w, n, false);
    bool stopped = false;
    // The reduction runs over the left n columns only and stops at the first column without a
    // pivot, which means A is singular.
    const auto pivots = reduction.Jordan(n, true, stopped);
    if (stopped) {
        // No column was skipped before stopping, so the number of pivots is both the failing
        // column and the count of rows above it. Pivots {0, 1} mean column 3 is zero below row 2.
        const int32_t col = int32_t(pivots.size());
        reduction.Note("В столбце " + Row(col + 1)
                       + (col == 0 ? " левой части" : " левой части ниже строки " + Row(col))
                       + " все элементы равны нулю: левую часть нельзя привести к единичной матрице.");
        solution.Singular = true;
        solution.AnswerLines.push_back("Матрица вырожденная (её определитель равен 0): обратной матрицы не существует.");
        return;
    }
    TQMatrix inverse(n, n);
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c)
            fmpq_set(inverse.At(r, c), w.At(r, n + c));
    solution.AnswerLines.push_back("Слева получилась единичная матрица, справа — обратная:");
    solution.AnswerMatrix = StepMatrixOf(inverse);
}

void SystemByGauss(TStepSolution& solution, const TQMatrix& a, const TQMatrix& b)
{
    const int32_t m = a.Rows();
    const int32_t n = a.Cols();
    // The right side sits in column n of w, the last one.
    TQMatrix w(m, n + 1);
    for (int32_t r = 0; r < m; ++r) {
        for (int32_t c = 0; c < n; ++c)
            fmpq_set(w.At(r, c), a.At(r, c));
        fmpq_set(w.At(r, n), b.At(r, 0));
    }
    solution.Start = StepMatrixOf(w, n);
    solution.Preamble.push_back("Запишем расширенную матрицу системы [A | b] и приведём её к ступенчатому виду "
                                "(прямой ход), затем выразим неизвестные (обратный ход).");
    solution.Preamble.push_back(kPivotRule);
    TReduction reduction(solution, w, n, false);
    std::vector<int32_t> pivots;
    // Forward eliminates over the n columns of A only, so the right side never becomes a pivot;
    // the heading is dropped if no operation was recorded.
    reduction.Section("Прямой ход.", [&] { pivots = reduction.Forward(n); });
    const int32_t rank = int32_t(pivots.size());
    // Rows from the rank down are zero in their A part, so a nonzero right side there reads 0 = c.
    // A row [0 0 | 3] gives "0 = 3" and no solution.
    for (int32_t r = rank; r < m; ++r)
        if (!fmpq_is_zero(w.At(r, n))) {
            solution.System = TSystemOutcome::Inconsistent;
            solution.AnswerLines.push_back("Строка " + Row(r + 1) + " означает равенство 0 = " + NumberWord(w.At(r, n))
                                           + ", которое неверно.");
            solution.AnswerLines.push_back("Система несовместна: решений нет.");
            return;
        }
    reduction.Section("Обратный ход.", [&] { reduction.Backward(pivots); });
    std::vector<int32_t> freeColumns;
    // Walks the columns with k pointing into the ascending pivot list. For n = 4 and pivots {0, 2}
    // the free columns are {1, 3}.
    for (int32_t c = 0, k = 0; c < n; ++c) {
        if (k < rank && pivots[size_t(k)] == c)
            ++k;
        else
            freeColumns.push_back(c);
    }
    if (freeColumns.empty()) {
        solution.System = TSystemOutcome::Unique;
        TQMatrix x(n, 1);
        // With no free variable the rank is n and the pivots are 0 … n − 1, so row k of the
        // reduced form holds the value of xₖ₊₁ in its right side.
        for (int32_t k = 0; k < rank; ++k)
            fmpq_set(x.At(k, 0), w.At(k, n));
        solution.AnswerLines.push_back("Система имеет единственное решение:");
        for (int32_t k = 0; k < n; ++k)
            solution.AnswerLines.push_back("x" + SubscriptDigits(k + 1) + " = " + NumberWord(x.At(k, 0)));
        solution.AnswerMatrix = StepMatrixOf(x);
        return;
    }
    solution.System = TSystemOutcome::Infinite;
    const int32_t free = int32_t(freeColumns.size());
    // Column 0 holds the particular solution and column 1 + t the direction of free variable t. A
    // pivot variable gets −w(k, f) there and the free variable itself gets 1. For the single row
    // x₁ + 2x₂ = 3, x₁ gets 3 and −2 and x₂ gets 1 in its direction column.
    TQMatrix general(n, 1 + free);
    for (int32_t k = 0; k < rank; ++k) {
        fmpq_set(general.At(pivots[size_t(k)], 0), w.At(k, n));
        for (int32_t t = 0; t < free; ++t)
            fmpq_neg(general.At(pivots[size_t(k)], 1 + t), w.At(k, freeColumns[size_t(t)]));
    }
    std::string freeNames;
    for (int32_t t = 0; t < free; ++t) {
        fmpq_one(general.At(freeColumns[size_t(t)], 1 + t));
        // Free variables are reported 1-based, as the student names them.
        solution.FreeVariables.push_back(freeColumns[size_t(t)] + 1);
        freeNames += (t ? ", x" : "x") + SubscriptDigits(freeColumns[size_t(t)] + 1);
    }
    solution.AnswerLines.push_back("Система имеет бесконечно много решений. "
                                   + std::string(free == 1 ? "Свободная переменная " : "Свободные переменные ")
                                   + freeNames + (free == 1 ? " может" : " могут") + " принимать любые значения.");
    solution.AnswerLines.push_back("Общее решение:");
    for (int32_t k = 0; k < rank; ++k)
        solution.AnswerLines.push_back("x" + SubscriptDigits(pivots[size_t(k)] + 1) + " = "
                                       + Expression(w, k, freeColumns, n));
    solution.AnswerLines.push_back(freeNames + " — " + (free == 1 ? "любое число." : "любые числа."));
    solution.GeneralSolution = StepMatrixOf(general);
}

void RankByGauss(TStepSolution& solution, TQMatrix& w)
{
    solution.Preamble.push_back("Элементарные преобразования строк не меняют ранга. Приведём матрицу к ступенчатому "
                                "виду: ранг равен числу ненулевых строк.");
    solution.Preamble.push_back(kPivotRule);
    TReduction reduction(solution, w, -1, false);
    // Forward elimination over all columns; the rank is the number of pivot columns found, one per
    // nonzero row.
    const auto pivots = reduction.Forward(w.Cols());
    const int32_t rank = int32_t(pivots.size());
    solution.AnswerLines.push_back("В ступенчатой матрице ненулевых строк: " + Row(rank) + ".");
    solution.AnswerLines.push_back("rang = " + Row(rank));
    // The rank as a fraction with denominator "1".
    solution.AnswerNumber = TFraction{std::to_string(rank), "1"};
}

void EchelonByGaussJordan(TStepSolution& solution, TQMatrix& w)
{
    solution.Preamble.push_back("Приведём матрицу к приведённому ступенчатому виду: каждый ведущий элемент равен 1, "
                                "остальные элементы его столбца — нули.");
    solution.Preamble.push_back(kPivotRule);
    TReduction reduction(solution, w, -1, false);
    bool stopped = false;
    // Without stopAtZero a column with no pivot is noted and skipped, so `stopped` stays false and
    // is not read; w ends in reduced row echelon form.
    reduction.Jordan(w.Cols(), false, stopped);
    solution.AnswerLines.push_back("Приведённый ступенчатый вид:");
    solution.AnswerMatrix = StepMatrixOf(w);
}

// Returns false, so a check can store the message and refuse in one statement.
bool Refuse(TMatrix& a, const std::string& message)
{
    a.ErrorText = message;
    return false;
}

// The order of the checks decides the message: a 3 x 2 matrix for the determinant is refused as
// not square before any size limit is tried. Faults of the right side are also stored in a's
// ErrorText.
bool Accepts(TStepMethod method, TMatrix& a, TMatrix* rightSide)
{
    const int32_t rows = a.Data.RowCount;
    const int32_t cols = a.Data.ColCount;
    if (rows == 0 || cols == 0)
        return Refuse(a, kEmpty);
    if (NeedsSquare(method) && rows != cols)
        return Refuse(a, kNotSquare);
    if (rows > kMaxStepSize || cols > kMaxStepSize)
        return Refuse(a, kTooLarge);
    // Every method in IsExpansion needs a square matrix, so checking the columns covers the rows.
    if (IsExpansion(method) && cols > kMaxExpansionStepSize)
        return Refuse(a, kExpansionTooLarge);
    if (!AllFinite(a))
        return Refuse(a, kExactNotFinite);
    if (!IsSystem(method))
        return true;
    if (!rightSide)
        return Refuse(a, kNoRightSide);
    if (rightSide->Data.ColCount != 1)
        return Refuse(a, kRightSideColumn);
    if (rightSide->Data.RowCount != rows)
        return Refuse(a, kSolveRowCount);
    if (!AllFinite(*rightSide))
        return Refuse(a, kExactNotFinite);
    return true;
}

} // namespace

// The first term takes a bare minus ("−x₂"), later ones a spaced sign (" − x₂").
void Sum(std::string& out, const std::string& term, bool negative)
{
    if (out.empty())
        out = negative ? kMinus + term : term;
    else
        out += (negative ? " − " : " + ") + term;
}

// The pivot variable equals the right side minus its row's coefficients times the free variables.
// A zero constant and zero coefficients are left out, and a coefficient 1 is not written. The row
// (1, 2, 0, −1 | 3) with free columns 1 and 3 gives "3 − 2·x₂ + x₄"; if nothing is left the result
// is "0".
std::string Expression(const TQMatrix& w, int32_t row, const std::vector<int32_t>& freeColumns, int32_t rhs)
{
    std::string out;
    if (rhs >= 0 && !fmpq_is_zero(w.At(row, rhs)))
        out = NumberWord(w.At(row, rhs));
    for (int32_t f : freeColumns) {
        TFmpq k;
        fmpq_neg(k.v, w.At(row, f));
        if (fmpq_is_zero(k.v))
            continue;
        const bool negative = fmpq_sgn(k.v) < 0;
        fmpq_abs(k.v, k.v);
        const std::string variable = "x" + SubscriptDigits(f + 1);
        Sum(out, fmpq_is_one(k.v) ? variable : NumberWord(k.v) + "·" + variable, negative);
    }
    return out.empty() ? "0" : out;
}

TStepMatrix StepMatrixOf(const TQMatrix& m, int32_t augmentedFrom)
{
    TStepMatrix out;
    out.Rows = m.Rows();
    out.Cols = m.Cols();
    out.AugmentedFrom = augmentedFrom;
    // Elements are stored row by row, Rows·Cols of them, each read with At(r, c).
    out.Elements.reserve(size_t(out.Rows) * size_t(out.Cols));
    for (int32_t r = 0; r < out.Rows; ++r)
        for (int32_t c = 0; c < out.Cols; ++c)
            out.Elements.push_back(FractionOfRational(m.At(r, c)));
    return out;
}

TStepMatrix DeterminantMatrixOf(const TQMatrix& m)
{
    TStepMatrix out = StepMatrixOf(m);
    out.Determinant = true;
    return out;
}

std::string NumberWord(const fmpq_t q)
{
    // Only a leading ASCII minus is replaced by the typographic one.
    std::string text = RationalText(q);
    if (!text.empty() && text[0] == '-')
        text.replace(0, 1, kMinus);
    return text;
}

std::string FactorWord(const fmpq_t q) { return fmpq_sgn(q) < 0 ? "(" + NumberWord(q) + ")" : NumberWord(q); }

void DeterminantOf(const TQMatrix& m, fmpq_t out)
{
    // A 0 x 0 matrix, such as the minor of a 1 x 1, has determinant 1 here without calling
    // fmpq_mat_det.
    if (m.Rows() == 0)
        fmpq_one(out);
    else
        fmpq_mat_det(out, m.M);
}

TQMatrix MinorOf(const TQMatrix& m, int32_t row, int32_t col)
{
    // The minor is one smaller each way; mr and mc count only the rows and columns that are kept.
    TQMatrix minor(m.Rows() - 1, m.Cols() - 1);
    for (int32_t r = 0, mr = 0; r < m.Rows(); ++r) {
        if (r == row)
            continue;
        for (int32_t c = 0, mc = 0; c < m.Cols(); ++c)
            if (c != col)
                fmpq_set(minor.At(mr, mc++), m.At(r, c));
        ++mr;
    }
    return minor;
}

std::string RowOperationPhrase(const TRowOperation& operation, bool determinant)
{
    // Scaling and adding carry their factor as a fraction; a factor that does not read back as a
    // rational gives an empty phrase.
    TFmpq factor;
    if (operation.Kind != TRowOperationKind::Swap && operation.Kind != TRowOperationKind::None
        && !RationalOfFraction(operation.Factor, factor.v))
        return "";
    const std::string target = std::to_string(operation.Target);
    const std::string source = std::to_string(operation.Source);
    switch (operation.Kind) {
    case TRowOperationKind::None:
        return "";
    case TRowOperationKind::Swap:
        // The smaller row number is written first, whichever row was the target.
        return "Поменяем местами строки " + std::to_string(std::min(operation.Target, operation.Source)) + " и "
            + std::to_string(std::max(operation.Target, operation.Source))
            + (determinant ? " (определитель меняет знак)" : "");
    case TRowOperationKind::Scale:
        if (fmpq_equal_si(factor.v, -1))
            return "Умножим строку " + target + " на −1";
        // 1/m with m whole: a division, as a student writes it.
        if (fmpz_is_pm1(fmpq_numref(factor.v))) {
            // The division is written with the reciprocal: a factor of 1/3 gives "на 3", and −1/3
            // gives "на −3".
            fmpq_inv(factor.v, factor.v);
            return "Разделим строку " + target + " на " + NumberWord(factor.v);
        }
        return "Умножим строку " + target + " на " + NumberWord(factor.v);
    case TRowOperationKind::AddMultiple: {
        // The sign picks subtracting or adding, and a magnitude of 1 is not written. Factor −2 for
        // row 3 with row 1 gives "Из строки 3 вычтем строку 1, умноженную на 2".
        const bool subtract = fmpq_sgn(factor.v) < 0;
        fmpq_abs(factor.v, factor.v);
        const std::string times = fmpq_is_one(factor.v) ? "" : ", умноженную на " + NumberWord(factor.v);
        if (subtract)
            return "Из строки " + target + " вычтем строку " + source + times;
        return "К строке " + target + " прибавим строку " + source + times;
    }
    }
    return "";
}

std::optional<TStepSolution> SolveBySteps(TStepMethod method, TMatrix& a, TMatrix* rightSide, char decimalSeparator)
{
    // Nothing is read or computed when the checks refuse; a.ErrorText then holds the message.
    if (!Accepts(method, a, rightSide))
        return std::nullopt;
    // The spectra library's answer for the same numbers, and its refusals (a
    // matrix that is not symmetric for Sylvester's criterion).
    std::optional<TSpectrum> spectrum;
    std::optional<TSylvester> criterion;
    // The spectrum or the criterion is computed from `a` as given, before the numbers are read. A
    // refusal leaves its own message in a.ErrorText and ends the call here.
    if (method == TStepMethod::EigenvaluesAndVectors && !(spectrum = ExactSpectrum(a)))
        return std::nullopt;
    if (method == TStepMethod::SylvesterCriterion && !(criterion = SylvesterCriterion(a)))
        return std::nullopt;
    TStepSolution solution;
    solution.Method = method;
    solution.Title = kMethodNames[size_t(method)] + (a.Data.Name.empty() ? "" : " — " + a.Data.Name);
    // One reading serves both the matrix and the right side, so a single preamble line lists both,
    // ahead of each method's own preamble.
    TFractionReading reading;
    TQMatrix q = ReadNumbers(a, reading);
    std::optional<TQMatrix> b;
    if (IsSystem(method))
        b.emplace(ReadNumbers(*rightSide, reading));
    if (!reading.Empty())
        solution.Preamble.push_back(reading.Line(decimalSeparator));
    // The plain start matrix; the inverse and system methods by Gauss replace it with their
    // augmented one.
    solution.Start = StepMatrixOf(q);
    switch (method) {
    case TStepMethod::DeterminantGauss:
        DeterminantByGauss(solution, q);
        break;
    case TStepMethod::DeterminantExpansion:
        ExpandDeterminant(solution, q);
        break;
    case TStepMethod::InverseGaussJordan:
        InverseByGaussJordan(solution, q);
        break;
    case TStepMethod::InverseAdjugate:
        AdjugateInverse(solution, q);
        break;
    case TStepMethod::SystemGauss:
        SystemByGauss(solution, q, *b);
        break;
    case TStepMethod::SystemCramer:
        CramerSolve(solution, q, *b);
        break;
    case TStepMethod::RankGauss:
        RankByGauss(solution, q);
        break;
    case TStepMethod::ReducedEchelon:
        EchelonByGaussJordan(solution, q);
        break;
    case TStepMethod::EigenvaluesAndVectors:
        EigenBySteps(solution, q, *spectrum, decimalSeparator);
        break;
    case TStepMethod::SylvesterCriterion:
        SylvesterBySteps(solution, q, *criterion);
        break;
    }
    return solution;
}
