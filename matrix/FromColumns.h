#pragma once
// A fresh result matrix, as Init makes it (empty texts, no position), taking
// over elements computed in working form.

#include <cstdint>
#include <memory>
#include <utility>

#include "Columns.h"
#include "Matrix.h"

inline std::unique_ptr<TMatrix> FromColumns(TColumns items, int32_t cols, int32_t rows)
{
    auto result = std::make_unique<TMatrix>();
    result->Init(cols, rows, 0);
    result->Data.Items = std::move(items);
    return result;
}
