#include "ComputeTable.h"

#include "Matrix.h"

const TQuestion kAskFactor{.Kind = TAsk::Factor, .Caption = "Cомножитель", .First = "Введите сомножитель",
                           .FirstInitial = "1"};
const TQuestion kAskRows{.Kind = TAsk::Rows, .Caption = "Обмена строк", .First = "Выберите 1 строку",
                         .FirstInitial = "1", .Second = "Выберите 2 строку", .SecondInitial = "2"};
const TQuestion kAskColumns{.Kind = TAsk::Columns, .Caption = "Обмена столбцов", .First = "Выберите 1 столбец",
                            .FirstInitial = "1", .Second = "Выберите 2 столбец", .SecondInitial = "2"};
const TQuestion kAskCell{.Kind = TAsk::Cell, .Caption = "Алгебраическое дополнение",
                         .First = "Сначала выберите элемент матрицы: щёлкните по его ячейке левой кнопкой мыши.",
                         .FirstInitial = ""};

namespace {

// A copy that takes elements, sizes, name and comment, but no position.
std::unique_ptr<TMatrix> CopyOf(const TMatrix& m)
{
    auto copy = std::make_unique<TMatrix>();
    copy->Assign(m, false, true);
    return copy;
}

// The exact determinant; beyond the range of double, its decimal text. A
// matrix with no exact value keeps the engine's error pending.
TMessageValue ExactDeterminantValue(TMatrix& m)
{
    TMessageValue value{m.ExactDeterminant()};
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
    if (!value)
        return {};
    return TMessageValue{.Number = FractionToDouble(*value), .Exact = *value};
}

} // namespace

namespace Compute {

const TInPlaceCommand InverseInPlace{
    .Run = [](TMatrix& m, const TAnswers&) { m.Inverse(true); },
    .ErrorTest = true,
    .Check = TCheck::Inverse,
};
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
const TTwoMatrixCommand Solve{
    .PickerPrompt = "Выберите правую часть системы",
    .Make = [](TMatrix& m, const TMatrix& s) { return m.Solve(s); },
    .Hint = "Решение системы с матрицей \"{title}\" и правой частью \"{name2}\"",
};

const TMessageCommand Determinant{
    .Compute =
        [](TMatrix& m, const TAnswers&) {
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
            return m.IsExact() ? FractionValue(m.CofactorFraction(a.A, a.B)) : TMessageValue{m.Cofactor(a.A, a.B)};
        },
    .Caption = "Алгебраическое дополнение",
    .Text = "Алгебраическое дополнение равно ",
    .Check = TCheck::Cofactor,
};
const TMessageCommand ExactDeterminant{
    .Compute =
        [](TMatrix& m, const TAnswers&) {
            return m.IsExact() ? FractionValue(m.DeterminantFraction()) : ExactDeterminantValue(m);
        },
    .Caption = "Точный определитель",
    .Text = "Точный определитель равен ",
};
const TMessageCommand Rank{
    .Compute = [](TMatrix& m, const TAnswers&) { return TMessageValue{double(m.Rank())}; },
    .Caption = "Ранг",
    .Text = "Ранг матрицы равен ",
};

} // namespace Compute

namespace {

const TInPlaceCommand* const kInPlace[] = {
    &Compute::InverseInPlace, &Compute::TransposeInPlace, &Compute::CofactorsInPlace,
    &Compute::ScaleInPlace,   &Compute::SwapRowsInPlace,  &Compute::SwapColumnsInPlace,
};
const TNewTileCommand* const kNewTile[] = {
    &Compute::Inverse,        &Compute::Transpose, &Compute::Cofactors,   &Compute::Scaled,
    &Compute::SwappedRows,    &Compute::SwappedColumns, &Compute::Copy, &Compute::ExactInverse,
};
const TTwoMatrixCommand* const kTwoMatrix[] = {
    &Compute::Product, &Compute::Sum, &Compute::Difference, &Compute::Solve,
};
const TMessageCommand* const kMessage[] = {
    &Compute::Determinant, &Compute::Cofactor, &Compute::ExactDeterminant, &Compute::Rank,
};

} // namespace

std::span<const TInPlaceCommand* const> InPlaceCommands() { return kInPlace; }
std::span<const TNewTileCommand* const> NewTileCommands() { return kNewTile; }
std::span<const TTwoMatrixCommand* const> TwoMatrixCommands() { return kTwoMatrix; }
std::span<const TMessageCommand* const> MessageCommands() { return kMessage; }

QString FillHint(const char* hint, const QString& title, const TAnswers& answers, const QString& name2)
{
    const QString pattern = QString::fromUtf8(hint);
    const std::pair<QString, QString> pieces[] = {
        {QStringLiteral("{title}"), title},
        {QStringLiteral("{a}"), QString::number(answers.A)},
        {QStringLiteral("{b}"), QString::number(answers.B)},
        {QStringLiteral("{name2}"), name2},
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
        if (!replaced)
            result += pattern[i++];
    }
    return result;
}
