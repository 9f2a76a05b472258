#include "ClipboardText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "DecimalScan.h"

namespace {

constexpr int64_t kMaxClipboardElements = kMaxMatrixBytes / int64_t(sizeof(double));
constexpr size_t kShownTokenChars = 30;

bool IsBlank(char c) { return c == ' '; }

bool IsCellSeparator(char c, char separator)
{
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
        for (size_t p = start; p < end;) {
            while (p < end && IsBlank(line[p]))
                ++p;
            const size_t token = p;
            while (p < end && !IsBlank(line[p]))
                ++p;
            if (p > token)
                cells.push_back(line.substr(token, p - token));
        }
        if (cells.size() == before)
            cells.push_back({});
        if (end == line.size())
            return;
        start = end + 1;
    }
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t k = 0; k < text.size(); ++k) {
        char c = text[k];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lower[k])
            return false;
    }
    return true;
}

// "INF", "-INF", "+INF" and "NAN" with an optional sign, in any case.
bool ReadNonFinite(std::string_view token, double& value)
{
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        token.remove_prefix(1);
    }
    if (EqualsIgnoringCase(token, "inf") || EqualsIgnoringCase(token, "infinity"))
        value = HUGE_VAL;
    else if (EqualsIgnoringCase(token, "nan"))
        value = std::nan("");
    else
        return false;
    value = std::copysign(value, negative ? -1.0 : 1.0);
    return true;
}

enum class TCellRead { Ok, NotANumber, TooLarge, NotFinite };

TCellRead ReadCell(std::string_view token, char separator, TNonFinite nonFinite, double& value)
{
    // The regional separator first; a number that holds only the other one
    // comes from a program that writes that one.
    char used = separator;
    if (token.find(separator) == std::string_view::npos) {
        if (token.find('.') != std::string_view::npos)
            used = '.';
        else if (token.find(',') != std::string_view::npos)
            used = ',';
    }
    switch (ScanDecimal(token.data(), token.data() + token.size(), used, value)) {
    case TScanResult::Ok:
        return TCellRead::Ok;
    case TScanResult::Overflow:
        return TCellRead::TooLarge;
    case TScanResult::Syntax:
        break;
    }
    if (!ReadNonFinite(token, value))
        return TCellRead::NotANumber;
    return nonFinite == TNonFinite::Accept ? TCellRead::Ok : TCellRead::NotFinite;
}

// A token as the message quotes it: at most 30 characters, cut between
// whole UTF-8 characters.
std::string Shown(std::string_view token)
{
    size_t chars = 0;
    for (size_t k = 0; k < token.size(); ++k) {
        if ((static_cast<unsigned char>(token[k]) & 0xC0) == 0x80)
            continue;
        if (chars++ == kShownTokenChars)
            return std::string(token.substr(0, k)) + "…";
    }
    return std::string(token);
}

std::string CellProblem(TCellRead problem, std::string_view token)
{
    const std::string quoted = "«" + Shown(token) + "»";
    switch (problem) {
    case TCellRead::TooLarge:
        return "число " + quoted + " слишком велико по модулю.";
    case TCellRead::NotFinite:
        return quoted + " — не конечное число, в ячейку его вставить нельзя.";
    default:
        return quoted + " — не число.";
    }
}

// The lines of the text without their line ends; empty lines at the end are dropped.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string_view::npos)
        lines.pop_back();
    return lines;
}

} // namespace

size_t WriteClipboardNumber(double value, char separator, char* buffer)
{
    const auto copy = [buffer](std::string_view text) {
        text.copy(buffer, text.size());
        return text.size();
    };
    if (std::isnan(value))
        return copy(std::signbit(value) ? "-NAN" : "NAN");
    if (std::isinf(value))
        return copy(value < 0 ? "-INF" : "INF");
    // Without a format, to_chars gives the shortest text that reads back exactly.
    char* const end = std::to_chars(buffer, buffer + kClipboardNumberRoom, value).ptr;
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
    const auto fail = [&result](int64_t row, int64_t col, const std::string& problem) {
        result.Block = TSimpMatrix();
        result.Error = "Строка " + std::to_string(row) + ", столбец " + std::to_string(col) + ": " + problem;
        return std::move(result);
    };
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty())
        return fail(1, 1, "в буфере обмена нет чисел.");

    std::vector<std::string_view> cells;
    std::vector<std::vector<double>>& columns = result.Block.Items;
    int64_t cols = 0;
    for (size_t r = 0; r < lines.size(); ++r) {
        const int64_t row = int64_t(r) + 1;
        if (row > kMaxClipboardRows)
            return fail(row, 1, "слишком много строк — не больше " + std::to_string(kMaxClipboardRows) + ".");
        SplitCells(lines[r], separator, cells);
        if (cells.size() == 1 && cells[0].empty())
            return fail(row, 1, "пустая строка.");
        if (r == 0) {
            if (cells.size() > size_t(kMaxClipboardCols))
                return fail(1, int64_t(kMaxClipboardCols) + 1,
                            "слишком много столбцов — не больше " + std::to_string(kMaxClipboardCols) + ".");
            cols = int64_t(cells.size());
            columns.resize(size_t(cols));
        }
        if (cols * row > kMaxClipboardElements)
            return fail(row, 1, "матрица заняла бы больше " + std::to_string(kMaxMatrixBytes >> 30)
                                    + " ГиБ памяти — это предел для одной матрицы.");
        const size_t shared = std::min(cells.size(), size_t(cols));
        for (size_t c = 0; c < shared; ++c) {
            if (cells[c].empty())
                return fail(row, int64_t(c) + 1, "пустая ячейка.");
            double value = 0.0;
            const TCellRead read = ReadCell(cells[c], separator, nonFinite, value);
            if (read != TCellRead::Ok)
                return fail(row, int64_t(c) + 1, CellProblem(read, cells[c]));
            columns[c].push_back(value);
        }
        if (cells.size() < size_t(cols))
            return fail(row, int64_t(cells.size()) + 1, "не хватает чисел — в этой строке их "
                                                            + std::to_string(cells.size()) + ", а в первой "
                                                            + std::to_string(cols) + ".");
        if (cells.size() > size_t(cols))
            return fail(row, cols + 1, "лишняя ячейка — в первой строке их " + std::to_string(cols) + ".");
    }
    result.Block.ColCount = int32_t(cols);
    result.Block.RowCount = int32_t(lines.size());
    return result;
}
