/*
 * Splits a formula line into tokens. The constructor decodes the UTF-8 text once into code points,
 * each with its byte offset and byte length. Next then skips blanks and reads one token at a time
 * from at_, so positions count code points from 1 while token texts are cut from the original
 * bytes. A number accepts '.' or the user's decimal separator and must read both as a double and
 * as an exact fraction. Any character that starts no token throws a TFormulaError that names it.
 */
#include "FormulaLexer.h"

#include <cstdio>
#include <optional>

#include "Errors.h"
#include "NumberText.h"

namespace {

// U+FFFD, the replacement character, stands for each byte that cannot be decoded, and decoding
// resumes one byte later.
constexpr char32_t kInvalid = 0xFFFD;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsLatin(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// The letters of the Cyrillic block, without its signs and combining marks
// (U+0482 .. U+0489).
bool IsCyrillic(char32_t c) { return (c >= 0x0400 && c <= 0x0481) || (c >= 0x048A && c <= 0x04FF); }

// A name starts with a Latin or Cyrillic letter or an underscore and may then contain digits: "x2"
// is one name, while "2x" is a number followed by a name.
bool StartsName(char32_t c) { return IsLatin(c) || IsCyrillic(c) || c == U'_'; }
bool ContinuesName(char32_t c) { return StartsName(c) || IsDigit(c); }

bool IsBlank(char32_t c)
{
    // Besides ASCII whitespace, the no-break space U+00A0 and the narrow no-break space U+202F
    // count as blanks.
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0x00A0 || c == 0x202F;
}

// One code point of UTF-8 at `text[k]`: its value and length. Overlong forms,
// surrogates and values beyond U+10FFFF read as one invalid byte.
std::pair<char32_t, size_t> DecodeOne(std::string_view text, size_t k)
{
    // A read past the end gives 0, so a truncated sequence fails the continuation check instead of
    // reading out of bounds.
    const auto byte = [&](size_t i) { return i < text.size() ? (unsigned char)text[i] : 0u; };
    const unsigned lead = byte(k);
    if (lead < 0x80)
        return {lead, 1};
    size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    // The lead byte sets the length, the payload bits and the least value for that length; the
    // least value rejects overlong forms. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9,
    // while C0 80 gives 0, which is below 0x80 and so invalid.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        // A continuation byte or a byte from 0xF8 up cannot lead a sequence.
        return {kInvalid, 1};
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned next = byte(k + i);
        if ((next & 0xC0) != 0x80 || k + i >= text.size())
            return {kInvalid, 1};
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {kInvalid, 1};
    return {code, length};
}

[[noreturn]] void Fail(int32_t position, std::string message)
{
    throw TFormulaError{position, std::move(message)};
}

} // namespace

std::vector<TFormulaLexer::TChar> TFormulaLexer::Decode(std::string_view text)
{
    std::vector<TChar> chars;
    chars.reserve(text.size());
    // Each step advances by the decoded length, and by one byte for an invalid byte, so the loop
    // always ends.
    for (size_t k = 0; k < text.size();) {
        const auto [code, length] = DecodeOne(text, k);
        chars.push_back({code, k, length});
        k += length;
    }
    return chars;
}

TFormulaLexer::TFormulaLexer(std::string_view text, char decimalSeparator)
    : text_(text), separator_(decimalSeparator), chars_(Decode(text))
{
}

bool TFormulaLexer::Blank() const
{
    for (const TChar& c : chars_)
        if (!IsBlank(c.Code))
            return false;
    return true;
}

std::string_view TFormulaLexer::Bytes(size_t from, size_t to) const
{
    // An index at or past the end maps to the end of the text, so Bytes(begin, chars_.size())
    // gives the tail.
    const size_t begin = from < chars_.size() ? chars_[from].Offset : text_.size();
    const size_t end = to < chars_.size() ? chars_[to].Offset : text_.size();
    return text_.substr(begin, end - begin);
}

// '.' always counts as a separator, together with the user's separator. With ',' as the separator,
// "1,5" is 1.5, which is why function arguments are separated by ';'.
bool TFormulaLexer::IsSeparator(char32_t c) const { return c == U'.' || c == char32_t((unsigned char)separator_); }

bool TFormulaLexer::StartsNumber(size_t k) const
{
    // ".5" starts a number, but a separator that is not followed by a digit does not.
    return IsDigit(At(k)) || (IsSeparator(At(k)) && IsDigit(At(k + 1)));
}

TToken TFormulaLexer::Next()
{
    while (at_ < chars_.size() && IsBlank(chars_[at_].Code))
        ++at_;
    TToken token;
    token.Position = PositionOf(at_);
    // At the end of the text, the End token carries the position one past the last character.
    if (at_ >= chars_.size())
        return token;
    const char32_t c = chars_[at_].Code;
    if (StartsNumber(at_))
        return Number();
    if (c == U'«')
        return QuotedName();
    if (StartsName(c)) {
        const size_t begin = at_;
        while (at_ < chars_.size() && ContinuesName(chars_[at_].Code))
            ++at_;
        token.Kind = TTokenKind::Name;
        token.Text = Bytes(begin, at_);
        return token;
    }
    switch (c) {
    case U'+': token.Kind = TTokenKind::Plus; break;
    case U'-':
    // The typographic minus sign, the middle dot and the multiplication sign are accepted
    // alongside the ASCII signs.
    case U'−': token.Kind = TTokenKind::Minus; break;
    case U'*':
    case U'·':
    case U'×': token.Kind = TTokenKind::Times; break;
    case U'/': token.Kind = TTokenKind::Slash; break;
    case U'^': token.Kind = TTokenKind::Caret; break;
    case U'\'': token.Kind = TTokenKind::Quote; break;
    case U'(': token.Kind = TTokenKind::Open; break;
    case U')': token.Kind = TTokenKind::Close; break;
    case U';': token.Kind = TTokenKind::Semicolon; break;
    case U'=': token.Kind = TTokenKind::Equals; break;
    // Stray throws, so at_ advances only past a recognised sign.
    default: Stray();
    }
    ++at_;
    return token;
}

// Digits with at most one separator, then an exponent when "e" or "E" is
// followed by digits (with a sign or without): "2e" is the number 2 and the
// name e.
TToken TFormulaLexer::Number()
{
    TToken token;
    token.Kind = TTokenKind::Number;
    token.Position = PositionOf(at_);
    bool separator = false;
    for (; at_ < chars_.size(); ++at_) {
        const char32_t c = chars_[at_].Code;
        if (IsDigit(c)) {
            token.Text += char(c);
        } else if (IsSeparator(c) && !separator) {
            separator = true;
            token.Text += '.';
        } else {
            break;
        }
    }
    const char32_t e = At(at_);
    // A sign counts only when a digit follows it, so "2e+" reads as 2, the name e and a plus sign.
    const size_t sign = (At(at_ + 1) == U'+' || At(at_ + 1) == U'-') ? 1 : 0;
    if ((e == U'e' || e == U'E') && IsDigit(At(at_ + 1 + sign))) {
        token.Text += Bytes(at_, at_ + 1 + sign);
        for (at_ += 1 + sign; IsDigit(At(at_)); ++at_)
            token.Text += char(chars_[at_].Code);
    }
    // The double as the menu's prompt reads it, and the fraction as an exact
    // tile's prompt does; neither has a value beyond the range of double.
    std::optional<TFraction> exact;
    // The double read's value is discarded; only its throwing matters. A throw from either call,
    // or no fraction returned, leaves exact empty, and the number is refused.
    try {
        ReadReal(token.Text, '.');
        exact = ParseFraction(token.Text);
    } catch (const EConvertError&) {
    }
    if (!exact)
        Fail(token.Position, "число вне диапазона");
    token.Value = *exact;
    return token;
}

TToken TFormulaLexer::QuotedName()
{
    TToken token;
    token.Kind = TTokenKind::Name;
    token.Quoted = true;
    token.Position = PositionOf(at_);
    // The scan starts after the opening guillemet. An unclosed or empty name is refused at the
    // opening guillemet's position.
    const size_t begin = ++at_;
    while (at_ < chars_.size() && chars_[at_].Code != U'»')
        ++at_;
    if (at_ >= chars_.size())
        Fail(token.Position, "имя в кавычках не закрыто знаком »");
    if (at_ == begin)
        Fail(token.Position, "пустое имя в кавычках");
    token.Text = Bytes(begin, at_);
    // Steps past the closing guillemet.
    ++at_;
    return token;
}

void TFormulaLexer::Stray() const
{
    const TChar& c = chars_[at_];
    const auto hex = [](unsigned value, int digits) {
        char text[16];
        std::snprintf(text, sizeof text, "%0*X", digits, value);
        return std::string(text);
    };
    std::string message;
    // An undecodable byte is shown as its hex value from the raw text, a control character as its
    // U+ code, and any other character as itself in guillemets.
    if (c.Code == kInvalid && c.Length == 1)
        message = "байт 0x" + hex((unsigned char)text_[c.Offset], 2) + " вне UTF-8";
    else if (c.Code < 0x20 || c.Code == 0x7F)
        message = "недопустимый символ U+" + hex(unsigned(c.Code), 4);
    else
        message = "недопустимый символ «" + std::string(Bytes(at_, at_ + 1)) + "»";
    // A comma is stray whether or not it is the decimal separator, and the hint points to ';' for
    // arguments.
    if (c.Code == U',')
        message += ": аргументы функций разделяет знак «;»";
    Fail(PositionOf(at_), message);
}

bool IsPlainName(std::string_view name)
{
    if (name.empty())
        return false;
    for (size_t k = 0; k < name.size();) {
        const auto [code, length] = DecodeOne(name, k);
        // The same rules the lexer uses for names, so a name that passes reads back as one
        // unquoted Name token. An undecodable byte becomes U+FFFD, which starts no name.
        if (k == 0 ? !StartsName(code) : !ContinuesName(code))
            return false;
        k += length;
    }
    return true;
}
