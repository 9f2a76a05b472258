// The computation commands of the tile menu: the message commands, and the
// one shared path for each kind of table row (in place, new tile, with a
// second matrix).
#include "MainUnit.h"

#include <QAction>

#include "ComputeTable.h"
#include "Errors.h"
#include "GridIO.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "NumberText.h"
#include "Platform.h"
#include "PrecisionWarnings.h"
#include "UndoSteps.h"

namespace {

// Numbers in messages: up to 15 significant digits, regional separator.
QString MessageNumber(double value)
{
    return QString::fromStdString(FormatGeneral(value, 15, GridDecimalSeparator()));
}

int32_t AskInteger(TPlatform& platform, const QString& caption, const QString& prompt, const QString& initial)
{
    return ReadInteger(platform.InputBox(caption, prompt, initial).toStdString());
}

// Runs one engine computation under the busy sign. An engine error is shown
// and gives no value.
template <class Compute>
auto Computed(TPlatform& platform, TMatrix& matrix, Compute compute) -> std::optional<decltype(compute())>
{
    std::optional<decltype(compute())> value;
    {
        TBusy busy(platform);
        value = compute();
    }
    if (matrix.HasError(false)) {
        matrix.ShowError();
        return std::nullopt;
    }
    return value;
}

void ShowResult(TPlatform& platform, const QString& caption, const QString& text)
{
    platform.MessageBox(text, caption, TMsgIcon::Information);
}

} // namespace

void TForm1::ConnectComputations()
{
    for (const TInPlaceCommand& command : InPlaceCommands())
        OnItem(MenuItem(QString::fromLatin1(command.Item)), [this, &command] { RunInPlace(command); });
    for (const TNewTileCommand& command : NewTileCommands())
        OnItem(MenuItem(QString::fromLatin1(command.Item)), [this, &command] { RunNewTile(command); });
    for (const TTwoMatrixCommand& command : TwoMatrixCommands())
        OnItem(MenuItem(QString::fromLatin1(command.Item)), [this, &command] { RunWithSecond(command); });
}

std::optional<TAnswers> TForm1::AskAnswers(TAsk ask, TMatrix& matrix)
{
    TAnswers answers;
    int32_t count = 0;
    switch (ask) {
    case TAsk::Nothing:
        return answers;
    case TAsk::Factor:
        answers.Factor = ReadReal(platform_.InputBox(QStringLiteral("Cомножитель"), QStringLiteral("Введите сомножитель"),
                                                     QStringLiteral("1"))
                                      .toStdString(),
                                  GridDecimalSeparator());
        return answers;
    case TAsk::Rows:
        answers.A = AskInteger(platform_, QStringLiteral("Обмена строк"), QStringLiteral("Выберите 1 строку"),
                               QStringLiteral("1"));
        answers.B = AskInteger(platform_, QStringLiteral("Обмена строк"), QStringLiteral("Выберите 2 строку"),
                               QStringLiteral("2"));
        count = matrix.Data.RowCount;
        break;
    case TAsk::Columns:
        answers.A = AskInteger(platform_, QStringLiteral("Обмена столбцов"), QStringLiteral("Выберите 1 столбец"),
                               QStringLiteral("1"));
        answers.B = AskInteger(platform_, QStringLiteral("Обмена столбцов"), QStringLiteral("Выберите 2 столбец"),
                               QStringLiteral("2"));
        count = matrix.Data.ColCount;
        break;
    }
    // Both line numbers are checked before anything changes: below 1 is the
    // range error, above the count the engine's element-access message, once.
    if (answers.A < 1 || answers.B < 1)
        throw ERangeError();
    for (const int32_t line : {answers.A, answers.B})
        if (line > count) {
            if (ask == TAsk::Rows)
                matrix.GetElement(1, line);
            else
                matrix.GetElement(line, 1);
            return std::nullopt;
        }
    return answers;
}

void TForm1::RunInPlace(const TInPlaceCommand& command)
{
    TMatrixGrid* grid = ActiveGrid();
    TMatrix& matrix = *grid->Matrix;
    const std::optional<TAnswers> answers = AskAnswers(command.Ask, matrix);
    if (!answers)
        return;
    // The state before is the step that undoes the command.
    const int index = MatrixList.IndexOfObject(&matrix);
    const QString name = ItemStepName(command.Item, GetActiveTitle());
    TTileState before = TileState(index, true);
    try {
        {
            TBusy busy(platform_);
            command.Run(matrix, *answers);
        }
        const bool failed = command.ErrorTest && matrix.HasError(false);
        if (failed)
            matrix.ShowError();
        ShowInGrid(matrix, grid);
        if (!failed && command.Check == TCheck::Inverse) {
            TMatrix original;
            original.Data = before.Data;
            WarnIfInverseLost(platform_, original, matrix);
        }
    } catch (...) {
        // Cut short, the command is no longer its own inverse.
        RecordTileChange(index, std::move(before), name);
        throw;
    }
    // A changed matrix (compared bit for bit, so a NaN left in place is no
    // change) is unsaved work.
    if (RecordInPlace(index, std::move(before), command, *answers, name))
        Modified = true;
}

