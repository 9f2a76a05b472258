#pragma once
// Computing a formula (Formula.h) from the matrices its names stand for.
//
// Every operation makes the engine call the tile menu's command makes, so
// that a formula's result has the same bits as the commands done by hand.
// Like the menu it works on a copy of a matrix where the call may leave a
// message on it; calls that write nothing to their operand (the product, sum,
// difference, transpose and scaling, their sizes checked first) read the
// lent matrix itself.
//   inv   «Обратн. матрица»           TMatrix::Inverse
//   '     «Транспонировать»           TMatrix::Transpose
//   adj   «Матрица алг. дополнений»   TMatrix::CofactorMatrix
//   *     «Умножение на матрицу...»   TMatrix::Product
//   + -   sum and difference          TMatrix::Sum, TMatrix::Difference
//   det   «Определитель»              DeterminantFraction (exact), Determinant
//   tr    «След»                      TraceFraction (exact, square), Trace
//   rank  «Ранг»                      TMatrix::Rank
//   solve the system                  TMatrix::Solve
//   ^     the power                   Power (ExactForms.h)
//   rref, null                        made exact first, then ReducedRowEchelon,
//                                     NullSpaceBasis
//   charpoly                          CharacteristicPolynomial, CoefficientsRow
//   pinv, eig                         PseudoInverse, Eigenvalues
// Scaling by a number or a 1 x 1, and unary minus (scaling by -1), are
// «Умножить на число»: an exact matrix takes an exact factor by MulFraction,
// otherwise MulNumber takes the factor's double. Division by x divides each
// element by x (an exact matrix by an exact x: MulFraction by 1/x).
//
// Exactness follows the menu's rule for two matrices: a result is exact when
// every matrix it is made of is exact, otherwise it comes by the plain path
// (an exact operand beside a plain one counts by its doubles). Numbers
// written in the formula are exact (0.1 is 1/10), and so are E(n), O(m; n),
// rank and the results that are exact by nature (rref, null, charpoly); a
// formula of such values alone gives an exact matrix.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Formula.h"
#include "Matrix.h"

struct TMatrixSize {
    int32_t Rows = 0;
    int32_t Columns = 0;
};

// What a name stands for: one matrix; none (no matrix and no namesakes); or,
// when two or more matrices carry the name, the size of each, and a formula
// then refuses to guess.
struct TResolved {
    const TMatrix* Matrix = nullptr;   // left alone, and valid until EvaluateFormula returns
    std::vector<TMatrixSize> Namesakes;
};
using TResolver = std::function<TResolved(const std::string& name)>;

// The result, or why there is none.
struct TFormulaResult {
    // A fresh matrix: elements, size and exactness, no name, comment or
    // position.
    std::unique_ptr<TMatrix> Matrix;
    // Without a matrix, why: "нет матрицы «B»", "имя «A» носят две матрицы:
    // 3 × 3 и 2 × 2", "размеры не согласованы: 3 × 2 и 3 × 3 (умножение)",
    // the engine's message ("Определитель матрицы равен 0; обратная матрица
    // не существует!"), or a run-time error's text ("Floating point
    // overflow").
    std::string Error;
    // Where in the formula's text (characters from 1): the name, operator or
    // function that failed.
    int32_t Position = 0;
};

// Resolves each name once, in the order NamesRead gives, then computes from
// left to right. Between operations it calls CheckCancel (Cancel.h): a
// cancel ends the evaluation with ECancelled, which it lets through. Run-time
// errors (Errors.h) become the result's Error instead of being thrown.
TFormulaResult EvaluateFormula(const TFormula& formula, const TResolver& resolve);
