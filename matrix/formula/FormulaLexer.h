#pragma once
// The items of a formula line: names, numbers and signs, each with the
// position of its first character (code points from 1).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Formula.h"

enum class TTokenKind { End, Name, Number, Plus, Minus, Times, Slash, Caret, Quote, Open, Close, Semicolon, Equals };

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    int32_t Position = 0;
    std::string Text;      // a name without guillemets; a number with "." as its separator
    bool Quoted = false;   // a name written in guillemets
    TFraction Value;       // a number's exact value
};

// Reads the items one at a time, so that the first fault in the text is the
// one reported. A fault throws its TFormulaError.
class TFormulaLexer {
public:
    TFormulaLexer(std::string_view text, char decimalSeparator);

    TToken Next();
    // Whether the text holds nothing but blanks.
    bool Blank() const;

private:
    struct TChar {
        char32_t Code;
        size_t Offset;   // in bytes
        size_t Length;
    };
    static std::vector<TChar> Decode(std::string_view text);

    char32_t At(size_t k) const { return k < chars_.size() ? chars_[k].Code : U'\0'; }
    int32_t PositionOf(size_t k) const { return int32_t(k) + 1; }
    std::string_view Bytes(size_t from, size_t to) const;
    bool StartsNumber(size_t k) const;
    bool IsSeparator(char32_t c) const;
    TToken Number();
    TToken QuotedName();
    [[noreturn]] void Stray() const;

    std::string_view text_;
    char separator_;
    std::vector<TChar> chars_;
    size_t at_ = 0;
};

// Whether a name can be written without guillemets.
bool IsPlainName(std::string_view name);
