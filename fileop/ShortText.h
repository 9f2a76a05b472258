#pragma once
// The 256-byte length-prefixed text of worksheet files: a length byte n, n
// Windows-1251 characters, and zero bytes up to 256. Inside the program the
// text is UTF-8; a longer text keeps its first 255 characters.

#include <string>

// Appends the 256 bytes of the text.
void AppendShortText(std::string& out, const std::string& utf8);

// The text stored in the 256 bytes at p (the padding after it is ignored).
std::string LoadShortText(const unsigned char* p);
