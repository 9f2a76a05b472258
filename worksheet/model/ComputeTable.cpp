/*
 * Lays out the worksheet's computation commands as constant rows of six kinds: in place, new tile,
 * several factors, two matrices, message and step by step. Each row holds an optional question, a
 * lambda that calls the matrix engine, and flags for engine errors, checks and approximation. A
 * row's functions are plain function pointers, so each lambda must capture nothing. The rows are
 * listed in static arrays whose order the six span accessors hand out as menu order. A caller runs
 * a row's function on the tile's matrix with the gathered TAnswers, then builds the result's
 * caption from the row's Hint with FillHint.
 */
#include "ComputeTable.h"

#include "Decompositions.h"
#include "ExactForms.h"
#include "Matrix.h"
#include "SpectrumAnswers.h"
#include "StepSolutions.h"

// Each question's initial texts prefill its answer fields; the row and column questions start on 1
// and 2, so the default answer names two different lines.
const TQuestion kAskFactor{.Kind = TAsk::Factor, .Caption = "Cомножитель", .First = "Введите сомножитель",
                           .FirstInitial = "1"};
const TQuestion kAskRows{.Kind = TAsk::Rows, .Caption = "Обмена строк", .First = "Выберите 1 строку",
                         .FirstInitial = "1", .Second = "Выберите 2 строку", .SecondInitial = "2"};
const TQuestion kAskColumns{.Kind = TAsk::Columns, .Caption = "Обмена столбцов", .First = "Выберите 1 столбец",
                            .FirstInitial = "1", .Second = "Выберите 2 столбец", .SecondInitial = "2"};
const TQuestion kAskPower{.Kind = TAsk::Power, .Caption = "Степень матрицы",
                          .First = "Введите показатель степени (целое число, можно отрицательное)", .FirstInitial = "2"};
// The cell question has no initial text and no second answer: its answers are the clicked cell's
// column and row, in TAnswers::A and B.
const TQuestion kAskCell{.Kind = TAsk::Cell, .Caption = "Алгебраическое дополнение",
                         .First = "Сначала выберите элемент матрицы: щёлкните по его ячейке левой кнопкой мыши.",
                         .FirstInitial = ""};

namespace {

// A copy that takes elements, sizes, name and comment, but no position.
std::unique_ptr<TMatrix> CopyOf(const TMatrix& m)
{
    // A fresh object owned by the caller, so a new-tile row can hand it back as its result.
    auto copy = std::make_unique<TMatrix>();
    copy->Assign(m, false, true);
    return copy;
}

// The exact determinant; beyond the range of double, its decimal text. A
// matrix with no exact value keeps the engine's error pending.
TMessageValue ExactDeterminantValue(TMatrix& m)
{
    TMessageValue value{m.ExactDeterminant()};
    // Checked right after ExactDeterminant, so the text replaces the number only when that call
    // left an error; Number is reset to 0 so the text alone stands for the value.
    if (m.HasError(true)) {
        value.Text = m.ExactDeterminantText(17);
        value.Number = 0.0;
    }
    return value;
}

// The exact value of an exact matrix's result; nothing when the engine left
// an error, which the path shows.
TMessageValue FractionValue(const std::optional<TFraction>& value)
{
    // An empty optional yields a default value: Number 0, no Text and no Exact.
    if (!value)
        return {};
    // Both fields are filled: the fraction for the exact display, and its double for everything
    // that reads Number.
    return TMessageValue{.Number = FractionToDouble(*value), .Exact = *value};
}

// Pairs names with matrices by position and moves each matrix into its factor, leaving the sources
// moved-from; every factor gets the same Approximate flag. For {"Q", "R"} with {&f->Q, &f->R}, the
// result is two factors named Q and R, in that order. The matrix list must be at least as long as
// the name list, since its iterator is advanced once per name without a check.
std::vector<TFactor> Factors(std::initializer_list<const char*> names, std::initializer_list<TMatrix*> matrices,
                             bool approximate)
{
    std::vector<TFactor> factors;
    auto matrix = matrices.begin();
    for (const char* name : names) {
        TFactor& factor = factors.emplace_back();
        factor.Name = name;
        factor.Matrix = std::move(**matrix++);
        factor.Approximate = approximate;
    }
    return factors;
}

} // namespace

