#pragma once
// The operations of a formula, each by the engine call its menu command
// makes (the table in FormulaEvaluation.h). A refusal throws
// TOperationRefused with its message; the engine's run-time errors pass
// through.

#include <memory>
#include <span>
#include <string>

#include "Formula.h"
#include "Matrix.h"

// An operand: a matrix lent by the resolver, which nothing changes, or one
// the evaluation owns.
class TOperand {
public:
    static TOperand Lent(const TMatrix& matrix);
    static TOperand Owned(std::unique_ptr<TMatrix> matrix);

    const TMatrix& Get() const { return owned_ ? *owned_ : *lent_; }
    // The matrix for an engine call that may change it: the owned one, or a
    // copy of the lent one, as the menu computes on a copy of the tile.
    TMatrix& Mutable();
    // The matrix itself, lent or owned, for an engine call that writes
    // nothing to its operand: a product, sum or difference of sizes checked
    // to agree, a transpose or a scaling, none of them in place. A lent
    // matrix is not copied for it: a copy of a large tile costs more than
    // its bytes, as the allocator gives the pages back to the system and
    // faults them in again for the next one.
    TMatrix& Unchanged();
    // The owned matrix, or a copy of the lent one.
    std::unique_ptr<TMatrix> Release();

private:
    const TMatrix* lent_ = nullptr;
    std::unique_ptr<TMatrix> owned_;
};

struct TOperationRefused {
    std::string Message;
};

// "3 × 2": rows, then columns.
std::string SizeText(int32_t rows, int32_t columns);
std::string SizeText(const TMatrix& matrix);

// A number written in the formula: an exact 1 x 1.
TOperand NumberOperand(const TFraction& value);

TOperand Negated(TOperand x);
TOperand Sum(TOperand x, const TOperand& y);
TOperand Difference(TOperand x, const TOperand& y);
// The matrix product, or scaling when either side is 1 x 1 (the left one
// scales the right).
TOperand Product(TOperand x, TOperand y);
TOperand Quotient(TOperand x, const TOperand& divisor);
TOperand Raised(TOperand x, const TOperand& exponent);
TOperand Transposed(TOperand x);
TOperand Called(TFormulaFunction function, std::span<TOperand> arguments);
