/*
 * Reads one cell token as a number in stages, stopping at the first stage that gives a verdict.
 * The first stage is the paste reader ReadCell. The second takes a "p/q" fraction through the
 * rational parser. The third rewrites the Unicode minus, group spaces, "*^" and a trailing percent
 * sign into plain ASCII, which ReadCell then reads again. ReadCellRational goes through the same
 * stages but yields an exact rational, and it accepts a decimal only when ReadCell also reads it
 * with the given separator and its rounded value is finite.
 */
#include "CellNumbers.h"

#include <cmath>
#include <optional>
#include <string>

#include "CellReading.h"
#include "Rationals.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";
// Thousands separators as spreadsheets and locales write them: no-break,
// narrow no-break and thin space.
constexpr std::string_view kGroupSpaces[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};

// Returns the byte length of the group space that starts at `at`, or 0 when none does; substr
// clamps at the end, so a short tail simply fails to match.
size_t GroupSpaceAt(std::string_view text, size_t at)
{
    for (std::string_view space : kGroupSpaces)
        if (text.substr(at, space.size()) == space)
            return space.size();
    return 0;
}

// The decimal mark of a token as paste chooses it: the regional one when the
// token holds it, else the other one it holds.
char MarkOf(std::string_view token, char separator)
{
    // The regional separator wins even when the token also holds the other mark: with ',' the
    // token "1.234,5" gets ','.
    if (token.find(separator) != std::string_view::npos)
        return separator;
    if (token.find('.') != std::string_view::npos)
        return '.';
    if (token.find(',') != std::string_view::npos)
        return ',';
    return separator;
}

// "12,5" with its exponent lowered by 2 and '.' as its mark: "12.5e-2".
// Nothing when the text is no plain decimal.
std::optional<std::string> Hundredth(std::string_view text, char mark)
{
    // Example: "12,5" with mark ',' builds "12.5", has no exponent, and becomes "12.5e-2"; "3e4"
    // becomes "3e2".
    std::string out;
    size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        out += text[p++];
    bool digits = false;
    bool seenMark = false;
    for (; p < text.size(); ++p) {
        if (IsDigit(text[p])) {
            digits = true;
            out += text[p];
        } else if (text[p] == mark && !seenMark) {
            seenMark = true;
            out += '.';
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    int64_t exponent = 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        bool negative = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-'))
            negative = text[p++] == '-';
        if (p == text.size() || !IsDigit(text[p]))
            return std::nullopt;
        for (; p < text.size() && IsDigit(text[p]); ++p)
            if (exponent < 100000000)
                exponent = exponent * 10 + (text[p] - '0');
        if (negative)
            exponent = -exponent;
    }
    if (p != text.size())
        return std::nullopt;
    out += 'e';
    // The percentage moves only the decimal exponent in the text, so the value is rounded once,
    // when ReadCell reads this string.
    out += std::to_string(exponent - 2);
    return out;
}

// A token in the forms paste has never read, rewritten in one it reads:
// plain ASCII, '.' or `separator` as the mark, a percentage as its
// hundredth. Nothing when there was nothing to rewrite or it is no number.
std::optional<std::string> Rewritten(std::string_view token, char separator)
{
    bool percent = false;
    if (!token.empty() && token.back() == '%') {
        percent = true;
        token.remove_suffix(1);
        // Spaces and group spaces between the number and '%' are stripped in any order until none
        // is left, so "12,5 %" works like "12,5%".
        for (bool trimmed = true; trimmed;) {
            trimmed = false;
            if (!token.empty() && token.back() == ' ') {
                token.remove_suffix(1);
                trimmed = true;
            }
            for (std::string_view space : kGroupSpaces)
                if (token.size() >= space.size() && token.substr(token.size() - space.size()) == space) {
                    token.remove_suffix(space.size());
                    trimmed = true;
                }
        }
    }
    std::string out;
    // A percent sign alone counts as a change, so "12%" is still rewritten to its hundredth.
    bool changed = percent;
    for (size_t k = 0; k < token.size();) {
        if (token.substr(k, kUnicodeMinus.size()) == kUnicodeMinus) {
            out += '-';
            k += kUnicodeMinus.size();
            changed = true;
        } else if (const size_t space = GroupSpaceAt(token, k)) {
            // Only between digits: "1 234", never "1 " or " ,5".
            if (out.empty() || !IsDigit(out.back()) || k + space >= token.size() || !IsDigit(token[k + space]))
                return std::nullopt;
            k += space;
            changed = true;
        } else if (token.substr(k, 2) == "*^") {
            out += 'e';
            k += 2;
            changed = true;
        } else if (static_cast<unsigned char>(token[k]) < 0x80) {
            out += token[k++];
        } else {
            return std::nullopt;
        }
    }
    // With no change the text is the one the caller has already refused, so there is nothing new
    // to try.
    if (!changed || out.empty())
        return std::nullopt;
    if (percent) {
        if (out.find('/') != std::string::npos)
            return std::nullopt;
        // Example: "12,5%" with separator ',' gives out "12,5", mark ',', and then "12.5e-2".
        return Hundredth(out, MarkOf(out, separator));
    }
    return out;
}

bool IsFraction(std::string_view token) { return token.find('/') != std::string_view::npos; }

// The fraction is parsed exactly and then rounded; a rounding that is not finite makes it TooLarge
// rather than Text.
TCellKind FractionKind(std::string_view token, double& value)
{
    TFmpq q;
    if (!ParseRational(token, q.v))
        return TCellKind::Text;
    value = RoundRational(q.v);
    return std::isfinite(value) ? TCellKind::Fraction : TCellKind::TooLarge;
}

TCellKind KindOf(TCellRead read)
{
    switch (read) {
    case TCellRead::Ok:
        return TCellKind::Number;
    case TCellRead::TooLarge:
        return TCellKind::TooLarge;
    case TCellRead::NotFinite:
        return TCellKind::NotFinite;
    case TCellRead::NotANumber:
        break;
    }
    return TCellKind::Text;
}

// ParseRational reads either mark; the token's own must be the one it meets.
bool DecimalRational(std::string_view text, char separator, fmpq_t out)
{
    // ReadCell is asked only for its verdict, which makes sure the token's mark is the one it
    // expects; the double it reads is thrown away.
    double ignored = 0.0;
    if (ReadCell(text, separator, TNonFinite::Refuse, ignored) != TCellRead::Ok)
        return false;
    if (!ParseRational(text, out))
        return false;
    // A rational that rounds outside the double range is refused, as ReadCellNumber would class it
    // TooLarge.
    return std::isfinite(RoundRational(out));
}

} // namespace