void TForm1::RunNewTile(const TNewTileCommand& command)
{
    TMatrix& matrix = *ActiveMatrix();
    const QString title = GetActiveTitle();
    const std::optional<TAnswers> answers = AskAnswers(command.Ask, matrix);
    if (!answers)
        return;
    std::unique_ptr<TMatrix> result;
    {
        TBusy busy(platform_);
        result = command.Make(matrix, *answers);
    }
    if (command.ErrorTest && matrix.HasError(false)) {
        matrix.ShowError();
        return;
    }
    if (!result)
        return;
    // The new tile's step is named after the command that made it.
    const QString step = MenuItem(QString::fromLatin1(command.Item))->text();
    AddMatrixTile(result.get(), FillHint(command.Hint, title, *answers), true, step);
    if (command.Check == TCheck::Inverse)
        WarnIfInverseLost(platform_, matrix, *result);
}

void TForm1::RunWithSecond(const TTwoMatrixCommand& command)
{
    TMatrix& matrix = *ActiveMatrix();
    const QString title = GetActiveTitle();
    const TMatrix* second = PickMatrix(QString::fromUtf8(command.PickerPrompt));
    if (!second)
        return;
    const QString name2 = QString::fromStdString(second->Data.Name);
    std::unique_ptr<TMatrix> result;
    {
        TBusy busy(platform_);
        result = command.Make(matrix, *second);
    }
    if (matrix.HasError(false)) {
        matrix.ShowError();
        return;
    }
    if (result)
        AddMatrixTile(result.get(), FillHint(command.Hint, title, {}, name2), true,
                      MenuItem(QString::fromLatin1(command.Item))->text());
}

void TForm1::N5Click()
{
    TMatrix& matrix = *ActiveMatrix();
    const auto value = Computed(platform_, matrix, [&] { return matrix.Determinant(); });
    if (!value)
        return;
    ShowResult(platform_, QStringLiteral("Определитель"), QStringLiteral("Определитель равен ") + MessageNumber(*value));
    WarnIfDeterminantLost(platform_, matrix, *value);
}

void TForm1::N51Click()
{
    TMatrix& matrix = *ActiveMatrix();
    const auto value = Computed(platform_, matrix, [&] { return matrix.ExactDeterminant(); });
    if (value)
        ShowResult(platform_, QStringLiteral("Точный определитель"),
                   QStringLiteral("Точный определитель равен ") + MessageNumber(*value));
}

void TForm1::N52Click()
{
    TMatrix& matrix = *ActiveMatrix();
    const auto rank = Computed(platform_, matrix, [&] { return matrix.Rank(); });
    if (rank)
        ShowResult(platform_, QStringLiteral("Ранг"), QStringLiteral("Ранг матрицы равен %1").arg(*rank));
}

void TForm1::N6Click()
{
    TMatrixGrid* grid = ActiveGrid();
    const QModelIndex cell = grid->currentIndex();
    if (!cell.isValid()) {
        // A right-click chooses no cell; without one there is no element.
        ShowResult(platform_, QStringLiteral("Алгебраическое дополнение"),
                   QStringLiteral("Сначала выберите элемент матрицы: щёлкните по его ячейке левой кнопкой мыши."));
        return;
    }
    TMatrix& matrix = *grid->Matrix;
    const int col = cell.column() + 1;
    const int row = cell.row() + 1;
    const auto value = Computed(platform_, matrix, [&] { return matrix.Cofactor(col, row); });
    if (!value)
        return;
    ShowResult(platform_, QStringLiteral("Алгебраическое дополнение"),
               QStringLiteral("Алгебраическое дополнение равно ") + MessageNumber(*value));
    WarnIfCofactorLost(platform_, matrix, col, row, *value);
}

void TForm1::C3Click()
{
    TMatrix& matrix = *ActiveMatrix();
    const TMatrix* second = PickMatrix(QStringLiteral("Выберите 2ую матрицу"));
    if (!second)
        return;
    if (matrix.IsEqual(*second))
        platform_.MessageBox(QStringLiteral("Матрицы равны!"), QStringLiteral("Сравнение"), TMsgIcon::Information);
    else
        platform_.MessageBox(QStringLiteral("Матрицы не равны!"), QStringLiteral("Сравнение"), TMsgIcon::Error);
}
