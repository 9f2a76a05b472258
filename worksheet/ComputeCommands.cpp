// What a menu item runs: a command of its own, or a row of the computation
// tables on one of their shared paths (ComputePaths.h), on the focused tile.
#include "SheetCommands.h"

#include <QScopeGuard>

#include "ComputePaths.h"
#include "MainUnit.h"
#include "NumberFormat.h"
#include "Platform.h"
#include "StepWindow.h"

void TSheetCommands::Run(const QString& caption, const TRun& run)
{
    TSheetContext& context = doc_.Context;
    // A result in a new tile is where the keyboard goes next.
    const int tiles = doc_.Sheet.TileCount();
    const bool computes = !std::holds_alternative<THandler>(run) && !std::holds_alternative<TCellDigits>(run);
    const auto focusResult = qScopeGuard([&] {
        if (computes)
            view_.FocusMadeTile(tiles);
    });
    std::visit(
        [&](auto row) {
            using T = decltype(row);
            if constexpr (std::is_same_v<T, THandler>)
                (this->*row)();
            else if constexpr (std::is_same_v<T, const TInPlaceCommand*>)
                RunInPlace(context, view_.ActiveIndex(), *row, caption);
            else if constexpr (std::is_same_v<T, const TNewTileCommand*>)
                RunNewTile(context, view_.ActiveIndex(), *row, caption);
            else if constexpr (std::is_same_v<T, const TTwoMatrixCommand*>)
                RunWithSecond(context, view_.ActiveIndex(), *row, caption);
            else if constexpr (std::is_same_v<T, const TMessageCommand*>)
                RunMessage(context, view_.ActiveIndex(), *row);
            else if constexpr (std::is_same_v<T, const TFactorsCommand*>)
                RunFactors(context, view_.ActiveIndex(), *row, caption);
            else if constexpr (std::is_same_v<T, TCellDigits>)
                SetCellDigits(row.Digits);
            else if constexpr (std::is_same_v<T, const TStepCommand*>) {
                // Each solution in a window of its own, which goes with the worksheet.
                if (std::optional<TStepSolution> solution = StepSolutionOf(context, view_.ActiveIndex(), *row, caption))
                    TStepWindow::Open(std::move(*solution), view_.Platform(), &view_);
            }
        },
        run);
}

// "Cравнение с матрицей...": the one computation that is no row of the
// tables, since it answers with one of two boxes.
void TSheetCommands::C3Click()
{
    RunComparison(doc_.Context, view_.ActiveIndex());
}

void TSheetCommands::SetCellDigits(int digits)
{
    TCellFormat::Instance().SetDigits(digits);
    view_.Platform().SetSetting(QString::fromLatin1(TForm1::kCellDigitsSetting), digits);
}
