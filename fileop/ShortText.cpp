#include "ShortText.h"

#include "Cp1251.h"
#include "SectionLayout.h"

void AppendShortText(std::string& out, const std::string& utf8)
{
    // One Windows-1251 byte per character, so cutting the bytes cuts the characters.
    std::string bytes = Utf8ToCp1251(utf8);
    if (bytes.size() > size_t(kMaxShortTextChars))
        bytes.resize(size_t(kMaxShortTextChars));
    out += static_cast<char>(bytes.size());
    out += bytes;
    out.append(size_t(kMaxShortTextChars) - bytes.size(), '\0');
}

std::string LoadShortText(const unsigned char* p)
{
    return Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
}
