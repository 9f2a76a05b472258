/*
 * Holds the tile menu's computation rows as fixed arrays, hands them out as spans, and fills in
 * the hint a new tile gets. Each row is positional aggregate data whose captureless lambda
 * converts to the row's function pointer. In-place rows change the focused matrix, new-tile rows
 * return a fresh matrix, and two-matrix rows combine it with a picked one. FillHint turns a row's
 * hint, the focused title and the answers into the new tile's text.
 */
#include "ComputeTable.h"

#include "Matrix.h"

namespace {

// A copy that takes elements, sizes, name and comment, but no position.
std::unique_ptr<TMatrix> CopyOf(const TMatrix& m)
{
    auto copy = std::make_unique<TMatrix>();
    copy->Assign(m, false, true);
    return copy;
}

// Fields in order are Item, Ask, Run, ErrorTest, Check and UndoesItself; a row that stops early
// gets Check Nothing and UndoesItself false. Rows with TAsk::Nothing ignore the answers.
const TInPlaceCommand kInPlace[] = {
    {"N9", TAsk::Nothing, [](TMatrix& m, const TAnswers&) { m.Inverse(true); }, true, TCheck::Inverse},
    {"N8", TAsk::Nothing, [](TMatrix& m, const TAnswers&) { m.Transpose(true); }, false, TCheck::Nothing, true},
    {"N7", TAsk::Nothing, [](TMatrix& m, const TAnswers&) { m.CofactorMatrix(true); }, true},
    {"N16", TAsk::Factor, [](TMatrix& m, const TAnswers& a) { m.MulNumber(true, a.Factor); }, false},
    {"N32", TAsk::Rows, [](TMatrix& m, const TAnswers& a) { m.SwapRows(a.A, a.B); }, false, TCheck::Nothing,
     true},
    {"N33", TAsk::Columns, [](TMatrix& m, const TAnswers& a) { m.SwapColumns(a.A, a.B); }, false,
     TCheck::Nothing, true},
};

// Fields in order are Item, Ask, Make, ErrorTest, Hint and Check. The engine calls with false must
// hand back a new matrix, since Make returns a unique_ptr.
const TNewTileCommand kNewTile[] = {
    {"N19", TAsk::Nothing, [](TMatrix& m, const TAnswers&) { return m.Inverse(false); }, true,
     "Матрица, обратная \"{title}\"", TCheck::Inverse},
    {"N20", TAsk::Nothing, [](TMatrix& m, const TAnswers&) { return m.Transpose(false); }, false,
     "Транспонированная матрица \"{title}\""},
    {"N21", TAsk::Nothing, [](TMatrix& m, const TAnswers&) { return m.CofactorMatrix(false); }, true,
     "Матрица алг. дополнений для \"{title}\""},
    {"N17", TAsk::Factor, [](TMatrix& m, const TAnswers& a) { return m.MulNumber(false, a.Factor); }, false,
     "Умноженная матрица \"{title}\""},
    {"N30", TAsk::Rows,
     [](TMatrix& m, const TAnswers& a) {
         // The swap works on a copy, so the focused matrix is left as it was.
         auto copy = CopyOf(m);
         copy->SwapRows(a.A, a.B);
         return copy;
     },
     false, "Матрица перестановки строк {a} и {b} в матрице \"{title}\""},
    {"N31", TAsk::Columns,
     [](TMatrix& m, const TAnswers& a) {
         auto copy = CopyOf(m);
         copy->SwapColumns(a.A, a.B);
         return copy;
     },
     false, "Матрица перестановки столбцов {a} и {b} в матрице \"{title}\""},
    {"N23", TAsk::Nothing, [](TMatrix& m, const TAnswers&) { return CopyOf(m); }, false,
     "Копия матрицы \"{title}\""},
    // Exact rational arithmetic, rounded once.
    {"N54", TAsk::Nothing, [](TMatrix& m, const TAnswers&) { return m.ExactInverse(); }, true,
     "Точная обратная матрица \"{title}\""},
};

// The focused matrix is the left operand and the picked one the second, which matters for product,
// difference and the system: for "N15" the result is m minus s.
const TTwoMatrixCommand kTwoMatrix[] = {
    {"N13", "Выберите 2ой множитель", [](TMatrix& m, const TMatrix& s) { return m.Product(s, false); },
     "Произведение матриц \"{title}\" и \"{name2}\""},
    {"N14", "Выберите 2ое слагаемое", [](TMatrix& m, const TMatrix& s) { return m.Sum(s, false); },
     "Сумма матриц \"{title}\" и \"{name2}\""},
    {"N15", "Выберите вычитаемое", [](TMatrix& m, const TMatrix& s) { return m.Difference(s, false); },
     "Разность матриц \"{title}\" и \"{name2}\""},
    {"N56", "Выберите правую часть системы", [](TMatrix& m, const TMatrix& s) { return m.Solve(s); },
     "Решение системы с матрицей \"{title}\" и правой частью \"{name2}\""},
};

} // namespace

// The spans view the static arrays, so they stay valid for the whole run.
std::span<const TInPlaceCommand> InPlaceCommands() { return kInPlace; }
std::span<const TNewTileCommand> NewTileCommands() { return kNewTile; }
std::span<const TTwoMatrixCommand> TwoMatrixCommands() { return kTwoMatrix; }

// The hint is decoded as UTF-8 because the tables hold Cyrillic literals.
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
    // The scan goes left to right, and a matched key is replaced once and skipped. An inserted
    // value is never scanned again, so a title "{b}" stays "{b}" and does not become B's number.
    // Braces that match no key, such as "{x}", are copied one character at a time.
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
