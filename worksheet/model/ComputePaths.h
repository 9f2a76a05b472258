#pragma once
// The shared paths of the computation commands: one for each kind of row of
// the computation tables. Each works on the tile at `index`; `command` is the
// menu item's caption, which names the undo step.

#include <QString>

#include <optional>

#include "ComputeTable.h"
#include "Platform.h"
#include "SheetContext.h"

class TMatrix;

// Runs one engine computation under the busy sign. An engine error left on
// `matrix` is shown and gives no value.
template <class Compute>
auto Computed(TPlatform& platform, TMatrix& matrix, Compute compute, bool errorTest = true)
    -> std::optional<decltype(compute())>;

// The answers a command asks for; none when a line number is refused (its
// message has been shown) or no cell is chosen.
std::optional<TAnswers> AskAnswers(TSheetContext& context, int index, const TQuestion* ask);

void RunInPlace(TSheetContext& context, int index, const TInPlaceCommand& row, const QString& command);
void RunNewTile(TSheetContext& context, int index, const TNewTileCommand& row, const QString& command);
void RunWithSecond(TSheetContext& context, int index, const TTwoMatrixCommand& row, const QString& command);
void RunMessage(TSheetContext& context, int index, const TMessageCommand& row);
// "Cравнение с матрицей...": whether the tile's matrix equals the one picked.
void RunComparison(TSheetContext& context, int index);

#include "Matrix.h"

template <class Compute>
auto Computed(TPlatform& platform, TMatrix& matrix, Compute compute, bool errorTest)
    -> std::optional<decltype(compute())>
{
    std::optional<decltype(compute())> value;
    {
        TBusy busy(platform);
        value.emplace(compute());
    }
    if (errorTest && matrix.HasError(false)) {
        matrix.ShowError();
        return std::nullopt;
    }
    return value;
}
