// Container routines: every file is read whole into memory and written whole.
#include "FileOp.h"

#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#include "Errors.h"
#include "FileDamage.h"
#include "FileStreams.h"
#include "LittleEndian.h"
#include "SectionLayout.h"
#include "Utf8Path.h"

namespace {

// Every length written or read must fit a signed 32-bit count. Larger ones raise ERangeError
// rather than a damage message.
constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

// The range test for a signed 32-bit count of bytes.
void CheckCount(int64_t size)
{
    if (size < 0 || size > kMaxCount)
        throw ERangeError();
}

// The buffer is sized before reading, so a length too large for memory surfaces as EOutOfMemory
// rather than a raw bad_alloc.
std::string ReadBytes(TInputFile& in, int64_t count)
{
    std::string bytes;
    try {
        bytes.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    in.Read(bytes.data(), count);
    return bytes;
}

std::string LengthField(int64_t length)
{
    std::string field;
    AppendI64LE(field, length);
    return field;
}

// A section's length field, read at `offset` of a container of `size` bytes,
// checked against the bytes that follow it before anything is allocated.
int64_t CheckedLength(const std::string& path, int section, int64_t offset, int64_t size, const unsigned char* field)
{
    // The order of checks matters. A length above kMaxCount is a range error even when the file is
    // also too short, a negative one is damage next, and one longer than the rest of the file
    // comes last.
    const int64_t length = LoadI64LE(field);
    if (length > kMaxCount)
        throw ERangeError();
    if (length < 0)
        throw EFileDamaged::NegativeLength(path, section, offset, length);
    const int64_t after = offset + kLengthFieldSize;
    // For example, size 100, offset 0 and length 200 give after = 8, and SectionCut reports 200
    // bytes wanted and 92 left at offset 8. Comparing with size - after avoids adding length to
    // offset.
    if (length > size - after)
        throw EFileDamaged::SectionCut(path, section, after, length, size - after);
    return length;
}

// Reads one length field and the section after it.
std::string ReadSection(TInputFile& in, int section, int64_t fileSize, int64_t& offset)
{
    const std::string& path = in.Path();
    // This is checked before reading, so a file that ends inside the field gives a damage message
    // with the bytes actually left.
    if (fileSize - offset < kLengthFieldSize)
        throw EFileDamaged::LengthFieldCut(path, section, offset, fileSize - offset);
    unsigned char field[kLengthFieldSize];
    in.Read(reinterpret_cast<char*>(field), kLengthFieldSize);
    const int64_t length = CheckedLength(path, section, offset, fileSize, field);
    // offset ends past the section, so the next call reads the following length field.
    offset += kLengthFieldSize;
    std::string bytes = ReadBytes(in, length);
    offset += length;
    return bytes;
}

// The same over a container in memory.
std::string_view TakeSection(std::string_view bytes, const std::string& path, int section, int64_t& offset)
{
    const int64_t size = int64_t(bytes.size());
    if (size - offset < kLengthFieldSize)
        throw EFileDamaged::LengthFieldCut(path, section, offset, size - offset);
    const auto* field = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    const int64_t length = CheckedLength(path, section, offset, size, field);
    offset += kLengthFieldSize;
    // The returned view points into bytes and is valid only as long as they are.
    const std::string_view taken = bytes.substr(size_t(offset), size_t(length));
    offset += length;
    return taken;
}

} // namespace

int64_t GetFileSize(const std::string& path)
{
    // Opens the file only to ask its size, so any failure to open comes from TInputFile.
    TInputFile in(path, TIoTexts::Named);
    return in.Size();
}

void WriteBufferToFile(const char* buffer, const std::string& path, int64_t size)
{
    // The size is checked before the output is opened, so an oversized buffer creates no file.
    CheckCount(size);
    TOutputFile out(path, TIoTexts::Named);
    out.Write(buffer, size);
    out.Close();
}

void MakeSizedCopy(const std::string& path, const std::string& ext)
{
    TInputFile in(path, TIoTexts::Named);
    // The copy is named after path with its extension replaced by ext. Its content is an 8-byte
    // length field followed by the file's bytes.
    TOutputFile out(ChangeFileExt(path, ext), TIoTexts::Named);
    const int64_t size = in.Size();
    CheckCount(size);
    const std::string bytes = ReadBytes(in, size);
    out.Write(LengthField(size));
    out.Write(bytes);
    out.Close();
}

void JoinFiles(const std::string& first, const std::string& second, const std::string& output)
{
    TInputFile in1(first, TIoTexts::Named);
    TInputFile in2(second, TIoTexts::Named);
    TOutputFile out(output, TIoTexts::Named);
    const int64_t size1 = in1.Size();
    const int64_t size2 = in2.Size();
    const std::string bytes1 = ReadBytes(in1, size1);
    const std::string bytes2 = ReadBytes(in2, size2);
    out.Write(bytes1);
    out.Write(bytes2);
    out.Close();
}

void PackFiles(const std::string& first, const std::string& second, const std::string& container)
{
    // These names must match the ones MakeSizedCopy derives from the same extensions, so that
    // JoinFiles finds the copies. The container becomes length, first file, length, second file,
    // the same layout EncodeContainer builds in memory.
    const std::string temp1 = ChangeFileExt(first, ".tmp1");
    const std::string temp2 = ChangeFileExt(second, ".tmp2");
    MakeSizedCopy(first, ".tmp1");
    MakeSizedCopy(second, ".tmp2");
    JoinFiles(temp1, temp2, container);
    // Leftover intermediate files do no harm; a failed delete is not an error.
    std::error_code ignored;
    std::filesystem::remove(PathFromUtf8(temp1), ignored);
    std::filesystem::remove(PathFromUtf8(temp2), ignored);
}

void UnpackFiles(const std::string& container, const std::string& first, const std::string& second)
{
    TInputFile in(container, TIoTexts::Named);
    const int64_t fileSize = in.Size();
    int64_t offset = 0;
    // The first output is written before the second section is read, so damage in the second
    // section leaves the first file already written. Bytes after the second section are never
    // read.
    const std::string section1 = ReadSection(in, 1, fileSize, offset);
    WriteBufferToFile(section1.data(), first, int64_t(section1.size()));
    const std::string section2 = ReadSection(in, 2, fileSize, offset);
    WriteBufferToFile(section2.data(), second, int64_t(section2.size()));
}

std::string EncodeContainer(std::string_view first, std::string_view second)
{
    CheckCount(int64_t(first.size()));
    CheckCount(int64_t(second.size()));
    std::string bytes;
    bytes.reserve(2 * size_t(kLengthFieldSize) + first.size() + second.size());
    AppendSectionLength(bytes, int64_t(first.size()));
    bytes.append(first);
    AppendSectionLength(bytes, int64_t(second.size()));
    bytes.append(second);
    return bytes;
}

void AppendSectionLength(std::string& out, int64_t size)
{
    CheckCount(size);
    AppendI64LE(out, size);
}

TContainerSections DecodeContainer(std::string_view bytes, const std::string& path)
{
    int64_t offset = 0;
    TContainerSections sections;
    sections.First = TakeSection(bytes, path, 1, offset);
    sections.Second = TakeSection(bytes, path, 2, offset);
    // Rest keeps any bytes after the second section for the caller, and is empty when the
    // container ends there.
    sections.Rest = bytes.substr(size_t(offset));
    return sections;
}

size_t FileNameStart(std::string_view path)
{
    // A file name starts after the last backslash, slash or colon. With none of these, the whole
    // path is the name.
    const size_t separator = path.find_last_of("\\/:");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string ChangeFileExt(const std::string& path, const std::string& ext)
{
    const size_t nameStart = FileNameStart(path);
    const size_t dot = path.rfind('.');
    // A dot before the name's start belongs to a directory. ChangeFileExt("a.b/c", ".x") gives
    // "a.b/c.x", while "d/c.hws" gives "d/c.x".
    if (dot == std::string::npos || dot < nameStart)
        return path + ext;
    return path.substr(0, dot) + ext;
}
