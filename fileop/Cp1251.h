#pragma once
// The one conversion between the program's UTF-8 text and the Windows-1251
// bytes of worksheet files. A character that Windows-1251 lacks, and every
// byte of malformed UTF-8, becomes "?"; the undefined byte 0x98 reads as "?".

#include <cstddef>
#include <string>
#include <string_view>

std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);

// The first maxChars characters of a UTF-8 text (a malformed byte counts as
// one character, as it becomes one "?" in the file).
std::string Utf8Left(std::string_view utf8, size_t maxChars);

// Whether every character of a UTF-8 text has a Windows-1251 form, so that
// it comes back from a file as it went in.
bool FitsCp1251(std::string_view utf8);

// Number of characters in a UTF-8 text, counted the same way.
size_t Utf8Length(std::string_view utf8);
