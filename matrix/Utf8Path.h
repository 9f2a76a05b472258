#pragma once
// Paths travel as UTF-8 text; this turns them into file-system paths on every
// platform (a plain std::string would be read in the ANSI code page on Windows).

#include <filesystem>
#include <string>

inline std::filesystem::path PathFromUtf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
