// The clipboard's HTML table: read as a spreadsheet writes it, with each
// cell's value in `sdval`; written the same way for spreadsheets to paste.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Cancel.h"
#include "CellReading.h"
#include "ChunkedOutput.h"
#include "MatrixReading.h"
#include "MatrixWriting.h"
#include "Notations.h"
#include "TextReading.h"
#include "Utf8Append.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Where `tag` ("<td", "</tr") starts at or after `from`, in any case, as a
// whole tag name; npos when nowhere.
size_t FindTag(std::string_view html, std::string_view tag, size_t from)
{
    for (size_t p = html.find('<', from); p != std::string_view::npos; p = html.find('<', p + 1)) {
        if (p + tag.size() > html.size())
            return std::string_view::npos;
        bool same = true;
        for (size_t k = 0; k < tag.size() && same; ++k)
            same = Lower(html[p + k]) == tag[k];
        const char after = p + tag.size() < html.size() ? html[p + tag.size()] : '>';
        if (same && (after == '>' || after == ' ' || after == '\t' || after == '\n' || after == '\r' || after == '/'))
            return p;
    }
    return std::string_view::npos;
}

// Where `tag` next starts at or after `from`, asked with `from` that only
// grows: the last answer stands while it still lies ahead, so a tag that is
// not there ("<th" in a row of "<td") is looked for once per row, not once
// per cell.
class TNextTag {
public:
    TNextTag(std::string_view html, std::string_view tag) : html_(html), tag_(tag) {}
    size_t At(size_t from)
    {
        if (!known_ || (found_ != std::string_view::npos && found_ < from)) {
            found_ = FindTag(html_, tag_, from);
            known_ = true;
        }
        return found_;
    }

private:
    std::string_view html_;
    std::string_view tag_;
    size_t found_ = std::string_view::npos;
    bool known_ = false;
};

// An attribute's value in a start tag ("<td sdval=\"1.5\" ...>"), or nothing.
bool Attribute(std::string_view tag, std::string_view name, std::string& value)
{
    for (size_t p = 0; p + name.size() < tag.size(); ++p) {
        if (p > 0 && tag[p - 1] != ' ' && tag[p - 1] != '\t' && tag[p - 1] != '\n' && tag[p - 1] != '\r')
            continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = Lower(tag[p + k]) == name[k];
        if (!same)
            continue;
        size_t q = p + name.size();
        while (q < tag.size() && tag[q] == ' ')
            ++q;
        if (q >= tag.size() || tag[q] != '=')
            continue;
        ++q;
        while (q < tag.size() && tag[q] == ' ')
            ++q;
        if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
            const size_t end = tag.find(tag[q], q + 1);
            value = std::string(tag.substr(q + 1, end == std::string_view::npos ? end : end - q - 1));
        } else {
            size_t end = q;
            while (end < tag.size() && tag[end] != ' ' && tag[end] != '>')
                ++end;
            value = std::string(tag.substr(q, end - q));
        }
        return true;
    }
    return false;
}

// A cell's text as shown: tags dropped, entities decoded, white space
// collapsed and trimmed (a no-break space stays: it groups digits).
std::string CellText(std::string_view html)
{
    std::string out;
    bool space = false;
    for (size_t p = 0; p < html.size();) {
        const char c = html[p];
        if (c == '<') {
            const size_t end = html.find('>', p);
            p = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            space = true;
            ++p;
            continue;
        }
        if (space && !out.empty())
            out += ' ';
        space = false;
        if (c == '&') {
            const size_t end = html.find(';', p);
            if (end != std::string_view::npos && end - p <= 10) {
                const std::string_view name = html.substr(p + 1, end - p - 1);
                uint32_t code = 0;
                if (name == "nbsp")
                    code = 0xA0;
                else if (name == "amp")
                    code = '&';
                else if (name == "lt")
                    code = '<';
                else if (name == "gt")
                    code = '>';
                else if (name == "quot")
                    code = '"';
                else if (name == "minus")
                    code = 0x2212;
                else if (name.size() > 1 && name[0] == '#') {
                    const bool hex = name[1] == 'x' || name[1] == 'X';
                    const std::string_view digits = name.substr(hex ? 2 : 1);
                    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                    if (ec != std::errc() || end != digits.data() + digits.size() || code > 0x10FFFF)
                        code = 0;
                }
                if (code != 0) {
                    AppendUtf8(out, code);
                    p = end + 1;
                    continue;
                }
            }
        }
        out += c;
        ++p;
    }
    return out;
}

} // namespace