namespace Compute {

// In-place rows pass true to the engine calls that the new-tile rows below call with false to get
// a separate result matrix. ErrorTest marks calls that may leave an engine error; Check asks for
// the result to be compared with the exact inverse.
const TInPlaceCommand InverseInPlace{
    .Run = [](TMatrix& m, const TAnswers&) { m.Inverse(true); },
    .ErrorTest = true,
    .Check = TCheck::Inverse,
};
// Transposing twice restores the matrix, so its undo step can simply run the command again.
const TInPlaceCommand TransposeInPlace{
    .Run = [](TMatrix& m, const TAnswers&) { m.Transpose(true); },
    .UndoesItself = true,
};
const TInPlaceCommand CofactorsInPlace{
    .Run = [](TMatrix& m, const TAnswers&) { m.CofactorMatrix(true); },
    .ErrorTest = true,
};
const TInPlaceCommand ScaleInPlace{
    .Ask = &kAskFactor,
    .Run =
        [](TMatrix& m, const TAnswers& a) {
            // An exact tile carries ExactFactor, so its elements stay fractions; otherwise the
            // double Factor is used.
            a.ExactFactor ? m.MulFraction(true, *a.ExactFactor) : m.MulNumber(true, a.Factor);
        },
};
const TInPlaceCommand SwapRowsInPlace{
    .Ask = &kAskRows,
    .Run = [](TMatrix& m, const TAnswers& a) { m.SwapRows(a.A, a.B); },
    .UndoesItself = true,
};
const TInPlaceCommand SwapColumnsInPlace{
    .Ask = &kAskColumns,
    .Run = [](TMatrix& m, const TAnswers& a) { m.SwapColumns(a.A, a.B); },
    .UndoesItself = true,
};

const TNewTileCommand Inverse{
    .Make = [](TMatrix& m, const TAnswers&) { return m.Inverse(false); },
    .ErrorTest = true,
    .Hint = "Матрица, обратная \"{title}\"",
    .Check = TCheck::Inverse,
};
const TNewTileCommand Transpose{
    .Make = [](TMatrix& m, const TAnswers&) { return m.Transpose(false); },
    .Hint = "Транспонированная матрица \"{title}\"",
};
const TNewTileCommand Cofactors{
    .Make = [](TMatrix& m, const TAnswers&) { return m.CofactorMatrix(false); },
    .ErrorTest = true,
    .Hint = "Матрица алг. дополнений для \"{title}\"",
};
const TNewTileCommand Scaled{
    .Ask = &kAskFactor,
    .Make =
        [](TMatrix& m, const TAnswers& a) {
            return a.ExactFactor ? m.MulFraction(false, *a.ExactFactor) : m.MulNumber(false, a.Factor);
        },
    .Hint = "Умноженная матрица \"{title}\"",
};
const TNewTileCommand SwappedRows{
    .Ask = &kAskRows,
    .Make =
        [](TMatrix& m, const TAnswers& a) {
            // The swap runs on a copy, so the source tile keeps its order; the copy has no
            // position of its own.
            auto copy = CopyOf(m);
            copy->SwapRows(a.A, a.B);
            return copy;
        },
    .Hint = "Матрица перестановки строк {a} и {b} в матрице \"{title}\"",
};
const TNewTileCommand SwappedColumns{
    .Ask = &kAskColumns,
    .Make =
        [](TMatrix& m, const TAnswers& a) {
            auto copy = CopyOf(m);
            copy->SwapColumns(a.A, a.B);
            return copy;
        },
    .Hint = "Матрица перестановки столбцов {a} и {b} в матрице \"{title}\"",
};
const TNewTileCommand Copy{
    .Make = [](TMatrix& m, const TAnswers&) { return CopyOf(m); },
    .Hint = "Копия матрицы \"{title}\"",
};
// Exact rational arithmetic, rounded once.
const TNewTileCommand ExactInverse{
    .Make = [](TMatrix& m, const TAnswers&) { return m.ExactInverse(); },
    .ErrorTest = true,
    .Hint = "Точная обратная матрица \"{title}\"",
};

// Echelon form and kernel are exact; a plain tile is read as the simplest
// fractions of its numbers, as a student means 0,1 to be 1/10.
const TNewTileCommand Echelon{
    .Make =
        [](TMatrix& m, const TAnswers&) {
            // MakeExact is called on the tile's own matrix, not on a copy. If the conversion
            // leaves an error, nullptr is returned and the reduction never runs, which is why the
            // row sets ErrorTest.
            m.MakeExact();
            return m.HasError(false) ? nullptr : ::ReducedRowEchelon(m);
        },
    .ErrorTest = true,
    .Hint = "Ступенчатый вид матрицы \"{title}\"",
};
// The exponent comes from the Power question in a.A and may be negative; the hint shows it through
// {a}.
const TNewTileCommand Power{
    .Ask = &kAskPower,
    .Make = [](TMatrix& m, const TAnswers& a) { return ::Power(m, a.A); },
    .ErrorTest = true,
    .Hint = "Матрица \"{title}\" в степени {a}",
};
// Approximate makes the hint of a result made from an exact tile say that it was computed in
// floating point.
const TNewTileCommand PseudoInverse{
    .Make = [](TMatrix& m, const TAnswers&) { return ::PseudoInverse(m); },
    .ErrorTest = true,
    .Hint = "Псевдообратная матрица \"{title}\"",
    .Approximate = true,
};
const TNewTileCommand Eigenvalues{
    .Make = [](TMatrix& m, const TAnswers&) { return ::Eigenvalues(m); },
    .ErrorTest = true,
    .Hint = "Собственные значения матрицы \"{title}\"",
    .Approximate = true,
};
// Integer eigenvectors, exactly, where every eigenvalue is rational; unit
// vectors in floating point otherwise.
const TNewTileCommand Eigenvectors{
    .Make = [](TMatrix& m, const TAnswers&) { return EigenvectorsTile(m); },
    .ErrorTest = true,
    .Hint = "Собственные векторы матрицы \"{title}\"",
    .Approximate = true,
};
const TNewTileCommand NullSpace{
    .Make =
        [](TMatrix& m, const TAnswers&) {
            // Same order as Echelon: convert first, and give up with nullptr when the conversion
            // failed.
            m.MakeExact();
            return m.HasError(false) ? nullptr : ::NullSpaceBasis(m);
        },
    .ErrorTest = true,
    .Hint = "Базис ядра матрицы \"{title}\"",
};

// An exact tile gets its LU factors exactly when they exist without
// exchanging rows; otherwise, and on a plain tile, with partial pivoting.
const TFactorsCommand LuFactors{
    .Make =
        [](TMatrix& m) {
            // The exact attempt runs only on an exact tile. When it yields nothing, control falls
            // through to the pivoted factorization, whose factors are marked approximate exactly
            // when the tile was exact; a plain tile thus gets pivoted factors with Approximate
            // false.
            if (m.IsExact())
                if (auto exact = ::ExactLuWithoutPivoting(m))
                    return Factors({"P", "L", "U"}, {&exact->P, &exact->L, &exact->U}, false);
            auto f = ::LuFactors(m);
            // An empty list is the failure result of every factors row here.
            return f ? Factors({"P", "L", "U"}, {&f->P, &f->L, &f->U}, m.IsExact()) : std::vector<TFactor>{};
        },
    .Hint = "LU-разложение матрицы \"{title}\" (P·A = L·U): {factor}",
};
const TFactorsCommand QrFactors{
    .Make =
        [](TMatrix& m) {
            auto f = ::QrFactors(m);
            return f ? Factors({"Q", "R"}, {&f->Q, &f->R}, m.IsExact()) : std::vector<TFactor>{};
        },
    .Hint = "QR-разложение матрицы \"{title}\" (A = Q·R): {factor}",
};
const TFactorsCommand CholeskyFactor{
    .Make =
        [](TMatrix& m) {
            // Cholesky has a single factor, passed as the raw pointer held by l.
            auto l = ::CholeskyFactor(m);
            return l ? Factors({"L"}, {l.get()}, m.IsExact()) : std::vector<TFactor>{};
        },
    .Hint = "Разложение Холецкого матрицы \"{title}\" (A = L·Lᵀ): {factor}",
};
const TFactorsCommand SvdFactors{
    .Make =
        [](TMatrix& m) {
            auto f = ::SvdFactors(m);
            return f ? Factors({"U", "S", "V"}, {&f->U, &f->S, &f->V}, m.IsExact()) : std::vector<TFactor>{};
        },
    .Hint = "Сингулярное разложение матрицы \"{title}\" (A = U·S·Vᵀ): {factor}",
};

// The tile's matrix is the left operand and the picked one the right. This matters for Product and
// Difference, whose results are m·s and m − s.
const TTwoMatrixCommand Product{
    .PickerPrompt = "Выберите 2ой множитель",
    .Make = [](TMatrix& m, const TMatrix& s) { return m.Product(s, false); },
    .Hint = "Произведение матриц \"{title}\" и \"{name2}\"",
};
const TTwoMatrixCommand Sum{
    .PickerPrompt = "Выберите 2ое слагаемое",
    .Make = [](TMatrix& m, const TMatrix& s) { return m.Sum(s, false); },
    .Hint = "Сумма матриц \"{title}\" и \"{name2}\"",
};
const TTwoMatrixCommand Difference{
    .PickerPrompt = "Выберите вычитаемое",
    .Make = [](TMatrix& m, const TMatrix& s) { return m.Difference(s, false); },
    .Hint = "Разность матриц \"{title}\" и \"{name2}\"",
};
// The picker's question for a system's right-hand side, the same wherever a system is solved.
constexpr const char* kRightSidePrompt = "Выберите правую часть системы";

// The tile's matrix holds the coefficients and the picked matrix the right-hand side.
const TTwoMatrixCommand Solve{
    .PickerPrompt = kRightSidePrompt,
    .Make = [](TMatrix& m, const TMatrix& s) { return m.Solve(s); },
    .Hint = "Решение системы с матрицей \"{title}\" и правой частью \"{name2}\"",
};

const TTwoMatrixCommand LeastSquares{
    .PickerPrompt = kRightSidePrompt,
    .Make = [](TMatrix& m, const TMatrix& s) { return ::LeastSquares(m, s); },
    .Hint = "Решение методом наименьших квадратов системы с матрицей \"{title}\" и правой частью \"{name2}\"",
    .Approximate = true,
};

const TMessageCommand Determinant{
    .Compute =
        [](TMatrix& m, const TAnswers&) {
            // An exact tile returns the fraction, or an empty value after an engine error; a plain
            // tile puts the double in Number.
            return m.IsExact() ? FractionValue(m.DeterminantFraction()) : TMessageValue{m.Determinant()};
        },
    .Caption = "Определитель",
    .Text = "Определитель равен ",
    .Check = TCheck::Determinant,
};
const TMessageCommand Cofactor{
    .Ask = &kAskCell,
    .Compute =
        [](TMatrix& m, const TAnswers& a) {
            // A is the clicked cell's column and B its row, passed in that order to both engine
            // calls.
            return m.IsExact() ? FractionValue(m.CofactorFraction(a.A, a.B)) : TMessageValue{m.Cofactor(a.A, a.B)};
        },
    .Caption = "Алгебраическое дополнение",
    .Text = "Алгебраическое дополнение равно ",
    .Check = TCheck::Cofactor,
};
const TMessageCommand ExactDeterminant{
    .Compute =
        [](TMatrix& m, const TAnswers&) {
            // Unlike Determinant, a plain tile also gets an exact value here, through
            // ExactDeterminantValue, with decimal text when the value exceeds the range of double.
            return m.IsExact() ? FractionValue(m.DeterminantFraction()) : ExactDeterminantValue(m);
        },
    .Caption = "Точный определитель",
    .Text = "Точный определитель равен ",
};
// The integer rank is widened to double, since Number is the only single-value field.
const TMessageCommand Rank{
    .Compute = [](TMatrix& m, const TAnswers&) { return TMessageValue{double(m.Rank())}; },
    .Caption = "Ранг",
    .Text = "Ранг матрицы равен ",
};

const TMessageCommand Trace{
    .Compute =
        [](TMatrix& m, const TAnswers&) {
            // The exact trace is taken only for a square exact matrix; any other matrix goes to
            // the floating-point ::Trace.
            return m.IsExact() && m.IsSquare() ? FractionValue(m.TraceFraction()) : TMessageValue{::Trace(m)};
        },
    .Caption = "След",
    .Text = "След матрицы равен ",
};
const TMessageCommand Norms{
    .Compute =
        [](TMatrix& m, const TAnswers&) {
            TMessageValue value;
            // Five named lines take the place of Number, which stays 0, and the row's Text is
            // empty.
            value.Lines = {{"‖A‖₁", ::Norm(m, TNorm::One)},
                           {"‖A‖₂", ::Norm(m, TNorm::Two)},
                           {"‖A‖∞", ::Norm(m, TNorm::Infinity)},
                           {"‖A‖F", ::Norm(m, TNorm::Frobenius)},
                           {"cond₂(A)", ::ConditionNumber2(m)}};
            return value;
        },
    .Caption = "Нормы и число обусловленности",
    .Text = "",
};
const TMessageCommand CharacteristicPolynomial{
    .Compute =
        [](TMatrix& m, const TAnswers&) {
            TMessageValue value;
            const auto coefficients = ::CharacteristicPolynomial(m);
            // Without coefficients the value stays empty, and no tile is offered because Offered
            // stays null.
            if (!coefficients)
                return value;
            value.Text = PolynomialText(*coefficients);
            // The same coefficients become the offered row, which the Offer question lets the user
            // turn into a tile captioned by OfferHint.
            value.Offered = CoefficientsRow(*coefficients);
            return value;
        },
    .Caption = "Характеристический многочлен",
    .Text = "Характеристический многочлен: ",
    .Offer = "Сделать матрицу из коэффициентов многочлена?",
    .OfferHint = "Коэффициенты характеристического многочлена матрицы \"{title}\"",
};

// Step rows carry only their method. The two system methods also ask for a right-hand side; the
// others keep PickerPrompt null.
const TStepCommand StepsDeterminantGauss{TStepMethod::DeterminantGauss};
const TStepCommand StepsDeterminantExpansion{TStepMethod::DeterminantExpansion};
const TStepCommand StepsInverseGaussJordan{TStepMethod::InverseGaussJordan};
const TStepCommand StepsInverseAdjugate{TStepMethod::InverseAdjugate};
const TStepCommand StepsSystemGauss{TStepMethod::SystemGauss, kRightSidePrompt};
const TStepCommand StepsSystemCramer{TStepMethod::SystemCramer, kRightSidePrompt};
const TStepCommand StepsRank{TStepMethod::RankGauss};
const TStepCommand StepsReducedEchelon{TStepMethod::ReducedEchelon};

} // namespace Compute

