/*
 * Runs the worksheet's computation commands, one function per kind of table row: each reads the
 * tile at `index`, asks for answers or a second matrix where the row says so, runs the engine
 * through Computed on a copy, and only then changes the worksheet. In-place commands replace the
 * tile's elements and record a tile change; new-tile, factor and message commands add tiles
 * through AddMatrixTile; step solutions are handed back to the caller. A cancel, a refused answer
 * or an engine error returns before any change, so nothing is recorded.
 */
#include "ComputePaths.h"

#include <QScopeGuard>
#include <QStringList>

#include "Errors.h"
#include "NumberFormat.h"
#include "PrecisionWarnings.h"
#include "Recording.h"
#include "Texts.h"
#include "TileFactory.h"
#include "TileRecords.h"
#include "Worksheet.h"

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// On an exact tile, a result computed in floating point says so; one that
// carries its own fractions was computed exactly.
QString Approximated(QString hint, bool approximate, const TMatrix& operand, const TMatrix& result)
{
    // The note is added only when all three hold: an exact operand, a row marked approximate, and
    // a result that is no longer exact. For example, hint "A" on an exact tile with a floating
    // result gives "A (приближённо)", while an exact result leaves "A" as it is.
    if (approximate && operand.IsExact() && !result.IsExact())
        hint += QStringLiteral(" (приближённо)");
    return hint;
}

// The first filled form wins, in this order: written text, named lines, an exact fraction, then
// the number when Text is empty, else Text itself.
QString MessageText(const TMessageValue& value)
{
    if (!value.Written.empty())
        return QString::fromStdString(value.Written);
    // Each pair becomes its own line, such as "x = 2" above "y = 3".
    if (!value.Lines.empty()) {
        QStringList lines;
        for (const auto& [name, number] : value.Lines)
            lines << QStringLiteral("%1 = %2").arg(Utf8(name.c_str()), MessageNumber(number));
        return lines.join(u'\n');
    }
    if (value.Exact)
        return MessageFraction(*value.Exact);
    if (value.Text.empty())
        return MessageNumber(value.Number);
    QString text = QString::fromStdString(value.Text);
    // With a comma separator, Text "1.5" is shown as "1,5".
    text.replace(u'.', QChar::fromLatin1(DecimalSeparator()));
    return text;
}

void ShowResult(TPlatform& platform, const QString& caption, const QString& text)
{
    platform.MessageBox(text, caption, TMsgIcon::Information);
}

} // namespace

std::optional<TAnswers> AskAnswers(TSheetContext& context, int index, const TQuestion* ask)
{
    TAnswers answers;
    answers.Separator = DecimalSeparator();
    // Without a question the answers hold only the separator, and the command runs at once.
    if (!ask)
        return answers;
    TPlatform& platform = context.Platform;
    TMatrix& matrix = context.Sheet.MatrixOf(index);
    const auto question = [&](const char* prompt, const char* initial) {
        return platform.InputBox(Utf8(ask->Caption), Utf8(prompt), Utf8(initial));
    };
    int32_t count = 0;
    switch (ask->Kind) {
    case TAsk::Nothing:
        return answers;
    case TAsk::Factor: {
        const QString text = question(ask->First, ask->FirstInitial);
        // An exact tile takes its factor exactly, as a decimal or a fraction.
        if (context.Sheet.Tile(index).Matrix.IsExact()) {
            answers.ExactFactor = ReadFraction(text);
            answers.Factor = FractionToDouble(*answers.ExactFactor);
        } else {
            answers.Factor = ReadNumber(text);
        }
        return answers;
    }
    case TAsk::Power:
        answers.A = ReadWhole(question(ask->First, ask->FirstInitial));
        return answers;
    case TAsk::Cell: {
        // A right-click chooses no cell; without one there is no element.
        const std::optional<QPoint> cell = context.Host.CurrentCell(index);
        if (!cell) {
            ShowResult(platform, Utf8(ask->Caption), Utf8(ask->First));
            return std::nullopt;
        }
        answers.A = cell->x();
        answers.B = cell->y();
        return answers;
    }
    case TAsk::Rows:
    case TAsk::Columns:
        answers.A = ReadWhole(question(ask->First, ask->FirstInitial));
        answers.B = ReadWhole(question(ask->Second, ask->SecondInitial));
        // Only Rows and Columns reach the checks below, because every other kind returns inside
        // the switch; count is the number of lines of the kind asked about.
        count = ask->Kind == TAsk::Rows ? matrix.Data.RowCount : matrix.Data.ColCount;
        break;
    }
    // Both line numbers are checked before anything changes: below 1 is the
    // range error, above the count the engine's element-access message, once.
    if (answers.A < 1 || answers.B < 1)
        throw ERangeError();
    // For example, Rows on a 3-row matrix with answers 2 and 5: both are at least 1, 2 is within
    // range, and 5 leads to GetElement(1, 5), after which no answers are returned.
    for (const int32_t line : {answers.A, answers.B})
        if (line > count) {
            if (ask->Kind == TAsk::Rows)
                matrix.GetElement(1, line);
            else
                matrix.GetElement(line, 1);
            return std::nullopt;
        }
    return answers;
}

