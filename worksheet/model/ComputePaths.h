#pragma once
// The shared paths of the computation commands: one for each kind of row of
// the computation tables. Each works on the tile at `index`; `command` is the
// menu item's caption, which names the undo step.

#include <QString>

#include <memory>
#include <optional>
#include <type_traits>

#include "ComputeTable.h"
#include "IsolatedResults.h"
#include "Platform.h"
#include "SheetContext.h"
#include "StepSolutions.h"

class TMatrix;

// Runs one engine computation as long work (TPlatform::RunLong): on a copy of
// `matrix`, off the window's thread, cancellable, under the busy sign;
// `compute` gets the copy and must capture by value what else it needs. An
// engine error it leaves on the copy is shown and gives no value; neither
// does cancelling.
template <class Compute>
auto Computed(TPlatform& platform, const QString& what, const TMatrix& matrix, Compute compute, bool errorTest = true)
    -> std::optional<std::invoke_result_t<Compute, TMatrix&>>;

// The answers a command asks for; none when a line number is refused (its
// message has been shown) or no cell is chosen.
std::optional<TAnswers> AskAnswers(TSheetContext& context, int index, const TQuestion* ask);

void RunInPlace(TSheetContext& context, int index, const TInPlaceCommand& row, const QString& command);
void RunNewTile(TSheetContext& context, int index, const TNewTileCommand& row, const QString& command);
void RunWithSecond(TSheetContext& context, int index, const TTwoMatrixCommand& row, const QString& command);
void RunMessage(TSheetContext& context, int index, const TMessageCommand& row);
// The factors' tiles, all in one step; none when the engine refuses.
void RunFactors(TSheetContext& context, int index, const TFactorsCommand& row, const QString& command);
// The step-by-step solution of the tile's matrix, its right-hand side picked
// first when the row asks for one; none when nothing is picked, the work is
// cancelled, or the engine refuses (its message has been shown).
std::optional<TStepSolution> StepSolutionOf(TSheetContext& context, int index, const TStepCommand& row,
                                            const QString& command);
// "Cравнение с матрицей...": whether the tile's matrix equals the one picked.
void RunComparison(TSheetContext& context, int index);

#include "Matrix.h"

template <class Compute>
auto Computed(TPlatform& platform, const QString& what, const TMatrix& matrix, Compute compute, bool errorTest)
    -> std::optional<std::invoke_result_t<Compute, TMatrix&>>
{
    using TValue = std::invoke_result_t<Compute, TMatrix&>;
    auto operand = std::make_shared<TMatrix>(matrix);
    // Exact work on a large matrix runs where a cancel ends it at once and
    // gives its memory back: FLINT never looks at the cancel flag.
    if constexpr (TIsolable<TValue>::value) {
        if (RunsIsolated(matrix)) {
            std::string bytes;
            if (!platform.RunIsolated(what,
                                      [operand, compute] {
                                          const TValue value = compute(*operand);
                                          return EncodeIsolated(value, operand->ErrorText);
                                      },
                                      bytes))
                return std::nullopt;
            TValue value{};
            DecodeIsolated(bytes, value, operand->ErrorText);
            if (errorTest && operand->HasError(false)) {
                operand->ShowError();
                return std::nullopt;
            }
            return value;
        }
    }
    auto value = std::make_shared<std::optional<TValue>>();
    if (!platform.RunLong(what, [operand, value, compute] { value->emplace(compute(*operand)); }))
        return std::nullopt;
    if (errorTest && operand->HasError(false)) {
        operand->ShowError();
        return std::nullopt;
    }
    return std::move(*value);
}