TCellKind ReadCellNumber(std::string_view token, char separator, TNonFinite nonFinite, double& value)
{
    const TCellRead read = ReadCell(token, separator, nonFinite, value);
    // Any verdict other than NotANumber is final, so the later stages never change what paste
    // already reads.
    if (read != TCellRead::NotANumber)
        return KindOf(read);
    if (IsFraction(token))
        return FractionKind(token, value);
    const std::optional<std::string> rewritten = Rewritten(token, separator);
    if (!rewritten)
        return TCellKind::Text;
    if (IsFraction(*rewritten))
        return FractionKind(*rewritten, value);
    // A percentage of infinity is no number.
    const TCellRead again = ReadCell(*rewritten, separator, nonFinite, value);
    // A rewritten text that ReadCell still refuses, such as a percentage of infinity, is Text.
    return again == TCellRead::Ok || again == TCellRead::TooLarge || again == TCellRead::NotFinite
               ? KindOf(again)
               : TCellKind::Text;
}

bool ReadCellRational(std::string_view token, char separator, fmpq_t out)
{
    // A decimal that reads directly comes first; fractions and rewritten forms are tried only
    // after it fails.
    if (DecimalRational(token, separator, out))
        return true;
    if (IsFraction(token))
        return ParseRational(token, out) && std::isfinite(RoundRational(out));
    const std::optional<std::string> rewritten = Rewritten(token, separator);
    if (!rewritten)
        return false;
    if (IsFraction(*rewritten))
        return ParseRational(*rewritten, out) && std::isfinite(RoundRational(out));
    return DecimalRational(*rewritten, separator, out);
}

bool HasLeadingZero(std::string_view token)
{
    if (!token.empty() && (token[0] == '+' || token[0] == '-'))
        token.remove_prefix(1);
    // "0.5" and "0" are false (a mark follows, or there is only one digit); "05" and "-007" are
    // true.
    return token.size() > 1 && token[0] == '0' && IsDigit(token[1]);
}
