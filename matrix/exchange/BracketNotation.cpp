// [[1, 2], [3, 4]], array([[1., 2.], [3., 4.]], dtype=float32),
// [[1. 2.]\n [3. 4.]], [1 2; 3 4], A = [1, 2; 3, 4];, {{1, 2}, {3, 4}}.
#include <vector>

#include "CellReading.h"
#include "Notations.h"

namespace {

// Letters, digits, '_' and '.' make up a name, so a prefix such as "np.array" is taken as one name
// before its '('.
bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the bracketed matrix starts: after "A =" or "array(", or at once.
size_t OpeningOf(std::string_view text)
{
    size_t p = 0;
    while (p < text.size() && IsNameChar(text[p]))
        ++p;
    // A text that does not start with a name character, such as "[[1, 2]]", starts its matrix at
    // 0.
    if (p == 0)
        return 0;
    size_t q = p;
    while (q < text.size() && IsSpace(text[q]))
        ++q;
    // Example: in "A = [1, 2; 3, 4];" the name "A" ends at 1, spaces lead to '=' at 2, and the
    // spaces after it lead to 4, the '['. A name followed by anything else returns 0, so the
    // caller refuses unless text[0] is itself a bracket.
    if (q < text.size() && (text[q] == '=' || text[q] == '(')) {
        ++q;
        while (q < text.size() && IsSpace(text[q]))
            ++q;
        return q;
    }
    return 0;
}

} // namespace

bool BracketRows(std::string_view text, TGridSource& grid, std::string& refusal)
{
    text = TrimmedText(text);
    size_t p = OpeningOf(text);
    if (p >= text.size() || (text[p] != '[' && text[p] != '{')) {
        refusal = PlaceMessage(1, 1, "матрица в скобках начинается с «[» или «{».");
        return false;
    }
    const char open = text[p];
    // Only the kind of bracket that opens the matrix nests; any other bracket inside it is refused
    // at 73.
    const char close = open == '[' ? ']' : '}';
    // Rows are either inner lists, one per row, or (with one level of
    // brackets) runs of numbers ended by ';' or a new line.
    std::vector<std::vector<std::string_view>> nested;
    std::vector<std::vector<std::string_view>> flat(1);
    int depth = 0;
    // The place given is the current row (the count of rows so far) and the next cell in it (its
    // cells plus one).
    const auto fail = [&](const std::string& problem) {
        const bool inNested = !nested.empty();
        const int64_t row = int64_t(inNested ? nested.size() : flat.size());
        const int64_t col = int64_t((inNested ? nested.back().size() : flat.back().size()) + 1);
        refusal = PlaceMessage(row, col, problem);
        return false;
    };
    for (; p < text.size(); ++p) {
        const char c = text[p];
        if (c == open) {
            // Depth 1 is the outer bracket, each bracket that reaches depth 2 starts an inner row,
            // and a third level is refused.
            if (++depth == 2)
                nested.emplace_back();
            else if (depth > 2)
                return fail("в тексте массив больше чем двух измерений, а матрица двумерна.");
        } else if (c == close) {
            // Closing the outer bracket stops the scan with p on that bracket, so the text after
            // it can be checked at 97.
            if (--depth == 0)
                break;
        } else if (c == '[' || c == ']' || c == '{' || c == '}' || c == '(' || c == ')') {
            return fail("скобка «" + std::string(1, c) + "» не на своём месте.");
        } else if (depth == 1 && (c == ';' || c == '\n')) {
            // A ';' or newline starts a new flat row only when the current one has cells, so "[1
            // 2;;3]" gives two rows and the '\n' between inner lists adds nothing.
            if (!flat.back().empty())
                flat.emplace_back();
        } else if (!IsSpace(c) && c != ',' && c != ';') {
            // A token runs up to the next space, comma, semicolon or bracket of any kind, so "[[1.
            // 2.]\n [3. 4.]]" gives the tokens "1.", "2.", "3." and "4.".
            const size_t start = p;
            while (p + 1 < text.size() && !IsSpace(text[p + 1]) && text[p + 1] != ',' && text[p + 1] != ';'
                   && text[p + 1] != open && text[p + 1] != close && text[p + 1] != '(' && text[p + 1] != ')'
                   && text[p + 1] != '[' && text[p + 1] != ']' && text[p + 1] != '{' && text[p + 1] != '}')
                ++p;
            (depth >= 2 ? nested.back() : flat.back()).push_back(text.substr(start, p + 1 - start));
        }
    }
    if (depth != 0)
        return fail("скобка «" + std::string(1, open) + "» не закрыта.");
    // A ';' or newline just before the closing bracket leaves an empty last row, which is dropped
    // here. flat starts with one row and this pop always leaves at least one, so front() below
    // exists.
    if (flat.size() > 1 && flat.back().empty())
        flat.pop_back();
    const bool hasFlat = !flat.front().empty();
    if (hasFlat && !nested.empty()) {
        refusal = PlaceMessage(1, 1, "в скобках вперемешку строки матрицы и отдельные числа.");
        return false;
    }
    // After the matrix: nothing, a ';', or the rest of a constructor's call.
    const std::string_view rest = TrimmedText(text.substr(p + 1 < text.size() ? p + 1 : text.size()));
    // For "array([[1., 2.]], dtype=float32)" the rest is ", dtype=float32)", taken by its ','; for
    // "A = [1, 2; 3, 4];" it is ";".
    if (!rest.empty() && rest != ";" && rest.front() != ',' && rest.front() != ')') {
        refusal = PlaceMessage(int64_t(hasFlat ? flat.size() : nested.size()), 1,
                               "после матрицы лишний текст «" + ShownToken(rest) + "».");
        return false;
    }
    grid.Rows = hasFlat ? std::move(flat) : std::move(nested);
    // "[]" leaves one empty flat row, and this clear turns it into a matrix with no rows.
    if (grid.Rows.size() == 1 && grid.Rows.front().empty())
        grid.Rows.clear();
    return true;
}
