/*
 * Reads one pasted cell as a number and phrases the messages for cells and rows that cannot be
 * read. ReadCell picks a decimal separator and hands the token to ScanDecimal. Only on a syntax
 * failure does it try the infinity and NaN spellings. Its result decides which CellProblem text
 * applies, and PlaceMessage puts the row and column before it.
 */
#include "CellReading.h"

#include <cmath>

#include "DecimalScan.h"

namespace {

constexpr size_t kShownTokenChars = 30;

// Only ASCII capitals are folded, so the second argument must already be lowercase.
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

} // namespace

bool ReadNonFinite(std::string_view token, double& value)
{
    // The sign is taken off so that "-Inf" and "+nan" match, then put back by copysign, which also
    // sets it on a NaN.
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

TCellRead ReadCell(std::string_view token, char separator, TNonFinite nonFinite, double& value)
{
    // The regional separator first; a number that holds only the other one
    // comes from a program that writes that one.
    char used = separator;
    // With separator ',', "1.5" holds no comma but a dot, so the dot is used. A token holding
    // neither keeps the regional one.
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
    // A non-finite spelling passes only when the caller accepts it; otherwise it is NotFinite, not
    // NotANumber.
    return nonFinite == TNonFinite::Accept ? TCellRead::Ok : TCellRead::NotFinite;
}

std::string ShownToken(std::string_view token)
{
    size_t chars = 0;
    for (size_t k = 0; k < token.size(); ++k) {
        // UTF-8 continuation bytes are skipped, so chars counts characters. The token is cut where
        // the 31st character begins, which keeps 30 characters and an ellipsis.
        if ((static_cast<unsigned char>(token[k]) & 0xC0) == 0x80)
            continue;
        if (chars++ == kShownTokenChars)
            return std::string(token.substr(0, k)) + "…";
    }
    return std::string(token);
}

std::string CellProblem(TCellRead problem, std::string_view token)
{
    const std::string quoted = "«" + ShownToken(token) + "»";
    switch (problem) {
    case TCellRead::TooLarge:
        return "число " + quoted + " слишком велико по модулю.";
    case TCellRead::NotFinite:
        return quoted + " — не конечное число, в ячейку его вставить нельзя.";
    default:
        return quoted + " — не число.";
    }
}

std::string PlaceMessage(int64_t row, int64_t col, const std::string& problem)
{
    return "Строка " + std::to_string(row) + ", столбец " + std::to_string(col) + ": " + problem;
}

std::string ShortRowProblem(int64_t count, int64_t first)
{
    return "не хватает чисел — в этой строке их " + std::to_string(count) + ", а в первой " + std::to_string(first)
           + ".";
}

std::string LongRowProblem(int64_t first)
{
    return "лишняя ячейка — в первой строке их " + std::to_string(first) + ".";
}

std::string TooManyRowsProblem()
{
    return "слишком много строк — не больше " + std::to_string(kMaxClipboardRows) + ".";
}

std::string TooManyColumnsProblem()
{
    return "слишком много столбцов — не больше " + std::to_string(kMaxClipboardCols) + ".";
}

std::string TooManyElementsProblem()
{
    // The shift by 30 gives the limit in whole gibibytes.
    return "матрица заняла бы больше " + std::to_string(kMaxMatrixBytes >> 30) + " ГиБ памяти — это предел для одной матрицы.";
}

std::string TooManyRowsMessage(int64_t row) { return PlaceMessage(row, 1, TooManyRowsProblem()); }

std::string TooManyColumnsMessage(int64_t row)
{
    // The column named is the first one past the limit.
    return PlaceMessage(row, int64_t(kMaxClipboardCols) + 1, TooManyColumnsProblem());
}

std::string TooManyElementsMessage(int64_t row) { return PlaceMessage(row, 1, TooManyElementsProblem()); }