namespace {

// Each array's order is the menu order handed out below; a row defined above appears in no menu
// until it is listed here.
const TInPlaceCommand* const kInPlace[] = {
    &Compute::InverseInPlace, &Compute::TransposeInPlace, &Compute::CofactorsInPlace,
    &Compute::ScaleInPlace,   &Compute::SwapRowsInPlace,  &Compute::SwapColumnsInPlace,
};
const TNewTileCommand* const kNewTile[] = {
    &Compute::Inverse,        &Compute::Transpose, &Compute::Cofactors,   &Compute::Scaled,
    &Compute::SwappedRows,    &Compute::SwappedColumns, &Compute::Copy, &Compute::ExactInverse,
    &Compute::Echelon,        &Compute::Power,     &Compute::PseudoInverse, &Compute::Eigenvalues,
    &Compute::Eigenvectors,   &Compute::NullSpace,
};
const TTwoMatrixCommand* const kTwoMatrix[] = {
    &Compute::Product, &Compute::Sum, &Compute::Difference, &Compute::Solve, &Compute::LeastSquares,
};
const TMessageCommand* const kMessage[] = {
    &Compute::Determinant, &Compute::Cofactor, &Compute::ExactDeterminant, &Compute::Rank,
    &Compute::Trace,       &Compute::Norms,    &Compute::CharacteristicPolynomial,
    &Compute::EigenvaluesMessage, &Compute::EigenvectorsMessage, &Compute::SylvesterMessage,
};
const TFactorsCommand* const kFactors[] = {
    &Compute::LuFactors, &Compute::QrFactors, &Compute::CholeskyFactor, &Compute::SvdFactors,
    &Compute::DiagonalForm, &Compute::JordanFactors, &Compute::Orthogonalization,
};

const TStepCommand* const kSteps[] = {
    &Compute::StepsDeterminantGauss,   &Compute::StepsDeterminantExpansion, &Compute::StepsInverseGaussJordan,
    &Compute::StepsInverseAdjugate,    &Compute::StepsSystemGauss,          &Compute::StepsSystemCramer,
    &Compute::StepsRank,               &Compute::StepsReducedEchelon,
    &Compute::StepsEigen,              &Compute::StepsSylvester,
};

} // namespace

