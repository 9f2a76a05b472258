/*
 * Holds the one table of functions a formula may call and looks rows up by written name or by enum
 * value; a linear scan over the thirteen rows serves both.
 */
#include "FormulaFunctions.h"

#include <algorithm>

namespace {

// The counts match what Called reads: E takes one size, O takes rows then columns, and solve takes
// the system then its right side.
constexpr TFunctionRow kFunctions[] = {
    {TFormulaFunction::Inverse, "inv", 1},
    {TFormulaFunction::Determinant, "det", 1},
    {TFormulaFunction::Cofactors, "adj", 1},
    {TFormulaFunction::Trace, "tr", 1},
    {TFormulaFunction::Rank, "rank", 1},
    {TFormulaFunction::Solve, "solve", 2},
    {TFormulaFunction::Identity, "E", 1},
    {TFormulaFunction::Zero, "O", 2},
    {TFormulaFunction::Echelon, "rref", 1},
    {TFormulaFunction::CharacteristicPolynomial, "charpoly", 1},
    {TFormulaFunction::PseudoInverse, "pinv", 1},
    {TFormulaFunction::NullSpace, "null", 1},
    {TFormulaFunction::Eigenvalues, "eig", 1},
};

} // namespace

std::span<const TFunctionRow> FunctionRows() { return kFunctions; }

const TFunctionRow* FindFunction(std::string_view name)
{
    // The comparison is exact and case-sensitive, so "E" matches and "e" does not.
    const auto row = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                  [name](const TFunctionRow& r) { return name == r.Name; });
    return row == std::end(kFunctions) ? nullptr : row;
}

const TFunctionRow& RowOf(TFormulaFunction function)
{
    // Every TFormulaFunction value must have a row here, because the iterator found is
    // dereferenced without a check.
    return *std::find_if(std::begin(kFunctions), std::end(kFunctions),
                         [function](const TFunctionRow& r) { return r.Function == function; });
}

const char* FunctionName(TFormulaFunction function) { return RowOf(function).Name; }
