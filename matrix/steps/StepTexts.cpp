// A step-by-step solution written out as HTML, plain text and LaTeX
// (StepTexts.h).
#include "StepTexts.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes a TStepSolution out in three forms: an HTML document, plain text and LaTeX. Each public
// writer walks the solution in the same order: title, preamble lines, the start matrix, the
// numbered steps, and the framed answer lines and answer matrix. Each step gives its phrase, then
// its matrix if it has one, with any determinant factor before it. Per-form helpers turn a
// TStepMatrix into that form's grid, marking the pivot (from 1, 0 for none), the augmented bar,
// determinant bars and λ cells. HTML and plain text write negatives with the typographic minus,
// and LaTeX uses ASCII '-'.
const char* const kMinus = "−";
const char* const kPivotColor = "#ffe08a";

// amsmath's pmatrix takes this many columns unless MaxMatrixCols is raised.
constexpr size_t kLatexMatrixCols = 10;

// "−13/9" with the typographic minus.
std::string SignedText(const TFraction& f)
{
    std::string text = FractionText(f);
    // Only a leading ASCII '-' is replaced, by the multi-byte minus: "-13/9" becomes "−13/9", and
    // an empty text stays as it is.
    if (!text.empty() && text[0] == '-')
        text.replace(0, 1, kMinus);
    return text;
}

// ---- HTML ------------------------------------------------------------------