// The spans view static arrays, so they stay valid for the whole run of the program.
std::span<const TInPlaceCommand* const> InPlaceCommands() { return kInPlace; }
std::span<const TNewTileCommand* const> NewTileCommands() { return kNewTile; }
std::span<const TTwoMatrixCommand* const> TwoMatrixCommands() { return kTwoMatrix; }
std::span<const TMessageCommand* const> MessageCommands() { return kMessage; }
std::span<const TFactorsCommand* const> FactorsCommands() { return kFactors; }
std::span<const TStepCommand* const> StepCommands() { return kSteps; }

// Scans the hint once from left to right. At each position the keys are tried in table order: a
// match is replaced by its value and skipped, and any other character is copied. Replaced text is
// never scanned again. With hint "Матрица \"{title}\" в степени {a}", title "B{a}" and A = 3, the
// result is Матрица "B{a}" в степени 3.
QString FillHint(const char* hint, const QString& title, const TAnswers& answers, const QString& name2,
                 const QString& factor)
{
    const QString pattern = QString::fromUtf8(hint);
    const std::pair<QString, QString> pieces[] = {
        {QStringLiteral("{title}"), title},
        {QStringLiteral("{a}"), QString::number(answers.A)},
        {QStringLiteral("{b}"), QString::number(answers.B)},
        {QStringLiteral("{name2}"), name2},
        {QStringLiteral("{factor}"), factor},
    };
    QString result;
    for (qsizetype i = 0; i < pattern.size();) {
        bool replaced = false;
        for (const auto& [key, value] : pieces)
            if (pattern.mid(i, key.size()) == key) {
                result += value;
                i += key.size();
                replaced = true;
                break;
            }
        // An unknown piece such as {x} is copied one character at a time.
        if (!replaced)
            result += pattern[i++];
    }
    return result;
}
