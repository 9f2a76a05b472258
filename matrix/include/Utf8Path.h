#pragma once
// Paths travel as UTF-8 text; this turns them into file-system paths on every
// platform (a plain std::string would be read in the ANSI code page on Windows).

#include <filesystem>
#include <string>

inline std::filesystem::path PathFromUtf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Whether the path names something that exists but is no regular file: a
// folder, a device or a pipe. Opening a pipe to read it would wait for a
// writer for ever, so such paths are refused before any open.
inline bool IsOtherThanRegularFile(const std::string& text)
{
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(text), ignored);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}