TMatrixReading ReadSpreadsheetHtml(std::string_view html, char decimalSeparator, TNonFinite nonFinite)
{
    const size_t table = FindTag(html, "<table", 0);
    if (table == std::string_view::npos) {
        TMatrixReading refused;
        refused.Refusal = PlaceMessage(1, 1, "в HTML нет таблицы.");
        return refused;
    }
    const size_t tableEnd = FindTag(html, "</table", table);
    html = html.substr(table, tableEnd == std::string_view::npos ? tableEnd : tableEnd - table);
    TGridSource grid;
    for (size_t row = FindTag(html, "<tr", 0); row != std::string_view::npos;) {
        const size_t next = FindTag(html, "<tr", row + 3);
        const std::string_view rowHtml = html.substr(row, next == std::string_view::npos ? next : next - row);
        std::vector<std::string_view> cells;
        TNextTag nextTd(rowHtml, "<td");
        TNextTag nextTh(rowHtml, "<th");
        TNextTag nextTdEnd(rowHtml, "</td");
        TNextTag nextThEnd(rowHtml, "</th");
        for (size_t cell = rowHtml.find('<'); cell != std::string_view::npos;) {
            const size_t start = std::min(nextTd.At(cell), nextTh.At(cell));
            if (start == std::string_view::npos)
                break;
            const size_t tagEnd = rowHtml.find('>', start);
            if (tagEnd == std::string_view::npos)
                break;
            const std::string_view tag = rowHtml.substr(start, tagEnd - start);
            size_t close = std::min({nextTdEnd.At(tagEnd), nextThEnd.At(tagEnd), nextTd.At(tagEnd), nextTh.At(tagEnd)});
            const std::string_view content =
                rowHtml.substr(tagEnd + 1, close == std::string_view::npos ? close : close - tagEnd - 1);
            // The value the cell holds, not the text it shows.
            std::string value;
            if (!Attribute(tag, "sdval", value) && !Attribute(tag, "x:num", value))
                value = CellText(content);
            grid.Storage.push_back(std::move(value));
            cells.emplace_back(grid.Storage.back());
            // A merged cell stands for the empty cells it covers.
            std::string span;
            if (Attribute(tag, "colspan", span))
                for (int k = 1; k < std::atoi(span.c_str()) && k < kMaxColumns; ++k)
                    cells.emplace_back();
            cell = close;
        }
        if (!cells.empty())
            grid.Rows.push_back(std::move(cells));
        row = next;
    }
    TRowsPolicy policy;
    policy.Separator = decimalSeparator;
    policy.NonFinite = nonFinite;
    return ReadSource(grid, policy);
}

std::string MatrixHtml(const TMatrix& m, char decimalSeparator)
{
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n<table>\n";
    char shown[kClipboardNumberRoom];
    char value[kClipboardNumberRoom];
    for (int32_t j = 0; j < m.Data.RowCount; ++j) {
        CheckCancel();
        html += "<tr>";
        for (int32_t i = 0; i < m.Data.ColCount; ++i) {
            const double x = m.Data.Items[size_t(i)][size_t(j)];
            const std::string_view text(shown, WriteClipboardNumber(x, decimalSeparator, shown));
            if (std::isfinite(x)) {
                html += "<td sdval=\"";
                html.append(value, WriteClipboardNumber(x, '.', value));
                // The language of the value's text, 1033 (en-US: the period),
                // and the standard format: as spreadsheets mark their own.
                html += "\" sdnum=\"1033;\">";
            } else {
                html += "<td>";
            }
            html += text;
            html += "</td>";
        }
        html += "</tr>\n";
    }
    html += "</table>\n</body>\n</html>\n";
    return html;
}
