#pragma once
// Sizes of the fields of worksheet files, in bytes.

#include <cstdint>

// Container: each section is preceded by its length, a signed 64-bit integer.
constexpr int64_t kLengthFieldSize = 8;

// Matrix section: a record count, then the records.
constexpr int64_t kCountFieldSize = 4;
constexpr int64_t kMatrixSizesSize = 8;   // ColCount, RowCount
constexpr int64_t kElementSize = 8;       // one double
constexpr int64_t kShortTextSize = 256;   // length byte and up to 255 characters
constexpr int64_t kMaxShortTextChars = 255;
constexpr int64_t kPositionSize = 8;      // Left, Top
// A record without elements: sizes, name, comment and position.
constexpr int64_t kMatrixRecordFixedSize = kMatrixSizesSize + 2 * kShortTextSize + kPositionSize;

// Sizes follow the engine's one rule (kMaxRows, kMaxColumns, kMaxEmptyLines
// in Matrix.h): a record beyond it is damage, found before anything is allocated.

// Label section: records of this size, no header.
constexpr int64_t kLabelRecordSize = kShortTextSize + kPositionSize;

static_assert(kMatrixRecordFixedSize == 528);
static_assert(kLabelRecordSize == 264);
