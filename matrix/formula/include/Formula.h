#pragma once
// Formulas: one line that defines a matrix by an expression over other
// matrices, such as  C = A*B' + 2*inv(A).
//
// The language
// - The left side names the result; after "=" comes the expression.
// - Names are matrix names. Latin and Cyrillic letters of either case, digits
//   and "_", starting with a letter or "_", are written as they are (A, x_1,
//   Матрица2); any other name goes in guillemets: «A b», «x-1», «2» (any
//   character but » inside).
// - Numbers: digits with the user's decimal separator or ".", and an optional
//   exponent: 2, 0,5 (with a comma separator), 0.5, 1.5e-3.
// - Operators, from the loosest:
//     A + B, A - B   sum and difference (same sizes)
//     A * B, A / x   product, or scaling when one side is 1 x 1; division by
//                    a 1 x 1
//     -A, +A         unary minus and plus
//     A ^ k          an integer power k (negative: of the inverse). It binds
//                    tighter than unary minus, -A^2 = -(A^2), and to the
//                    right, A^2^3 = A^(2^3); the exponent may carry a sign,
//                    A^-1. A product or a transpose in the exponent needs
//                    parentheses.
//     A'             transpose, written after its operand; after a power it
//                    transposes the power: A^2' = (A^2)', A'^2 = (A')^2
//   Parentheses group. The typographic minus "−" (U+2212) is a minus; "·"
//   (U+00B7) and "×" (U+00D7) are products.
// - Functions, their names written exactly so, arguments separated by ";":
//     inv(A)       the inverse                  det(A)    the determinant
//     adj(A)       the matrix of cofactors (not transposed), as the menu's
//                  «Матрица алг. дополнений»
//     tr(A)        the trace                    rank(A)   the rank
//     solve(A; B)  X with A * X = B             E(n)      the n x n identity
//     O(m; n)      the m x n zero matrix (m rows, n columns)
//     rref(A)      the reduced row echelon form
//     charpoly(A)  the coefficients of det(λE − A), a row from the highest
//                  power down, as the menu's characteristic polynomial offers
//     pinv(A)      the pseudo-inverse           null(A)   a basis of the kernel
//     eig(A)       the eigenvalues, a column, when all are real
//   det, tr and rank give 1 x 1 matrices; a 1 x 1 acts as a number wherever
//   a number is expected (a factor, a divisor, an exponent, a size).
// - Blanks (spaces, tabs, no-break spaces) may stand between any two items.
//
// Positions in messages count characters (Unicode code points) from 1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Matrix.h"

enum class TFormulaOp {
    Number,     // Text: the number as written, with "." as its separator
    Name,       // Text: the name, without guillemets
    Negate,     // -x
    Add,        // x + y
    Subtract,   // x - y
    Multiply,   // x * y
    Divide,     // x / y
    Power,      // x ^ y
    Transpose,  // x'
    Call,       // Function(operands)
};

enum class TFormulaFunction {
    Inverse,                   // inv
    Determinant,               // det
    Cofactors,                 // adj
    Trace,                     // tr
    Rank,                      // rank
    Solve,                     // solve
    Identity,                  // E
    Zero,                      // O
    Echelon,                   // rref
    CharacteristicPolynomial,  // charpoly
    PseudoInverse,             // pinv
    NullSpace,                 // null
    Eigenvalues,               // eig
};

// The name a function is written with: "inv", "solve", "E".
const char* FunctionName(TFormulaFunction function);

struct TFormulaNode {
    TFormulaOp Op = TFormulaOp::Number;
    // Where it is written, in characters from 1: a number's, a name's or a
    // function's first character, an operator's sign (the "'" of a transpose).
    int32_t Position = 0;
    std::string Text;                      // a number or a name, as above
    TFraction Value;                       // a number's exact value
    TFormulaFunction Function{};           // a call's function
    std::vector<TFormulaNode> Operands;    // in the order they are written
};

struct TFormula {
    std::string ResultName;
    TFormulaNode Expression;
};

// Why a text is no formula.
struct TFormulaError {
    int32_t Position = 0;   // in characters from 1
    std::string Message;    // "ожидалась матрица или число"
    // "Позиция 7: ожидалась матрица или число"
    std::string Text() const;
};

// A formula, or why the text is none.
struct TParsedFormula {
    std::optional<TFormula> Formula;
    TFormulaError Error;   // when there is no formula
};

// Reads one formula line (UTF-8). `decimalSeparator` is the user's; "." is
// read as a separator too. No limit on the length, but nesting deeper than
// kMaxFormulaDepth is refused, so that nothing that walks the tree can
// exhaust the stack.
TParsedFormula ParseFormula(std::string_view text, char decimalSeparator);
inline constexpr int32_t kMaxFormulaDepth = 256;

// The names the expression reads, each once, in the order of first
// appearance; the result's name only when the expression reads it too.
std::vector<std::string> NamesRead(const TFormula& formula);

// The formula written back in one canonical way that ParseFormula reads as
// the same tree: "C = A*B' + 2*inv(A)". Spaces around binary "+" and "-",
// none elsewhere but after ";"; parentheses only where needed; names in
// guillemets only where needed; numbers as written, with `decimalSeparator`.
// Only ASCII operators, so that the text survives a Windows-1251 comment.
std::string FormulaText(const TFormula& formula, char decimalSeparator);

// A name as a formula writes it: as it is, or in guillemets.
std::string FormulaName(const std::string& name);
