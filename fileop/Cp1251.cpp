// UTF-8 <-> Windows-1251 through a table of the upper 128 code points.
#include "Cp1251.h"

#include <array>
#include <cstdint>

namespace {

// Code point of each byte 0x80..0xFF; 0 marks 0x98, which the code page leaves undefined.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// Stands for each character with no Windows-1251 byte and for each malformed UTF-8 byte, in both
// directions.
constexpr char kMissing = '?';
// Lies outside Unicode's range, so it never equals a decoded code point, and ToCp1251 sends it to
// kMissing through its test for values above 0xFFFF.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one character at pos and moves past it; a malformed sequence gives
// kInvalid and moves past its first byte only.
char32_t NextCodePoint(std::string_view s, size_t& pos)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    // Leads 0xC0 and 0xC1 fall to the else branch because they could only start overlong two-byte
    // forms. least is the smallest value that each length may carry.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        ++pos;
        return kInvalid;
    }
    // Fewer bytes remain than the lead announces. For example, a lead of 0xD0 as the last byte
    // gives size - pos = 1 <= extra = 1, so only the lead is skipped.
    if (s.size() - pos <= size_t(extra)) {
        ++pos;
        return kInvalid;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(pos + size_t(k));
        // Each continuation byte must have the form 10xxxxxx. On the first one that doesn't, only
        // the lead is consumed, so the stray byte is decoded again on the next call.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kInvalid;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values beyond Unicode are malformed.
    if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++pos;
        return kInvalid;
    }
    pos += size_t(extra) + 1;
    return cp;
}

char ToCp1251(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<char>(cp);
    if (cp > 0xFFFF) // kInvalid included
        return kMissing;
    // The Russian alphabet is one run; look it up directly, the rest by search.
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<char>(0xC0 + (cp - 0x0410));
    // Byte 0x98 stores 0 in the table, but code point 0 already returned at the ASCII test, so the
    // search never matches that marker. A hit at index k gives byte 0x80 + k.
    for (size_t k = 0; k < kUpperHalf.size(); ++k)
        if (kUpperHalf[k] == cp)
            return static_cast<char>(0x80 + k);
    return kMissing;
}

// Writes at most three bytes, which is enough for the table's values because they all lie below
// 0x10000.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string Utf8ToCp1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // NextCodePoint advances pos itself. A malformed byte becomes one "?", and decoding resumes at
    // the following byte.
    for (size_t pos = 0; pos < utf8.size();)
        out += ToCp1251(NextCodePoint(utf8, pos));
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251)
{
    std::string out;
    // Reserves two UTF-8 bytes per input byte, the length of a Cyrillic letter. Table values from
    // 0x800 up take three bytes and grow the string.
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else if (const char16_t cp = kUpperHalf[b - 0x80]; cp != 0)
            AppendUtf8(out, cp);
        else
            out += kMissing;
    }
    return out;
}

std::string Utf8Left(std::string_view utf8, size_t maxChars)
{
    size_t pos = 0;
    for (size_t n = 0; n < maxChars && pos < utf8.size(); ++n)
        NextCodePoint(utf8, pos);
    // The prefix is cut at a character boundary as NextCodePoint sees it. A maxChars of 0 gives an
    // empty string.
    return std::string(utf8.substr(0, pos));
}

size_t Utf8Length(std::string_view utf8)
{
    size_t n = 0;
    // Each NextCodePoint call counts one, whether it decodes a character or skips a malformed
    // byte, which matches Utf8Left.
    for (size_t pos = 0; pos < utf8.size(); ++n)
        NextCodePoint(utf8, pos);
    return n;
}

bool FitsCp1251(std::string_view utf8)
{
    // True only when the round trip gives back the same bytes. A missing character or a malformed
    // byte turns into "?", which differs from the input, while a literal "?" in the input passes.
    return Cp1251ToUtf8(Utf8ToCp1251(utf8)) == utf8;
}
