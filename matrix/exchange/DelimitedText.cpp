/*
 * Splits text into rows and cells for TDelimitedSource. The constructor scans the lines once to
 * find the first and last non-blank line, records the first one's number and the row count, and
 * cuts the text after the last. Rewind sets the cursor back to that first row, and Next hands out
 * one line per call, broken into cells by Split. Cells are views into the given text, so that text
 * must outlive the source and every row it returns.
 */
#include "DelimitedText.h"

namespace {

std::string_view LineAt(std::string_view text, size_t start, size_t& next)
{
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
        end = text.size();
        // Setting next past the size ends the constructor's loop, which runs while start <= size
        // so that a last line without '\n' is still seen.
        next = text.size() + 1;
    } else {
        next = end + 1;
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace

bool IsBlankLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Only spaces count as blank; a line holding a tab is content.
    return line.find_first_not_of(' ') == std::string_view::npos;
}

TDelimitedSource::TDelimitedSource(std::string_view text, bool commaSeparates)
{
    separators_[size_t('\t')] = true;
    separators_[size_t(';')] = true;
    // A comma separates cells only when the caller says it is not the decimal mark.
    separators_[size_t(',')] = commaSeparates;
    // Blank lines at the start and at the end are no rows.
    size_t contentEnd = 0;
    int64_t number = 1;
    bool seenRow = false;
    for (size_t start = 0, next = 0; start <= text.size(); start = next, ++number) {
        const std::string_view line = LineAt(text, start, next);
        if (IsBlankLine(line))
            continue;
        if (!seenRow) {
            first_ = start;
            firstNumber_ = number;
            seenRow = true;
        }
        // The content ends just after the last non-blank line, before its '\n'.
        contentEnd = start + line.size();
        rows_ = number - firstNumber_ + 1;
    }
    text_ = text.substr(0, contentEnd);
    Rewind();
}

void TDelimitedSource::Rewind()
{
    next_ = first_;
    number_ = firstNumber_;
    rowsLeft_ = rows_;
}

bool TDelimitedSource::Next(std::vector<std::string_view>& cells, int64_t& number)
{
    // The row count comes from the constructor, so Next stops before trailing blank lines, and a
    // blank line inside gives a row of one empty cell.
    if (rowsLeft_ == 0)
        return false;
    size_t after = 0;
    const std::string_view line = LineAt(text_, next_, after);
    next_ = after;
    number = number_++;
    --rowsLeft_;
    Split(line, cells);
    return true;
}

void TDelimitedSource::Split(std::string_view line, std::vector<std::string_view>& cells)
{
    cells.clear();
    const char* const data = line.data();
    const size_t size = line.size();
    // The table is indexed by unsigned char, so bytes of 0x80 and above land in the upper half,
    // not below zero.
    const auto isSeparator = [this](char c) { return separators_[static_cast<unsigned char>(c)]; };
    size_t p = 0;
    bool sawSeparator = false;
    bool lastEmpty = false;
    for (;;) {
        const size_t before = cells.size();
        while (p < size && !isSeparator(data[p])) {
            if (data[p] == ' ') {
                ++p;
                continue;
            }
            if (data[p] == '"') {
                // A quoted cell runs to its closing quote; "" inside is a quote.
                size_t close = p + 1;
                // The cell is the text between the outer quotes, with any doubled quote still
                // doubled in the view.
                while (close < size && (data[close] != '"' || (close + 1 < size && data[close + 1] == '"')))
                    close += data[close] == '"' ? 2 : 1;
                // An unclosed quote falls through, and the quote begins an ordinary token.
                if (close < size) {
                    cells.emplace_back(data + p + 1, close - p - 1);
                    p = close + 1;
                    continue;
                }
            }
            const size_t token = p;
            while (p < size && data[p] != ' ' && !isSeparator(data[p]))
                ++p;
            cells.emplace_back(data + token, p - token);
        }
        // A field with no token gives one empty cell, so "1;;2" gives "1", "" and "2".
        lastEmpty = cells.size() == before;
        if (lastEmpty)
            cells.emplace_back();
        else if (cells.size() > before + 1)
            spacesSplitFields_ = true;
        if (p >= size)
            break;
        sawSeparator = true;
        ++p;
    }
    // Only the empty cell after a final separator goes: "1;2;" gives two cells, while ";" gives a
    // single empty one.
    if (sawSeparator && lastEmpty && cells.size() > 1)
        cells.pop_back();
}