std::string HtmlEscape(std::string_view text)
{
    // Each character that could open a tag or entity or end an attribute value becomes an entity,
    // so the same text can go into element content and into <title>: "a<b & c" gives "a&lt;b &amp;
    // c".
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A thin black cell: the strokes of brackets, bars and fraction lines are
// table cells filled black, which QTextBrowser draws at any size.
std::string Stroke(const std::string& attributes = "")
{
    // `attributes` is pasted inside the opening tag, so it must start with a space, as "
    // width=\"5\"" or a rowspan does.
    return "<td bgcolor=\"#000000\" width=\"1\" style=\"font-size:1px\"" + attributes + "></td>";
}

std::string Spacer(const std::string& attributes = "")
{
    return "<td width=\"4\" style=\"font-size:1px\"" + attributes + "></td>";
}

// A number: whole as text, a fraction stacked over a rule.
std::string HtmlNumber(const TFraction& f)
{
    // A whole number is plain text: {"-4","1"} gives "−4". Otherwise a three-row table stacks the
    // magnitude, a 1-pixel black row as the fraction line, and the denominator. A minus gets its
    // own cell spanning all three rows, beside the stack.
    if (f.Denominator == "1")
        return IsNegative(f) ? kMinus + Magnitude(f.Numerator) : f.Numerator;
    std::string out = "<table cellspacing=\"0\" cellpadding=\"0\" align=\"center\"><tr>";
    if (IsNegative(f))
        out += "<td rowspan=\"3\" valign=\"middle\" nowrap>" + std::string(kMinus) + "&nbsp;</td>";
    out += "<td align=\"center\">" + Magnitude(f.Numerator) + "</td></tr>";
    out += "<tr><td bgcolor=\"#000000\" height=\"1\" style=\"font-size:1px\"></td></tr>";
    out += "<tr><td align=\"center\">" + f.Denominator + "</td></tr></table>";
    return out;
}

// A cell: its number, and " − λ" after it where the cell stands for a − λ
// ("−λ" alone for a = 0); a stacked fraction keeps the λ beside it.
std::string HtmlCell(const TStepMatrix& m, int32_t r, int32_t c)
{
    if (!m.HasLambda(r, c))
        return HtmlNumber(m.At(r, c));
    const TFraction& f = m.At(r, c);
    // A zero number gives only "−λ". A whole number gives "4 − λ" with non-breaking spaces, so it
    // never wraps. A fraction goes in a one-row table with the λ in a second cell, centred against
    // the stacked fraction.
    if (f.Numerator == "0")
        return std::string(kMinus) + "λ";
    if (f.Denominator == "1")
        return HtmlNumber(f) + "&nbsp;" + kMinus + "&nbsp;λ";
    return "<table cellspacing=\"0\" cellpadding=\"0\" align=\"center\"><tr><td valign=\"middle\">" + HtmlNumber(f)
        + "</td><td valign=\"middle\" nowrap>&nbsp;" + kMinus + "&nbsp;λ</td></tr></table>";
}

// The matrix in brackets (bars for a determinant), a bar before column
// AugmentedFrom, the pivot (from 1) on a coloured ground in bold.
std::string HtmlMatrix(const TStepMatrix& m, int32_t pivotRow, int32_t pivotCol)
{
    const bool determinant = m.Determinant;
    const int32_t rows = m.Rows;
    // The table has Rows+2 rows, running from -1 to Rows, and the first and last are empty edge
    // rows. The bracket strokes and the augmented bar are emitted only in row -1 with this
    // rowspan, so they run the full height and fill their place in every later row. For 2 rows the
    // rowspan is 4.
    const std::string span = " rowspan=\"" + std::to_string(rows + 2) + "\"";
    std::string out = "<table cellspacing=\"0\" cellpadding=\"0\">";
    for (int32_t line = -1; line <= rows; ++line) {
        const bool edge = line < 0 || line == rows;
        out += "<tr>";
        if (line < 0)
            out += Stroke(span);
        // In the edge rows a bracket gets a 5-pixel black cell on each side, forming its top and
        // bottom serifs. A determinant gets a spacer there, which leaves bare bars.
        out += edge && !determinant ? Stroke(" width=\"5\"") : Spacer();
        for (int32_t c = 0; c < m.Cols; ++c) {
            // AugmentedFrom -1 never equals a column index, so then no bar is drawn.
            if (c == m.AugmentedFrom && line < 0)
                out += Spacer(span) + Stroke(span) + Spacer(span);
            if (edge) {
                out += "<td style=\"font-size:1px\"></td>";
                continue;
            }
            // Here line and c count from 0 and the pivot from 1. A pivot of 0 never matches,
            // because line + 1 is at least 1 in a content row.
            const bool pivot = line + 1 == pivotRow && c + 1 == pivotCol;
            out += "<td align=\"center\" valign=\"middle\" nowrap style=\"padding: 3px 8px; white-space:nowrap;"
                + std::string(pivot ? " font-weight:bold;\" bgcolor=\"" + std::string(kPivotColor) + "\"" : "\"")
                + ">" + HtmlCell(m, line, c) + "</td>";
        }
        out += edge && !determinant ? Stroke(" width=\"5\"") : Spacer();
        if (line < 0)
            out += Stroke(span);
        out += "</tr>";
    }
    out += "</table>";
    return out;
}

// The matrix, and for a determinant's running factor "det = −1 ·" before it.
std::string HtmlStepMatrix(const TStepMatrix& m, int32_t pivotRow, int32_t pivotCol,
                           const std::optional<TFraction>& factor)
{
    std::string out = "<table cellspacing=\"0\" cellpadding=\"2\" style=\"margin-left:16px\"><tr>";
    // A factor, when present, goes in its own cell left of the matrix, centred against it. The
    // start matrix passes nullopt.
    if (factor)
        out += "<td valign=\"middle\">" + HtmlEscape(DeterminantPrefix(*factor)) + "</td>";
    out += "<td>" + HtmlMatrix(m, pivotRow, pivotCol) + "</td></tr></table>";
    return out;
}

// ---- Plain text ------------------------------------------------------------

size_t Width(const std::string& text)
{
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so the five bytes of
    // "−λ" have width 2. Every code point is taken as one column.
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string Padded(const std::string& text, size_t width)
{
    // The min keeps the subtraction from wrapping below zero, so a text wider than `width` comes
    // back unpadded. "−4" padded to 3 gives " −4".
    return std::string(width - std::min(width, Width(text)), ' ') + text;
}

// One line per row, the columns aligned to the right, the pivot starred.
std::vector<std::string> PlainMatrix(const TStepMatrix& m, int32_t pivotRow, int32_t pivotCol)
{
    std::vector<std::vector<std::string>> cells(size_t(m.Rows), std::vector<std::string>(size_t(m.Cols)));
    std::vector<size_t> widths(size_t(m.Cols), 0);
    for (int32_t r = 0; r < m.Rows; ++r)
        for (int32_t c = 0; c < m.Cols; ++c) {
            std::string text = SignedText(m.At(r, c));
            if (m.HasLambda(r, c))
                text = m.At(r, c).Numerator == "0" ? std::string(kMinus) + "λ" : text + " " + kMinus + " λ";
            if (r + 1 == pivotRow && c + 1 == pivotCol)
                text += "*";
            widths[size_t(c)] = std::max(widths[size_t(c)], Width(text));
            cells[size_t(r)][size_t(c)] = std::move(text);
        }
    const std::string open = m.Determinant ? "|" : "[";
    const std::string close = m.Determinant ? "|" : "]";
    std::vector<std::string> lines;
    for (int32_t r = 0; r < m.Rows; ++r) {
        std::string line = open;
        for (int32_t c = 0; c < m.Cols; ++c) {
            if (c == m.AugmentedFrom)
                line += " |";
            // The pivot column's width already counts its '*'. Every other column is padded one
            // wider, and with no pivot every column is.
            line += "  " + Padded(cells[size_t(r)][size_t(c)], widths[size_t(c)] + (pivotCol == c + 1 ? 0 : 1));
        }
        lines.push_back(line + "  " + close);
    }
    return lines;
}

// ---- LaTeX -----------------------------------------------------------------

struct TLatexChar {
    std::string_view Utf8;
    std::string_view Latex;
    char Mode;   // 's': subscript, '^': superscript, 'm': math, 't': text
};

// The symbols the phrases may hold, tried in order against the bytes at each position. Mode 's'
// and '^' entries merge into one sub- or superscript group, each 'm' entry gets its own $…$, and
// 't' entries go in as text. Command values end in a space or {}, so a following letter is not
// read into the command name.
const TLatexChar kLatexChars[] = {
    {"₀", "0", 's'}, {"₁", "1", 's'}, {"₂", "2", 's'}, {"₃", "3", 's'}, {"₄", "4", 's'}, {"₅", "5", 's'},
    {"₆", "6", 's'}, {"₇", "7", 's'}, {"₈", "8", 's'}, {"₉", "9", 's'}, {"ᵢ", "i", 's'}, {"ⱼ", "j", 's'},
    {"⁰", "0", '^'}, {"¹", "1", '^'}, {"²", "2", '^'}, {"³", "3", '^'}, {"⁴", "4", '^'}, {"⁵", "5", '^'},
    {"⁶", "6", '^'}, {"⁷", "7", '^'}, {"⁸", "8", '^'}, {"⁹", "9", '^'}, {"⁺", "+", '^'}, {"⁻", "-", '^'},
    {"ⁱ", "i", '^'}, {"ʲ", "j", '^'}, {"ᵀ", "T", '^'},
    {"−", "-", 'm'}, {"·", "\\cdot ", 'm'}, {"→", "\\to ", 'm'}, {"×", "\\times ", 'm'},
    {"Δ", "\\Delta ", 'm'}, {"≠", "\\neq ", 'm'}, {"λ", "\\lambda ", 'm'}, {"±", "\\pm ", 'm'},
    {"√", "\\surd ", 'm'}, {"≈", "\\approx ", 'm'}, {"ₙ", "n", 's'},
    {"…", "\\ldots{}", 't'}, {"—", "---", 't'}, {"–", "--", 't'},
};

std::string LatexEscapeChar(char c)
{
    switch (c) {
    case '\\':
        return "\\textbackslash{}";
    case '{':
    case '}':
    case '$':
    case '&':
    case '#':
    case '%':
    case '_':
        return std::string("\\") + c;
    case '^':
        return "\\textasciicircum{}";
    case '~':
        return "\\textasciitilde{}";
    // Without T1 fonts these would print as other glyphs.
    case '<':
        return "\\textless{}";
    case '>':
        return "\\textgreater{}";
    case '|':
        return "\\textbar{}";
    default:
        return std::string(1, c);
    }
}

// Text for a LaTeX paragraph: the characters LaTeX reserves escaped, the symbols the
// phrases use (subscripts, superscripts, −, ·, Δ) as math.
std::string LatexText(std::string_view text)
{
    std::string out;
    char mode = 0;   // the open math group: 's', '^' or 0
    // close() ends an open sub- or superscript group. It runs before anything outside that group
    // and once more at the end, so a group never stays open.
    auto close = [&] {
        if (mode)
            out += "}$";
        mode = 0;
    };
    for (size_t k = 0; k < text.size();) {
        const TLatexChar* hit = nullptr;
        for (const auto& entry : kLatexChars)
            if (text.substr(k, entry.Utf8.size()) == entry.Utf8) {
                hit = &entry;
                break;
            }
        if (hit && (hit->Mode == 's' || hit->Mode == '^')) {
            // Consecutive marks of one kind share a group, so "M₁₂" gives "M$_{12}$". A subscript
            // followed by a superscript closes the first group and opens the other.
            if (mode != hit->Mode) {
                close();
                out += hit->Mode == 's' ? "$_{" : "$^{";
                mode = hit->Mode;
            }
            out += hit->Latex;
            k += hit->Utf8.size();
            continue;
        }
        // "M₁₂,₁₃": a comma between two subscripts stays in the subscript.
        if (mode == 's' && text[k] == ',' && k + 1 < text.size()
            && text.substr(k + 1, 3) >= std::string_view("₀") && text.substr(k + 1, 3) <= std::string_view("₉")) {
            // The test above works because the subscript digits are consecutive code points
            // sharing their first two UTF-8 bytes, so comparing three bytes with the first and
            // last digit finds any of them.
            out += ",";
            ++k;
            continue;
        }
        close();
        if (hit) {
            out += hit->Mode == 'm' ? "$" + std::string(hit->Latex) + "$" : std::string(hit->Latex);
            k += hit->Utf8.size();
            continue;
        }
        // Any other byte, each byte of Cyrillic text included, goes through LatexEscapeChar, which
        // passes unnamed bytes through unchanged.
        out += LatexEscapeChar(text[k]);
        ++k;
    }
    close();
    return out;
}

// Ready LaTeX cells by rows in parentheses (bars for a determinant): pmatrix
// or vmatrix where amsmath takes them, an array in \left( \right) for the
// augmented bar (before column `augmentedFrom`, from 0) or more columns.
std::string LatexGrid(const std::vector<std::vector<std::string>>& cells, int32_t augmentedFrom, bool determinant)
{
    const size_t cols = cells.empty() ? 0 : cells.front().size();
    // The column count comes from the first row. A bar or more than kLatexMatrixCols columns needs
    // an array: 3 columns with augmentedFrom 2 give "cc|c".
    const bool array = augmentedFrom >= 0 || cols > kLatexMatrixCols;
    std::string out;
    if (array) {
        std::string columns(cols, 'c');
        if (augmentedFrom >= 0)
            columns.insert(size_t(augmentedFrom), "|");
        out = std::string(determinant ? "\\left|" : "\\left(") + "\\begin{array}{" + columns + "}\n";
    } else {
        out = determinant ? "\\begin{vmatrix}\n" : "\\begin{pmatrix}\n";
    }
    for (size_t r = 0; r < cells.size(); ++r) {
        for (size_t c = 0; c < cells[r].size(); ++c)
            out += (c ? " & " : "") + cells[r][c];
        out += r + 1 < cells.size() ? " \\\\\n" : "\n";
    }
    if (array)
        out += determinant ? "\\end{array}\\right|" : "\\end{array}\\right)";
    else
        out += determinant ? "\\end{vmatrix}" : "\\end{pmatrix}";
    return out;
}

std::string LatexStepMatrix(const TStepMatrix& m, int32_t pivotRow, int32_t pivotCol)
{
    std::vector<std::vector<std::string>> cells(size_t(m.Rows));
    for (int32_t r = 0; r < m.Rows; ++r)
        for (int32_t c = 0; c < m.Cols; ++c) {
            // The λ cell is "-\lambda" alone for a zero and "4 - \lambda" otherwise, and the pivot
            // is wrapped in \boxed.
            std::string cell = FractionLatex(m.At(r, c));
            if (m.HasLambda(r, c))
                cell = m.At(r, c).Numerator == "0" ? "-\\lambda" : cell + " - \\lambda";
            cells[size_t(r)].push_back(r + 1 == pivotRow && c + 1 == pivotCol ? "\\boxed{" + cell + "}" : cell);
        }
    return LatexGrid(cells, m.AugmentedFrom, m.Determinant);
}

} // namespace

std::string StepSolutionHtml(const TStepSolution& solution)
{
    std::string out = "<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(solution.Title)
        + "</title></head><body>\n<h3>" + HtmlEscape(solution.Title) + "</h3>\n";
    for (const auto& line : solution.Preamble)
        out += "<p>" + HtmlEscape(line) + "</p>\n";
    out += "<p>Исходная матрица:</p>\n" + HtmlStepMatrix(solution.Start, 0, 0, std::nullopt) + "\n";
    int32_t number = 0;
    for (const auto& step : solution.Steps) {
        // Steps are numbered from 1. A step without a matrix shows only its phrase.
        out += "<p><b>" + std::to_string(++number) + ".</b> " + HtmlEscape(step.Phrase) + "</p>\n";
        if (step.Matrix)
            out += HtmlStepMatrix(*step.Matrix, step.PivotRow, step.PivotCol, step.Factor) + "\n";
    }
    // A one-cell bordered table frames the answer. Its matrix goes through HtmlMatrix directly,
    // without a step's indent or prefix.
    out += "<p></p><table border=\"1\" cellspacing=\"0\" cellpadding=\"10\" style=\"border-style:solid; "
           "border-color:#404040\"><tr><td>\n<p><b>Ответ.</b></p>\n";
    for (const auto& line : solution.AnswerLines)
        out += "<p>" + HtmlEscape(line) + "</p>\n";
    if (solution.AnswerMatrix)
        out += HtmlMatrix(*solution.AnswerMatrix, 0, 0) + "\n";
    out += "</td></tr></table>\n</body></html>\n";
    return out;
}

std::string StepSolutionPlainText(const TStepSolution& solution)
{
    std::string out = solution.Title + "\n\n";
    for (const auto& line : solution.Preamble)
        out += line + "\n";
    out += "\nИсходная матрица:\n";
    for (const auto& line : PlainMatrix(solution.Start, 0, 0))
        out += "    " + line + "\n";
    int32_t number = 0;
    for (const auto& step : solution.Steps) {
        out += "\n" + std::to_string(++number) + ". " + step.Phrase + "\n";
        if (!step.Matrix)
            continue;
        const std::string prefix = step.Factor ? DeterminantPrefix(*step.Factor) : "";
        const auto lines = PlainMatrix(*step.Matrix, step.PivotRow, step.PivotCol);
        const size_t middle = lines.size() / 2;
        for (size_t k = 0; k < lines.size(); ++k)
            out += "    " + (k == middle ? prefix : std::string(Width(prefix), ' ')) + lines[k] + "\n";
    }
    out += "\nОтвет:\n";
    for (const auto& line : solution.AnswerLines)
        out += "    " + line + "\n";
    if (solution.AnswerMatrix)
        for (const auto& line : PlainMatrix(*solution.AnswerMatrix, 0, 0))
            out += "    " + line + "\n";
    return out;
}

std::string StepSolutionLatex(const TStepSolution& solution)
{
    std::string out = "% Пакеты: amsmath; для русского текста babel с языком russian (или XeLaTeX).\n";
    out += "\\section*{" + LatexText(solution.Title) + "}\n\n";
    for (const auto& line : solution.Preamble)
        out += LatexText(line) + "\n\n";
    out += "Исходная матрица:\n\\[\n" + LatexStepMatrix(solution.Start, 0, 0) + "\n\\]\n\n";
    int32_t number = 0;
    for (const auto& step : solution.Steps) {
        out += "\\textbf{" + std::to_string(++number) + ".} " + LatexText(step.Phrase) + "\n";
        if (step.Matrix) {
            out += "\\[\n";
            if (step.Factor)
                out += DeterminantPrefix(*step.Factor, true);
            out += LatexStepMatrix(*step.Matrix, step.PivotRow, step.PivotCol) + "\n\\]\n";
        }
        out += "\n";
    }
    // The answer box is an \fbox around a \parbox, and both braces close after the answer matrix.
    out += "\\medskip\\noindent\\fbox{\\parbox{0.95\\linewidth}{\\textbf{Ответ.}\n";
    for (const auto& line : solution.AnswerLines)
        out += "\\par " + LatexText(line) + "\n";
    if (solution.AnswerMatrix)
        out += "\\[\n" + LatexStepMatrix(*solution.AnswerMatrix, 0, 0) + "\n\\]\n";
    out += "}}\n";
    return out;
}

std::string DeterminantPrefix(const TFraction& factor, bool latex)
{
    std::string out = latex ? "\\det = " : "det = ";
    // A factor equal to {"1","1"} adds nothing. Any other factor is followed by a dot: −2/3 gives
    // "det = −2/3 · " in text and "\det = -\frac{2}{3} \cdot " in LaTeX.
    if (factor == TFraction{"1", "1"})
        return out;
    return out + (latex ? FractionLatex(factor) + " \\cdot " : SignedText(factor) + " · ");
}

bool IsNegative(const TFraction& f) { return !f.Numerator.empty() && f.Numerator[0] == '-'; }

std::string Magnitude(const std::string& numerator)
{
    return !numerator.empty() && numerator[0] == '-' ? numerator.substr(1) : numerator;
}

std::string FractionLatex(const TFraction& value)
{
    const std::string sign = IsNegative(value) ? "-" : "";
    if (value.Denominator == "1")
        return sign + Magnitude(value.Numerator);
    return sign + "\\frac{" + Magnitude(value.Numerator) + "}{" + value.Denominator + "}";
}

std::string LatexMatrix(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::vector<std::string>> cells(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            std::string text = rows[r][c];
            // Every typographic minus becomes ASCII '-' first, so IsFractionText and ParseFraction
            // see "-13/9", and FractionLatex then gives "-\frac{13}{9}".
            for (size_t at; (at = text.find(kMinus)) != std::string::npos;)
                text.replace(at, std::string_view(kMinus).size(), "-");
            std::string cell;
            if (const auto fraction = IsFractionText(text) ? ParseFraction(text) : std::nullopt) {
                cell = FractionLatex(*fraction);
            } else {
                // A non-fraction keeps its characters escaped, with spaces dropped and each comma
                // braced: "0,333" gives "0{,}333".
                for (char ch : text) {
                    if (ch == ',')
                        cell += "{,}";   // a decimal comma, not a list comma with its space
                    else if (ch != ' ')
                        cell += LatexEscapeChar(ch);
                }
            }
            cells[r].push_back(std::move(cell));
        }
    }
    return LatexGrid(cells, -1, false);
}
