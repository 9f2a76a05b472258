#pragma once
// The worksheet container: two files, each preceded by its length as a
// little-endian signed 64-bit integer. These routines move whole files' bytes
// and know nothing of what the files hold. Paths are UTF-8.
//
// Failures are run-time errors (matrix/Errors.h): EInOutError for a file that
// cannot be opened, created, read or fully written; ERangeError for a length
// beyond a signed 32-bit count, raised before any byte of that section is read
// or written; EFileDamaged (FileDamage.h) for a container that is truncated or
// holds a negative length. No section file receives a byte that was not read
// from the container. Files already written when a later step fails stay.

#include <cstdint>
#include <string>
#include <string_view>

// Size of the file in bytes.
int64_t GetFileSize(const std::string& path);

// Creates (or empties) the file and writes exactly size bytes of buffer.
void WriteBufferToFile(const char* buffer, const std::string& path, int64_t size);

// Writes the file's size (8 bytes) and its bytes to path with its extension changed to ext.
void MakeSizedCopy(const std::string& path, const std::string& ext);

// The output file holds first's bytes followed by second's.
void JoinFiles(const std::string& first, const std::string& second, const std::string& output);

// Builds the container from two section files, through the intermediate files
// first.tmp1 and second.tmp2, which are overwritten and then deleted.
void PackFiles(const std::string& first, const std::string& second, const std::string& container);

// Splits the container into the two section files; bytes after the second section are ignored.
void UnpackFiles(const std::string& container, const std::string& first, const std::string& second);

// The container in memory: each section preceded by its length. The file
// routines above move the same bytes through files.
std::string EncodeContainer(std::string_view first, std::string_view second);
// The length field before a section of `size` bytes, appended to `out`, for
// a container built in place; a size out of range throws ERangeError.
void AppendSectionLength(std::string& out, int64_t size);

struct TContainerSections {
    std::string_view First;
    std::string_view Second;
    std::string_view Rest;   // the bytes after the second section
};
// Splits container bytes by the rules of UnpackFiles, with its errors; `path`
// names the file in their messages. The views point into `bytes`.
TContainerSections DecodeContainer(std::string_view bytes, const std::string& path);

// Where the last component of a path begins: after its last "\", "/" or ":".
size_t FileNameStart(std::string_view path);

// Replaces the extension of the path's last component (after the last "\", "/" or ":"),
// from its last ".", by ext; appends ext when the component has no ".".
std::string ChangeFileExt(const std::string& path, const std::string& ext);