void RunInPlace(TSheetContext& context, int index, const TInPlaceCommand& row, const QString& command)
{
    TWorksheet& sheet = context.Sheet;
    // A refused line number or a missing cell ends the command before any computation.
    const std::optional<TAnswers> answers = AskAnswers(context, index, row.Ask);
    if (!answers)
        return;
    // Computed aside: an error, or a cancel, changes nothing.
    auto computed = Computed(
        context.Platform, command, sheet.Tile(index).Matrix,
        [run = row.Run, answers = *answers](TMatrix& m) {
            run(m, answers);
            // Only the new Data leaves the worker, and the tile's other fields are set below.
            return std::move(m.Data);
        },
        row.ErrorTest);
    if (!computed)
        return;
    // The state before is the step that undoes the command.
    const QString name = StepName(command, sheet.Tile(index).Name);
    // The snapshot is taken after a successful computation and before the change, so a failure
    // above never leaves a half-recorded step.
    TTileRecord before = TileSnapshot(sheet, index, true);
    // Count, size and exactness are set together, so the tile never pairs new elements with old
    // sizes.
    sheet.Change<TTileRecord>(index, TPart::Items, [&](TTileRecord& tile) {
        // An engine result takes no position or texts; the tile keeps its own.
        tile.Matrix.Data.Items = std::move(computed->Items);
        tile.Matrix.Data.ColCount = computed->ColCount;
        tile.Matrix.Data.RowCount = computed->RowCount;
        tile.Matrix.Data.Exact = std::move(computed->Exact);
    });
    // A changed matrix (compared bit for bit, so a NaN left in place is no
    // change) is a step, and so unsaved work.
    if (row.UndoesItself)
        RecordSelfUndoing(context, index, TTileRecord(before),
                          [&row, answers = *answers](TMatrix& m) { row.Run(m, answers); }, name);
    else
        RecordTileChange(context, index, TTileRecord(before), name);
    if (row.Check == TCheck::Inverse)
        WarnIfInverseLost(context.Platform, before.Matrix, sheet.Tile(index).Matrix);
}

void RunNewTile(TSheetContext& context, int index, const TNewTileCommand& row, const QString& command)
{
    // The operand and its name are read before the prompts, and the result tile is added only
    // after the computation returns.
    const TMatrix& matrix = context.Sheet.Tile(index).Matrix;
    const QString title = context.Sheet.Tile(index).Name;
    const std::optional<TAnswers> answers = AskAnswers(context, index, row.Ask);
    if (!answers)
        return;
    const auto result = Computed(
        context.Platform, command, matrix,
        [make = row.Make, answers = *answers](TMatrix& m) { return std::shared_ptr<TMatrix>(make(m, answers)); },
        row.ErrorTest);
    // The result may be missing because of a cancel or an error, or it may be a null matrix the
    // engine did not make; either way no tile is added.
    if (!result || !*result)
        return;
    AddMatrixTile(context, result->get(),
                  Approximated(FillHint(row.Hint, title, *answers), row.Approximate, matrix, **result), true, command);
    if (row.Check == TCheck::Inverse)
        WarnIfInverseLost(context.Platform, matrix, **result);
}

void RunWithSecond(TSheetContext& context, int index, const TTwoMatrixCommand& row, const QString& command)
{
    const TMatrix& matrix = context.Sheet.Tile(index).Matrix;
    const QString title = context.Sheet.Tile(index).Name;
    const TMatrix* second = context.Host.PickMatrix(Utf8(row.PickerPrompt));
    if (!second)
        return;
    // A picked matrix that is no tile gives index -1, and the hint then has an empty second name.
    const int secondIndex = context.Sheet.IndexOfMatrix(second);
    const QString name2 = secondIndex >= 0 ? context.Sheet.Tile(secondIndex).Name : QString();
    // The second matrix is copied into shared ownership because Computed requires its lambda to
    // capture by value what it runs on off the window's thread.
    auto other = std::make_shared<const TMatrix>(*second);
    const auto result = Computed(context.Platform, command, matrix, [make = row.Make, other](TMatrix& m) {
        return std::shared_ptr<TMatrix>(make(m, *other));
    });
    if (result && *result)
        AddMatrixTile(context, result->get(),
                      Approximated(FillHint(row.Hint, title, {}, name2), row.Approximate, matrix, **result), true,
                      command);
}

