#pragma once
// Step-by-step solutions, as a student writes them: every elementary row
// operation (or every minor, every determinant) with the matrix after it, in
// exact fractions. A solution is plain data, so that a test can replay its
// operations and the views can render it as HTML, plain text or LaTeX
// (StepTexts.h). No Qt, no FLINT type here.
//
// Numbers: an exact matrix is read as its fractions; a plain matrix as the
// simplest fractions of its doubles (SimplestFraction), and the solution's
// first line says so.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Matrix.h"

// The largest matrix (rows and columns) a solution is written for: nobody
// reads more.
inline constexpr int32_t kMaxStepSize = 10;
// The methods that write out every minor or every determinant: n <= 4.
inline constexpr int32_t kMaxExpansionStepSize = 4;

enum class TStepMethod {
    DeterminantGauss,       // "Определитель (метод Гаусса)"
    DeterminantExpansion,   // "Определитель (разложение по строке)", n <= 4
    InverseGaussJordan,     // "Обратная матрица (метод Гаусса–Жордана)", on [A | E]
    InverseAdjugate,        // "Обратная матрица (через алгебраические дополнения)", n <= 4
    SystemGauss,            // "Решение системы (метод Гаусса)...", on [A | b]
    SystemCramer,           // "Решение системы (метод Крамера)...", n <= 4
    RankGauss,              // "Ранг (элементарные преобразования)"
    ReducedEchelon,         // "Ступенчатый вид"
    // "Собственные значения и векторы": det(A − λE) written out and expanded
    // (n <= 4; above, the polynomial is given), factored, its roots; then for
    // each rational eigenvalue the Gauss solution of (A − λE)x = 0, the free
    // variables named, and the basis; the others' vectors as results.
    EigenvaluesAndVectors,
    // "Критерий Сильвестра": each leading principal minor, then the verdict;
    // a symmetric matrix only.
    SylvesterCriterion,
};

// A matrix as shown in a step: fractions by rows. Columns from AugmentedFrom
// (counted from 0) stand right of the bar of an augmented matrix; -1: no bar.
// Determinant: the matrix stands for its determinant (a minor, Δ, a step of
// the determinant by Gauss), so every view draws it between bars; the engine
// alone decides it.
struct TStepMatrix {
    int32_t Rows = 0;
    int32_t Cols = 0;
    std::vector<TFraction> Elements;   // row-major: (row r, col c) at r * Cols + c, both from 0
    int32_t AugmentedFrom = -1;
    bool Determinant = false;
    // Empty, or one flag per element (row-major, as Elements): the element
    // stands for its number minus λ, as in A − λE and its minors; every view
    // writes such a cell "4 − λ" ("−λ" for the number 0).
    std::vector<bool> Lambda;
    const TFraction& At(int32_t r, int32_t c) const { return Elements[size_t(r) * Cols + c]; }
    bool HasLambda(int32_t r, int32_t c) const { return !Lambda.empty() && Lambda[size_t(r) * Cols + c]; }
    bool operator==(const TStepMatrix&) const = default;
};

enum class TRowOperationKind {
    None,          // a step of text and matrices only: a minor, a determinant, a cofactor
    Swap,          // rows Target and Source change places
    Scale,         // row Target is multiplied by Factor (never 0)
    AddMultiple,   // Factor times row Source is added to row Target
};

struct TRowOperation {
    TRowOperationKind Kind = TRowOperationKind::None;
    int32_t Target = 0;   // rows from 1
    int32_t Source = 0;
    TFraction Factor;
    bool operator==(const TRowOperation&) const = default;
};

struct TStep {
    TRowOperation Operation;
    // What the step does, in the words of a Russian textbook: "Из строки 3
    // вычтем строку 1, умноженную на 2/3", "Поменяем местами строки 1 и 2
    // (определитель меняет знак)", "Разделим строку 2 на 5".
    std::string Phrase;
    // The matrix after the operation (for a row operation: always).
    std::optional<TStepMatrix> Matrix;
    // The pivot marked in Matrix, both from 1; 0: none.
    int32_t PivotRow = 0;
    int32_t PivotCol = 0;
    // The determinant's running factor where it applies: det(start) =
    // Factor * det(Matrix).
    std::optional<TFraction> Factor;
};

// A rational eigenvalue with what its Gauss solution found
// (EigenvaluesAndVectors).
struct TStepEigenspace {
    TFraction Value;
    int32_t Multiplicity = 1;   // algebraic
    // n x g: the basis vectors of the kernel of A − λE as columns, each
    // scaled to coprime integers with a positive first nonzero element.
    TStepMatrix Basis;
};

// How a system came out (SystemGauss, SystemCramer); None for the other methods.
enum class TSystemOutcome {
    None,
    Unique,          // AnswerMatrix: the n x 1 solution
    Infinite,        // GeneralSolution (SystemGauss only)
    Inconsistent,    // AnswerLines show the contradicting row "0 = 5"
    CramerFails,     // Cramer with det = 0: the method does not apply
};

struct TStepSolution {
    TStepMethod Method = TStepMethod::DeterminantGauss;
    std::string Title;                  // the method and the matrix's name, for the window
    std::vector<std::string> Preamble;  // first lines: "Числа матрицы прочитаны как дроби: 0,1 → 1/10 …"
    TStepMatrix Start;                  // the matrix the operations start from
    std::vector<TStep> Steps;
    // The answer, framed at the end: its text ("det A = -73/2", the general
    // solution with its free variables named, the contradicting row) and,
    // where the answer is a matrix or a vector, that matrix.
    std::vector<std::string> AnswerLines;
    std::optional<TStepMatrix> AnswerMatrix;
    // The answer as a value, for comparing with the exact commands.
    std::optional<TFraction> AnswerNumber;   // determinant, rank
    TSystemOutcome System = TSystemOutcome::None;
    // Infinitely many solutions: n x (1 + k), column 0 the particular solution
    // with every free variable 0, column t the solution of A x = 0 with free
    // variable t equal to 1 and the others 0 (as NullSpaceBasis orders them).
    std::optional<TStepMatrix> GeneralSolution;
    // The free variables, from 1, in the order of GeneralSolution's columns.
    std::vector<int32_t> FreeVariables;
    // Inverse methods: true when the matrix turned out singular (no inverse).
    bool Singular = false;
    // EigenvaluesAndVectors: the rational eigenvalues in ascending order.
    std::vector<TStepEigenspace> Eigenspaces;
    // SylvesterCriterion: Δ₁ … Δₙ.
    std::vector<TFraction> Minors;
};

// The words of a row operation, rows from 1: "Из строки 3 вычтем строку 1,
// умноженную на 2/3", "Разделим строку 2 на 5"; a swap in a determinant
// method adds "(определитель меняет знак)". "" for None.
std::string RowOperationPhrase(const TRowOperation& operation, bool determinant);

// The solution of `a` (its name is a.Data.Name) by `method`; `rightSide` is the
// system's column (SystemGauss, SystemCramer), nullptr otherwise. A matrix the
// method does not take (above kMaxStepSize, above kMaxExpansionStepSize for
// the expansions, not square, an infinite or NaN element, a right side of the
// wrong size, not symmetric for Sylvester's criterion) stores its Russian
// message in a.ErrorText and gives nothing.
// `decimalSeparator` writes the doubles of a plain matrix in the line that
// lists their fractions, as the cells show them.
std::optional<TStepSolution> SolveBySteps(TStepMethod method, TMatrix& a, TMatrix* rightSide = nullptr,
                                          char decimalSeparator = ',');
