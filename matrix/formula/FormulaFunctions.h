#pragma once
// The functions a formula may call: one row each, the one place for their
// names and their numbers of arguments.

#include <span>
#include <string_view>

#include "Formula.h"

struct TFunctionRow {
    TFormulaFunction Function;
    const char* Name;
    int Arguments;
};

std::span<const TFunctionRow> FunctionRows();
// The row of the function written `name` (case counts); nullptr for none.
const TFunctionRow* FindFunction(std::string_view name);
const TFunctionRow& RowOf(TFormulaFunction function);
