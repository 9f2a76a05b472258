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
#include <utility>
#include <vector>

#include "Matrix.h"

// What a command asks before it computes.
enum class TAsk {
    Nothing,
    Factor,    // a real factor
    Rows,      // two row numbers
    Columns,   // two column numbers
    Cell,      // the chosen cell of the tile
    Power,     // a whole exponent, negative allowed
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
extern const TQuestion kAskPower;

// What is compared with the exact answer once the result is shown or stored.
enum class TCheck { Nothing, Determinant, Cofactor, Inverse };

struct TAnswers {
    double Factor = 1.0;
    std::optional<TFraction> ExactFactor;   // the factor of an exact tile
    int32_t A = 0;   // line numbers, or the chosen cell's column
    int32_t B = 0;   // and row
    // The user's decimal separator, read on the window's thread for the
    // texts a computation writes off it.
    char Separator = '.';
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
    // Computed in floating point, so on an exact tile the hint says
    // "(приближённо)".
    bool Approximate = false;
};

// Several new tiles in one step, each named after the tile and its factor
// ("A: L"). Hint pieces: {title}, {factor}.
struct TFactor {
    std::string Name;   // "L", "U", "P"
    TMatrix Matrix;
    bool Approximate = false;   // from floating point, on an exact tile
    // What the factor is, after its name in the hint ("U — ортогональные
    // столбцы"); empty: the name alone.
    std::string Meaning;
    // A question asked before the tiles are made: Yes makes this factor's
    // tile too, No leaves it out, Cancel makes none. Null: always made.
    const char* Offer = nullptr;
};
struct TFactorsCommand {
    std::vector<TFactor> (*Make)(TMatrix& m) = nullptr;   // none, with an engine error, on failure
    const char* Hint = "";
};

// Combines the tile's matrix with one chosen in the picker, into a new tile.
// Hint pieces: {title}, {name2}.
struct TTwoMatrixCommand {
    const char* PickerPrompt = "";
    std::unique_ptr<TMatrix> (*Make)(TMatrix& m, const TMatrix& second) = nullptr;
    const char* Hint = "";
    bool Approximate = false;   // as for TNewTileCommand
};

// Writes out a step-by-step solution (StepSolutions.h) of the tile's matrix
// for its window; a system's right-hand side is chosen in the picker first.
enum class TStepMethod;
struct TStepCommand {
    TStepMethod Method;
    const char* PickerPrompt = nullptr;   // the right side's question; nullptr: none asked
};

// The value a message shows: a number, or a text that stands for it (an
// exact value beyond the range of double), written with the period.
struct TMessageValue {
    double Number = 0.0;
    std::string Text;
    // The exact value of an exact matrix's result, shown before its decimal.
    std::optional<TFraction> Exact;
    // Several named numbers, a line each ("‖A‖₁ = 7"), in place of one.
    std::vector<std::pair<std::string, double>> Lines;
    // A tile the box offers to make (the characteristic polynomial's
    // coefficients), or none.
    std::shared_ptr<TMatrix> Offered;
    // A whole answer of several lines, already written for the user (decimals
    // with TAnswers::Separator), shown after the row's Text as it is.
    std::string Written;
};

// Shows one value in an information box: Text followed by the value.
struct TMessageCommand {
    const TQuestion* Ask = nullptr;
    TMessageValue (*Compute)(TMatrix& m, const TAnswers& answers) = nullptr;
    const char* Caption = "";
    const char* Text = "";
    TCheck Check = TCheck::Nothing;
    // The question that offers the value's tile, and that tile's hint.
    const char* Offer = nullptr;
    const char* OfferHint = "";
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
extern const TTwoMatrixCommand LeastSquares;

extern const TNewTileCommand Echelon;
extern const TNewTileCommand Power;
extern const TNewTileCommand PseudoInverse;
extern const TNewTileCommand Eigenvalues;
extern const TNewTileCommand Eigenvectors;
extern const TNewTileCommand NullSpace;

// The exact spectrum and the forms made from it (SpectrumRows.cpp).
extern const TMessageCommand EigenvaluesMessage;
extern const TMessageCommand EigenvectorsMessage;
extern const TMessageCommand SylvesterMessage;
extern const TFactorsCommand DiagonalForm;
extern const TFactorsCommand JordanFactors;
extern const TFactorsCommand Orthogonalization;
extern const TStepCommand StepsEigen;
extern const TStepCommand StepsSylvester;

extern const TFactorsCommand LuFactors;
extern const TFactorsCommand QrFactors;
extern const TFactorsCommand CholeskyFactor;
extern const TFactorsCommand SvdFactors;

extern const TMessageCommand Determinant;
extern const TMessageCommand Cofactor;
extern const TMessageCommand ExactDeterminant;
extern const TMessageCommand Rank;
extern const TMessageCommand Trace;
extern const TMessageCommand Norms;
extern const TMessageCommand CharacteristicPolynomial;

extern const TStepCommand StepsDeterminantGauss;
extern const TStepCommand StepsDeterminantExpansion;
extern const TStepCommand StepsInverseGaussJordan;
extern const TStepCommand StepsInverseAdjugate;
extern const TStepCommand StepsSystemGauss;
extern const TStepCommand StepsSystemCramer;
extern const TStepCommand StepsRank;
extern const TStepCommand StepsReducedEchelon;
} // namespace Compute

// Every row of each kind, in menu order.
std::span<const TInPlaceCommand* const> InPlaceCommands();
std::span<const TNewTileCommand* const> NewTileCommands();
std::span<const TTwoMatrixCommand* const> TwoMatrixCommands();
std::span<const TMessageCommand* const> MessageCommands();
std::span<const TFactorsCommand* const> FactorsCommands();
std::span<const TStepCommand* const> StepCommands();

// The hint with its pieces filled in, in one pass (a name may hold braces).
QString FillHint(const char* hint, const QString& title, const TAnswers& answers, const QString& name2 = {},
                 const QString& factor = {});
