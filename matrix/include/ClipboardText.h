#pragma once
// Matrices as clipboard text, in the form spreadsheets exchange: one line per
// row, cells separated by tabs. Writing gives every number the shortest text
// that reads back to the same double, so copying and pasting back keeps every
// bit; reading takes what spreadsheets, text editors and other programs put on
// the clipboard. The worksheet's text import (LoadFromText) keeps its own
// fixed format and is not this one.

#include <cstdint>
#include <string>
#include <string_view>

#include "Matrix.h"

// Limits of a pasted block: 2^16 rows and 2^16 columns, and never more
// elements than the engine's storage cap (kMaxMatrixBytes) holds. A line of a
// million numbers is refused before anything is allocated for it.
constexpr int32_t kMaxClipboardCols = kMaxColumns;
constexpr int32_t kMaxClipboardRows = kMaxRows;

// The text of one number, with `separator` as the decimal separator: a whole
// number up to kWholeDigitsLimit in magnitude as its digits ("-1000000"),
// never with an exponent, as spreadsheets take it; any other number the
// shortest decimal text that reads back to the same double ("0,1", "1e-05",
// "1,5e+20", "-0"). Infinities and NaN, which no spreadsheet cell holds, are
// written as the grid shows them: "INF", "-INF", "NAN", "-NAN".
std::string ClipboardNumber(double value, char separator);
// 2^53: up to it every whole number is a double, and its digits are exact.
constexpr double kWholeDigitsLimit = 9007199254740992.0;

// The same into `buffer`, which holds kClipboardNumberRoom characters;
// returns the length. The longest text is "-2.2250738585072014e-308".
constexpr size_t kClipboardNumberRoom = 32;
size_t WriteClipboardNumber(double value, char separator, char* buffer);

// Appends the whole matrix to `text` (a std::string, a QByteArray: anything
// with size, reserve and append(characters, count)): rows as lines, each
// ending in "\n", cells separated by tabs. A million numbers make some 20 MB,
// so they are written in place, with one append per cell.
template <class Text> void AppendClipboardText(const TSimpMatrix& matrix, char separator, Text& text)
{
    using TSize = decltype(text.size());
    // Room for the longest numbers; pages that are never written cost nothing.
    text.reserve(text.size() + TSize(matrix.ColCount) * TSize(matrix.RowCount) * TSize(kClipboardNumberRoom));
    char cell[kClipboardNumberRoom + 1];
    for (int32_t j = 0; j < matrix.RowCount; ++j)
        for (int32_t i = 0; i < matrix.ColCount; ++i) {
            size_t length = WriteClipboardNumber(matrix.Items[size_t(i)][size_t(j)], separator, cell);
            cell[length++] = i + 1 < matrix.ColCount ? '\t' : '\n';
            text.append(cell, TSize(length));
        }
}

// The whole matrix as one text.
std::string FormatClipboardText(const TSimpMatrix& matrix, char separator);

// What a clipboard text reads as: a block of numbers (Items, ColCount and
// RowCount filled; names and position empty), or the one message that names
// the row and column at fault.
struct TClipboardRead {
    TSimpMatrix Block;
    std::string Error;   // UTF-8, empty when the text is a block of numbers
    bool Ok() const { return Error.empty(); }
};

// Which non-finite texts ("INF", "-INF", "NAN" in any case) are numbers.
enum class TNonFinite { Accept, Refuse };

// Reads a block of numbers from UTF-8 text. Rows are lines ("\n" or "\r\n");
// empty lines at the end are ignored, any other empty line is a fault. Cells
// are separated by tabs, semicolons or runs of blanks, and by commas when
// `separator` (the regional decimal separator) is the period. Each number is
// read with the regional separator or, when it holds only the other one, with
// that: "1,5" and "1.5" both read as 1.5 under a comma. Every row must have as
// many numbers as the first.
TClipboardRead ReadClipboardText(std::string_view text, char separator, TNonFinite nonFinite);
