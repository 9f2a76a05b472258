#pragma once
// Whole-file reading and writing with every failure turned into a run-time
// error: an open that fails, a read that gets fewer bytes than asked, a write
// that falls short (a full disk). Files are closed on every path.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

// Which texts a failure shows (IoErrors.h).
enum class TIoTexts {
    Named,    // "Cannot open file \"%s\". %s" and its kin
    Platform, // "File not found", "Disk full", ...
};

// An existing file opened read-only.
class TInputFile {
public:
    TInputFile(const std::string& path, TIoTexts texts);
    int64_t Size();
    // Reads exactly count bytes from the current position, or throws.
    void Read(char* buffer, int64_t count);
    // Reads the whole file.
    std::string ReadAll();
    const std::string& Path() const { return FilePath; }

private:
    [[noreturn]] void Fail(int error) const;
    std::string FilePath;
    TIoTexts Texts;
    std::ifstream Stream;
};

// A file created, or emptied when it exists.
class TOutputFile {
public:
    TOutputFile(const std::string& path, TIoTexts texts);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    void Write(const char* buffer, int64_t count);
    void Write(const std::string& bytes) { Write(bytes.data(), int64_t(bytes.size())); }
    // Flushes and closes; a failure here is a failed write.
    void Close();

private:
    [[noreturn]] void Fail(int error) const;
    std::string FilePath;
    TIoTexts Texts;
    std::ofstream Stream;
};
