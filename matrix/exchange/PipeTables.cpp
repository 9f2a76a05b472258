// | a | b |\n|---|---|\n| 1 | 2 |, and org's |---+---| rules.
#include "CellReading.h"
#include "DelimitedText.h"
#include "Notations.h"

namespace {

// A rule line: dashes, colons, '+', '|' and spaces, at least one dash.
bool IsRule(std::string_view line)
{
    bool dash = false;
    for (const char c : line) {
        if (c == '-')
            dash = true;
        else if (c != ':' && c != '+' && c != '|' && c != ' ' && c != '\t')
            return false;
    }
    // A line of only bars, colons and spaces is not a rule, since it needs at least one dash.
    return dash;
}

} // namespace

bool PipeTableRows(std::string_view text, TGridSource& grid, std::string& refusal)
{
    struct TLine {
        std::string_view Text;
        int64_t Number;
    };
    std::vector<TLine> lines;
    int64_t number = 0;
    // The <= lets a last line without '\n' in. Lines empty after trimming are dropped but still
    // counted, so Number stays the text's own line number.
    for (size_t p = 0; p <= text.size();) {
        size_t end = text.find('\n', p);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        const std::string_view line = TrimmedText(text.substr(p, end - p));
        if (!line.empty())
            lines.push_back({line, number});
        p = end + 1;
    }
    // A header is the line before the first rule, when that rule is second.
    const size_t first = lines.size() >= 2 && IsRule(lines[1].Text) && !IsRule(lines[0].Text) ? 2 : 0;
    for (size_t k = first; k < lines.size(); ++k) {
        std::string_view line = lines[k].Text;
        if (IsRule(line))
            continue;
        if (line.find('|') == std::string_view::npos) {
            refusal = PlaceMessage(lines[k].Number, 1, "в строке таблицы нет «|».");
            return false;
        }
        // One leading and one trailing '|' are dropped, so "| 1 | 2 |" gives the cells "1" and
        // "2", while an empty inner cell stays an empty view.
        if (line.front() == '|')
            line.remove_prefix(1);
        if (!line.empty() && line.back() == '|')
            line.remove_suffix(1);
        std::vector<std::string_view> cells;
        for (size_t p = 0;;) {
            const size_t bar = line.find('|', p);
            // Past the last bar, substr with npos takes the rest of the line as the final cell.
            cells.push_back(TrimmedText(line.substr(p, bar == std::string_view::npos ? bar : bar - p)));
            if (bar == std::string_view::npos)
                break;
            p = bar + 1;
        }
        grid.Rows.push_back(std::move(cells));
        grid.Numbers.push_back(lines[k].Number);
    }
    return true;
}
