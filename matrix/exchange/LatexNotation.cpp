// \begin{pmatrix} 1 & -\frac{1}{3} \\ 0{,}5 & 2 \end{pmatrix}, the array
// form «Копировать как LaTeX» uses beyond 10 columns, and bare "1 & 2 \\ 3 & 4".
#include <array>

#include "CellReading.h"
#include "Notations.h"

namespace {

// The environments taken as a matrix; a starred form matches once its '*' is dropped.
constexpr std::array<std::string_view, 9> kMatrixEnvironments = {
    "pmatrix", "bmatrix", "Bmatrix", "vmatrix", "Vmatrix", "matrix", "smallmatrix", "array", "psmallmatrix"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The end of the brace group opening at `p` (text[p] == '{'), past its '}'; npos when unclosed.
size_t GroupEnd(std::string_view text, size_t p)
{
    // Example: for "{1{2}}" from 0 the depth returns to zero at index 5, so the result is 6.
    int depth = 0;
    for (; p < text.size(); ++p) {
        if (text[p] == '{')
            ++depth;
        else if (text[p] == '}' && --depth == 0)
            return p + 1;
    }
    return std::string_view::npos;
}

size_t SkipSpaces(std::string_view text, size_t p)
{
    while (p < text.size() && IsSpace(text[p]))
        ++p;
    return p;
}

// A cell's LaTeX as a plain number text: "-\frac{13}{9}" as "-13/9",
// "0{,}5" as "0,5", "1{,}5 \cdot 10^{-3}" as "1,5e-3", "\infty" as "inf";
// spacing commands and braces go. Anything else stays, for the message.
std::string PlainCell(std::string_view cell)
{
    // Commands are rewritten by name, and the arguments of \frac and a braced exponent are
    // converted by recursion.
    std::string out;
    for (size_t p = 0; p < cell.size();) {
        const char c = cell[p];
        if (c == '\\') {
            size_t name = p + 1;
            while (name < cell.size() && IsLetter(cell[name]))
                ++name;
            const std::string_view command = cell.substr(p + 1, name - p - 1);
            if (command.empty()) {
                // \, \; \: \! and "\ " are spaces; a digit group's too.
                p += 2;
                continue;
            }
            if (command == "frac" || command == "dfrac" || command == "tfrac") {
                const size_t first = SkipSpaces(cell, name);
                // Both arguments must be brace groups. Otherwise the rest of the cell is kept as
                // it is, so the cell reads as text and appears in the message.
                const size_t firstEnd = first < cell.size() && cell[first] == '{' ? GroupEnd(cell, first) : std::string_view::npos;
                const size_t second = firstEnd == std::string_view::npos ? firstEnd : SkipSpaces(cell, firstEnd);
                const size_t secondEnd = second < cell.size() && cell[second] == '{' ? GroupEnd(cell, second) : std::string_view::npos;
                if (secondEnd == std::string_view::npos) {
                    out.append(cell.substr(p));
                    return out;
                }
                // firstEnd - first - 2 drops both braces: in "\frac{13}{9}", first is 5 and
                // firstEnd is 9, so the inner text is substr(6, 2), "13"; the second group gives
                // "9", and the result is "13/9".
                out += PlainCell(cell.substr(first + 1, firstEnd - first - 2));
                out += '/';
                out += PlainCell(cell.substr(second + 1, secondEnd - second - 2));
                p = secondEnd;
                continue;
            }
            if (command == "cdot" || command == "times") {
                // "· 10^{k}" or "× 10^k" is an exponent.
                size_t q = SkipSpaces(cell, name);
                // Without a "10^" after it, \cdot or \times falls to 730 and stays in the text, so
                // the cell does not read as a number.
                if (cell.substr(q, 3) == "10^") {
                    q += 3;
                    out += 'e';
                    if (q < cell.size() && cell[q] == '{') {
                        const size_t end = GroupEnd(cell, q);
                        if (end != std::string_view::npos) {
                            out += PlainCell(cell.substr(q + 1, end - q - 2));
                            p = end;
                            continue;
                        }
                    }
                    // An unbraced exponent such as "10^5" continues right after the '^', and the
                    // main loop copies its digits.
                    p = q;
                    continue;
                }
            }
            if (command == "infty") {
                out += "inf";
                p = name;
                continue;
            }
            if (command == "left" || command == "right") {
                // \left and \right drop the one delimiter character that follows them, as in
                // "\left(".
                p = name < cell.size() ? name + 1 : name;
                continue;
            }
            if (command == "hline" || command == "displaystyle" || command == "textstyle" || command == "quad") {
                p = name;
                continue;
            }
            // An unknown command is kept with its backslash, so the cell fails to read and the
            // message shows it.
            out.append(cell.substr(p, name - p));
            p = name;
            continue;
        }
        if (cell.substr(p, 3) == "{,}") {
            out += ',';
            p += 3;
            continue;
        }
        // Braces, '$', '~' and whitespace are dropped, so a digit group spaced as "1 234" joins
        // into "1234".
        if (c != '{' && c != '}' && c != '$' && c != '~' && !IsSpace(c))
            out += c;
        ++p;
    }
    return out;
}

} // namespace

bool LatexRows(std::string_view text, TGridSource& grid, std::string& refusal)
{
    std::string_view body = text;
    const size_t begin = text.find("\\begin{");
    if (begin != std::string_view::npos) {
        // 7 is the length of "\begin{".
        const size_t nameStart = begin + 7;
        const size_t nameEnd = text.find('}', nameStart);
        const std::string_view name = text.substr(nameStart, nameEnd == std::string_view::npos ? 0 : nameEnd - nameStart);
        std::string_view base = name;
        if (!base.empty() && base.back() == '*')
            base.remove_suffix(1);
        bool known = false;
        for (std::string_view environment : kMatrixEnvironments)
            known = known || base == environment;
        if (!known) {
            refusal = PlaceMessage(1, 1, "«\\begin{" + ShownToken(name) + "}» — не матрица.");
            return false;
        }
        size_t start = SkipSpaces(text, nameEnd + 1);
        // An array's column letters, a starred matrix's alignment.
        if (base == "array" && start < text.size() && text[start] == '{')
            start = GroupEnd(text, start);
        else if (name.back() == '*' && start < text.size() && text[start] == '[')
            start = text.find(']', start) + 1;
        // The end must name the same environment, star included, and is searched for only after
        // the body's start.
        const std::string end = "\\end{" + std::string(name) + "}";
        const size_t stop = start == std::string_view::npos ? start : text.find(end, start);
        if (stop == std::string_view::npos) {
            refusal = PlaceMessage(1, 1, "нет «" + end + "».");
            return false;
        }
        // A second "\begin{" after this environment's end is refused, so only one matrix is read.
        if (text.find("\\begin{", stop) != std::string_view::npos) {
            refusal = PlaceMessage(1, 1, "в тексте несколько матриц LaTeX — скопируйте одну.");
            return false;
        }
        body = text.substr(start, stop - start);
    }
    // Rows end with "\\" (an optional spacing "[2pt]" after it); cells with "&".
    std::vector<std::string_view> rows;
    for (size_t p = 0;;) {
        const size_t end = body.find("\\\\", p);
        rows.push_back(body.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p));
        if (end == std::string_view::npos)
            break;
        // After "\\" any spacing, and an optional "[2pt]" spacing argument, are skipped before the
        // next row.
        p = SkipSpaces(body, end + 2);
        if (p < body.size() && body[p] == '[') {
            const size_t close = body.find(']', p);
            if (close != std::string_view::npos)
                p = close + 1;
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string_view> cells;
        for (size_t p = 0;;) {
            const size_t amp = rows[r].find('&', p);
            // Each cell's plain text is kept in grid.Storage, and the row refers to that stored
            // string.
            grid.Storage.push_back(PlainCell(rows[r].substr(p, amp == std::string_view::npos ? amp : amp - p)));
            cells.emplace_back(grid.Storage.back());
            if (amp == std::string_view::npos)
                break;
            p = amp + 1;
        }
        // A row of nothing but spacing or rules: after the last "\\", or a lone \hline.
        if (cells.size() == 1 && cells[0].empty())
            continue;
        grid.Rows.push_back(std::move(cells));
        grid.Numbers.push_back(int64_t(r) + 1);
    }
    return true;
}
