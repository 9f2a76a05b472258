/*
 * Converts between a matrix and the text of a clipboard, in both directions. Writing turns each
 * double into the shortest text that reads back exactly, using the regional decimal separator.
 * Reading splits the text into lines and each line into cells. Each cell is read with ReadCell and
 * appended to its column of the result's column-major Items. The first line fixes the column
 * count. Any later line with fewer or more cells, an empty cell, an unreadable number or a broken
 * size limit abandons the whole read, with a message naming the row and column, both counted from
 * 1.
 */
#include "ClipboardText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "CellReading.h"

namespace {

bool IsBlank(char c) { return c == ' '; }

bool IsCellSeparator(char c, char separator)
{
    // A comma separates cells only when the decimal separator is the period, so with a comma
    // separator "1,5" stays one number.
    return c == '\t' || c == ';' || (c == ',' && separator == '.');
}

// The cells of one line in order; an empty view stands for a field with no
// number in it (two separators in a row, or a blank line).
void SplitCells(std::string_view line, char separator, std::vector<std::string_view>& cells)
{
    cells.clear();
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < line.size() && !IsCellSeparator(line[end], separator))
            ++end;
        const size_t before = cells.size();
        // Blanks inside a field split it into several cells, so "1 2;;3" gives "1", "2", an empty
        // view and "3".
        for (size_t p = start; p < end;) {
            while (p < end && IsBlank(line[p]))
                ++p;
            const size_t token = p;
            while (p < end && !IsBlank(line[p]))
                ++p;
            if (p > token)
                cells.push_back(line.substr(token, p - token));
        }
        // A field with no token still takes a column, so two separators in a row are reported as
        // an empty cell instead of shifting the cells after it.
        if (cells.size() == before)
            cells.push_back({});
        if (end == line.size())
            return;
        start = end + 1;
    }
}

// The lines of the text without their line ends; empty lines at the end are dropped.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    // The comparison is <= so that the text after the last line end, even when empty, becomes a
    // line. "1\n2" and "1\n2\n" both end as "1", "2" once the trailing empty line is dropped, and
    // an empty text gives no lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A CRLF line end leaves its '\r' on the line; it is cut so the last cell stays a clean
        // number.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    // Only trailing lines of spaces go; such lines inside the text stay and are refused later as
    // empty lines.
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string_view::npos)
        lines.pop_back();
    return lines;
}

} // namespace

size_t WriteClipboardNumber(double value, char separator, char* buffer)
{
    // The buffer must hold kClipboardNumberRoom characters. The text is not terminated, and its
    // length is the return value.
    const auto copy = [buffer](std::string_view text) {
        text.copy(buffer, text.size());
        return text.size();
    };
    if (std::isnan(value))
        return copy(std::signbit(value) ? "-NAN" : "NAN");
    if (std::isinf(value))
        return copy(value < 0 ? "-INF" : "INF");
    // Whole numbers as digits, as spreadsheets write them ("-1000000", not
    // "-1e+06"), up to 2^53, below which every whole number is a double; -0
    // keeps its sign through the shortest form.
    if (std::fabs(value) <= kWholeDigitsLimit && std::trunc(value) == value && value != 0.0)
        return size_t(std::to_chars(buffer, buffer + kClipboardNumberRoom, int64_t(value)).ptr - buffer);
    // Otherwise, without a format, to_chars gives the shortest text that reads back exactly.
    char* const end = std::to_chars(buffer, buffer + kClipboardNumberRoom, value).ptr;
    // to_chars always writes the period, so it is replaced by the regional separator afterwards.
    for (char* p = buffer; p != end; ++p)
        if (*p == '.')
            *p = separator;
    return size_t(end - buffer);
}

std::string ClipboardNumber(double value, char separator)
{
    char buffer[kClipboardNumberRoom];
    return std::string(buffer, WriteClipboardNumber(value, separator, buffer));
}

std::string FormatClipboardText(const TSimpMatrix& matrix, char separator)
{
    std::string text;
    AppendClipboardText(matrix, separator, text);
    return text;
}

TClipboardRead ReadClipboardText(std::string_view text, char separator, TNonFinite nonFinite)
{
    TClipboardRead result;
    // A text that is not a block of numbers leaves nothing half-read behind.
    const auto fail = [&result](const std::string& message) {
        result.Block = TSimpMatrix();
        result.Error = message;
        return std::move(result);
    };
    // A UTF-8 byte order mark is skipped, so that it does not make the first cell unreadable.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty())
        return fail(PlaceMessage(1, 1, "в буфере обмена нет чисел."));

    std::vector<std::string_view> cells;
    std::vector<std::vector<double>>& columns = result.Block.Items;
    int64_t cols = 0;
    for (size_t r = 0; r < lines.size(); ++r) {
        const int64_t row = int64_t(r) + 1;
        // The row limit is checked before the line is split, so an oversized text stops at the
        // first row past the limit.
        if (row > kMaxClipboardRows)
            return fail(TooManyRowsMessage(row));
        SplitCells(lines[r], separator, cells);
        // A line holding only blanks; trailing ones were already dropped by Lines, so this one
        // lies inside the block.
        if (cells.size() == 1 && cells[0].empty())
            return fail(PlaceMessage(row, 1, kEmptyLineProblem));
        if (r == 0) {
            if (cells.size() > size_t(kMaxClipboardCols))
                return fail(TooManyColumnsMessage(1));
            cols = int64_t(cells.size());
            columns.resize(size_t(cols));
        }
        // Checked before the row's cells are stored. With 3 columns the fourth row brings the
        // count to 12, so the block stops at the first row that would pass the cap.
        if (cols * row > kMaxTextElements)
            return fail(TooManyElementsMessage(row));
        // The shared cells are read before the counts are compared, so a bad cell in a short or
        // long row is reported first. With 3 columns, the row "1 2" is reported at column 3 and "1
        // 2 3 4" at column 4.
        const size_t shared = std::min(cells.size(), size_t(cols));
        for (size_t c = 0; c < shared; ++c) {
            if (cells[c].empty())
                return fail(PlaceMessage(row, int64_t(c) + 1, kEmptyCellProblem));
            double value = 0.0;
            const TCellRead read = ReadCell(cells[c], separator, nonFinite, value);
            if (read != TCellRead::Ok)
                return fail(PlaceMessage(row, int64_t(c) + 1, CellProblem(read, cells[c])));
            columns[c].push_back(value);
        }
        if (cells.size() < size_t(cols))
            return fail(PlaceMessage(row, int64_t(cells.size()) + 1, ShortRowProblem(int64_t(cells.size()), cols)));
        if (cells.size() > size_t(cols))
            return fail(PlaceMessage(row, cols + 1, LongRowProblem(cols)));
    }
    // Reached only when every row had exactly `cols` readable cells, so each column holds one
    // value per line.
    result.Block.ColCount = int32_t(cols);
    result.Block.RowCount = int32_t(lines.size());
    return result;
}
