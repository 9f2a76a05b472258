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

// A matrix with columns but no rows has no elements in the file, yet its
// storage still grows with the column count. So that a few damaged bytes
// cannot ask for gigabytes, such a record may have at most this many columns
// (a text import of one line with that many tabs and no numbers is the only
// way to make one).
constexpr int32_t kMaxColumnsWithoutRows = 65536;

// Label section: records of this size, no header.
constexpr int64_t kLabelRecordSize = kShortTextSize + kPositionSize;

static_assert(kMatrixRecordFixedSize == 528);
static_assert(kLabelRecordSize == 264);