std::optional<TStepSolution> StepSolutionOf(TSheetContext& context, int index, const TStepCommand& row,
                                            const QString& command)
{
    // The solution's title names the tile.
    const TMatrix matrix = MatrixWithTexts(context.Sheet.Tile(index));
    std::shared_ptr<TMatrix> rightSide;
    if (row.PickerPrompt) {
        const TMatrix* picked = context.Host.PickMatrix(Utf8(row.PickerPrompt));
        if (!picked)
            return std::nullopt;
        // The right-hand side is copied so that the worker holds its own, whatever happens to the
        // picked tile meanwhile.
        rightSide = std::make_shared<TMatrix>(*picked);
    }
    // The cells' separator, read on the window's thread: the solution is worked out off it.
    auto solution = Computed(context.Platform, command, matrix,
                             [method = row.Method, rightSide, separator = DecimalSeparator()](TMatrix& m) {
                                 return SolveBySteps(method, m, rightSide.get(), separator);
                             });
    if (!solution)
        return std::nullopt;
    return std::move(*solution);
}

void RunFactors(TSheetContext& context, int index, const TFactorsCommand& row, const QString& command)
{
    const TMatrix& matrix = context.Sheet.Tile(index).Matrix;
    const QString title = context.Sheet.Tile(index).Name;
    // Computed outside the loop, this shortened title prefixes each factor's name.
    const std::string name = Limited(title);
    const auto factors = Computed(context.Platform, command, matrix, [make = row.Make](TMatrix& m) {
        return std::make_shared<std::vector<TFactor>>(make(m));
    });
    // An empty list of factors, like a cancel, adds nothing and records no step.
    if (!factors || !*factors || (*factors)->empty())
        return;
    // The factors offered are asked about before anything is made: Cancel makes none.
    std::vector<TFactor>& made = **factors;
    // Questions come before any tile is made. Yes keeps a factor, No erases it, and Cancel ends
    // everything. For example, with three factors where only the second asks and is answered No,
    // two tiles are made.
    for (auto factor = made.begin(); factor != made.end();) {
        if (!factor->Offer) {
            ++factor;
            continue;
        }
        const TAnswer answer = context.Platform.Confirm(Utf8(factor->Offer), command);
        if (answer == TAnswer::Cancel)
            return;
        factor = answer == TAnswer::Yes ? factor + 1 : made.erase(factor);
    }
    // Every factor's tile in one step, named after the tile and the factor.
    const TStepGroup group(context.History, StepName(command, title));
    for (TFactor& factor : made) {
        factor.Matrix.Data.Name = name + ": " + factor.Name;
        const std::string what = factor.Meaning.empty() ? factor.Name : factor.Name + " — " + factor.Meaning;
        const QString hint = FillHint(row.Hint, title, {}, {}, QString::fromStdString(what));
        AddMatrixTile(context, &factor.Matrix, factor.Approximate ? hint + QStringLiteral(" (приближённо)") : hint,
                      false, command);
    }
}

void RunMessage(TSheetContext& context, int index, const TMessageCommand& row)
{
    const std::optional<TAnswers> answers = AskAnswers(context, index, row.Ask);
    if (!answers)
        return;
    const TMatrix& matrix = context.Sheet.Tile(index).Matrix;
    const QString caption = Utf8(row.Caption);
    const auto value = Computed(context.Platform, caption, matrix,
                                [compute = row.Compute, answers = *answers](TMatrix& m) { return compute(m, answers); });
    if (!value)
        return;
    // The result is shown first, then any offered tile is added, then the precision checks run on
    // the engine's number.
    ShowResult(context.Platform, caption, Utf8(row.Text) + MessageText(*value));
    // A tile is offered only when the row has an offer text, the engine produced a matrix, and the
    // user answers Yes.
    if (row.Offer && value->Offered
        && context.Platform.Confirm(Utf8(row.Offer), caption) == TAnswer::Yes)
        AddMatrixTile(context, value->Offered.get(),
                      Approximated(FillHint(row.OfferHint, context.Sheet.Tile(index).Name, *answers), true, matrix,
                                   *value->Offered),
                      true, caption);
    switch (row.Check) {
    case TCheck::Determinant:
        WarnIfDeterminantLost(context.Platform, matrix, value->Number);
        break;
    case TCheck::Cofactor:
        // The cofactor check gets the chosen cell's row and column from the answers.
        WarnIfCofactorLost(context.Platform, matrix, answers->A, answers->B, value->Number);
        break;
    case TCheck::Nothing:
    case TCheck::Inverse:
        break;
    }
}

void RunComparison(TSheetContext& context, int index)
{
    const TMatrix& matrix = context.Sheet.Tile(index).Matrix;
    const TMatrix* second = context.Host.PickMatrix(QStringLiteral("Выберите 2ую матрицу"));
    if (!second)
        return;
    // IsEqual decides the result, and the two outcomes differ in their message and icon.
    if (matrix.IsEqual(*second))
        context.Platform.MessageBox(QStringLiteral("Матрицы равны!"), QStringLiteral("Сравнение"), TMsgIcon::Information);
    else
        context.Platform.MessageBox(QStringLiteral("Матрицы не равны!"), QStringLiteral("Сравнение"), TMsgIcon::Error);
}
