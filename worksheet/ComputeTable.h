#pragma once
// The computation commands of the tile menu as data: each row names its
// menu item, the answers it asks for, its engine call and, for a new tile,
// the hint that says how the result was obtained. One shared path runs each
// kind (TForm1::RunInPlace, RunNewTile, RunWithSecond).

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class TMatrix;

// What a command asks before it computes.
enum class TAsk {
    Nothing,
    Factor,    // a real factor: "Cомножитель"
    Rows,      // two row numbers: "Обмена строк"
    Columns,   // two column numbers: "Обмена столбцов"
};

// What is compared with the exact answer once the result is stored.
enum class TCheck { Nothing, Inverse };

struct TAnswers {
    double Factor = 1.0;
    int32_t A = 0;
    int32_t B = 0;
};

// Replaces the focused matrix by the result.
struct TInPlaceCommand {
    const char* Item;
    TAsk Ask;
    void (*Run)(TMatrix& m, const TAnswers& answers);
    bool ErrorTest;
    TCheck Check = TCheck::Nothing;
    // Only moves elements, so running it again undoes it: its undo step
    // needs no copy of them.
    bool UndoesItself = false;
};

// Puts the result into a new tile. Hint pieces: {title}, {a}, {b}.
struct TNewTileCommand {
    const char* Item;
    TAsk Ask;
    std::unique_ptr<TMatrix> (*Make)(TMatrix& m, const TAnswers& answers);
    bool ErrorTest;
    const char* Hint;
    TCheck Check = TCheck::Nothing;
};

// Combines the focused matrix with one chosen in the picker, into a new
// tile. Hint pieces: {title}, {name2}.
struct TTwoMatrixCommand {
    const char* Item;
    const char* PickerPrompt;
    std::unique_ptr<TMatrix> (*Make)(TMatrix& m, const TMatrix& second);
    const char* Hint;
};

std::span<const TInPlaceCommand> InPlaceCommands();
std::span<const TNewTileCommand> NewTileCommands();
std::span<const TTwoMatrixCommand> TwoMatrixCommands();

// The hint with its pieces filled in, in one pass (a name may hold braces).
QString FillHint(const char* hint, const QString& title, const TAnswers& answers, const QString& name2 = {});
