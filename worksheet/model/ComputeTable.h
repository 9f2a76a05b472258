#pragma once
// The computation commands of the tile menu as data. Each row says what it
// asks, which engine call makes the result, whether that call can leave an
// engine error, what is compared with the exact answer, and for a new tile
// the hint that says how the result was obtained. One shared path runs each
// kind of row (ComputePaths.h); the menus name the rows they run.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "Matrix.h"

// What a command asks before it computes.
enum class TAsk {
    Nothing,
    Factor,    // a real factor
    Rows,      // two row numbers
    Columns,   // two column numbers
    Cell,      // the chosen cell of the tile
};

// The questions of one kind of answer, with their captions and initial texts.
struct TQuestion {
    TAsk Kind;
    const char* Caption;
    const char* First;
    const char* FirstInitial;
    const char* Second = nullptr;   // a second answer, or none
    const char* SecondInitial = nullptr;
};
extern const TQuestion kAskFactor;
extern const TQuestion kAskRows;
extern const TQuestion kAskColumns;
extern const TQuestion kAskCell;

// What is compared with the exact answer once the result is shown or stored.
enum class TCheck { Nothing, Determinant, Cofactor, Inverse };

struct TAnswers {
    double Factor = 1.0;
    std::optional<TFraction> ExactFactor;   // the factor of an exact tile
    int32_t A = 0;   // line numbers, or the chosen cell's column
    int32_t B = 0;   // and row
};

// Replaces the tile's matrix by the result.
struct TInPlaceCommand {
    const TQuestion* Ask = nullptr;
    void (*Run)(TMatrix& m, const TAnswers& answers) = nullptr;
    bool ErrorTest = false;
    TCheck Check = TCheck::Nothing;
    // Only moves elements, so running it again undoes it: its undo step
    // needs no copy of them.
    bool UndoesItself = false;
};

// Puts the result into a new tile. Hint pieces: {title}, {a}, {b}.
struct TNewTileCommand {
    const TQuestion* Ask = nullptr;
    std::unique_ptr<TMatrix> (*Make)(TMatrix& m, const TAnswers& answers) = nullptr;
    bool ErrorTest = false;
    const char* Hint = "";
    TCheck Check = TCheck::Nothing;
};

// Combines the tile's matrix with one chosen in the picker, into a new tile.
// Hint pieces: {title}, {name2}.
struct TTwoMatrixCommand {
    const char* PickerPrompt = "";
    std::unique_ptr<TMatrix> (*Make)(TMatrix& m, const TMatrix& second) = nullptr;
    const char* Hint = "";
};

// The value a message shows: a number, or a text that stands for it (an
// exact value beyond the range of double), written with the period.
struct TMessageValue {
    double Number = 0.0;
    std::string Text;
    // The exact value of an exact matrix's result, shown before its decimal.
    std::optional<TFraction> Exact;
};

// Shows one value in an information box: Text followed by the value.
struct TMessageCommand {
    const TQuestion* Ask = nullptr;
    TMessageValue (*Compute)(TMatrix& m, const TAnswers& answers) = nullptr;
    const char* Caption = "";
    const char* Text = "";
    TCheck Check = TCheck::Nothing;
};

namespace Compute {
extern const TInPlaceCommand InverseInPlace;
extern const TInPlaceCommand TransposeInPlace;
extern const TInPlaceCommand CofactorsInPlace;
extern const TInPlaceCommand ScaleInPlace;
extern const TInPlaceCommand SwapRowsInPlace;
extern const TInPlaceCommand SwapColumnsInPlace;

extern const TNewTileCommand Inverse;
extern const TNewTileCommand Transpose;
extern const TNewTileCommand Cofactors;
extern const TNewTileCommand Scaled;
extern const TNewTileCommand SwappedRows;
extern const TNewTileCommand SwappedColumns;
extern const TNewTileCommand Copy;
extern const TNewTileCommand ExactInverse;

extern const TTwoMatrixCommand Product;
extern const TTwoMatrixCommand Sum;
extern const TTwoMatrixCommand Difference;
extern const TTwoMatrixCommand Solve;

extern const TMessageCommand Determinant;
extern const TMessageCommand Cofactor;
extern const TMessageCommand ExactDeterminant;
extern const TMessageCommand Rank;
} // namespace Compute

// Every row of each kind, in menu order.
std::span<const TInPlaceCommand* const> InPlaceCommands();
std::span<const TNewTileCommand* const> NewTileCommands();
std::span<const TTwoMatrixCommand* const> TwoMatrixCommands();
std::span<const TMessageCommand* const> MessageCommands();

// The hint with its pieces filled in, in one pass (a name may hold braces).
QString FillHint(const char* hint, const QString& title, const TAnswers& answers, const QString& name2 = {});
