#include "FileStreams.h"

#include <cerrno>
#include <new>

#include "Errors.h"
#include "IoErrors.h"
#include "Utf8Path.h"

namespace {

// Large buffers pass to the stream in pieces whose size fits std::streamsize everywhere.
constexpr int64_t kChunk = int64_t(1) << 30;

} // namespace

TInputFile::TInputFile(const std::string& path, TIoTexts texts) : FilePath(path), Texts(texts)
{
    if (IsOtherThanRegularFile(path)) {
        if (Texts == TIoTexts::Named)
            throw EInOutError::NotRegularFile(path);
        throw PlatformIoError(EACCES);
    }
    errno = 0;
    Stream.open(PathFromUtf8(path), std::ios::binary | std::ios::in);
    if (!Stream) {
        // Streams need not set errno; without it, a missing file is the likeliest reason.
        const int error = errno;
        if (Texts == TIoTexts::Named)
            throw EInOutError::CannotOpen(path, SystemReason(error == 0 ? ENOENT : error));
        throw PlatformIoError(error == 0 ? ENOENT : error);
    }
}

void TInputFile::Fail(int error) const
{
    if (Texts == TIoTexts::Named)
        throw CannotReadFile(FilePath, error);
    throw PlatformIoError(error);
}

int64_t TInputFile::Size()
{
    errno = 0;
    const auto here = Stream.tellg();
    Stream.seekg(0, std::ios::end);
    const auto end = Stream.tellg();
    Stream.seekg(here);
    if (!Stream || end < 0)
        Fail(errno);
    return int64_t(end);
}

void TInputFile::Read(char* buffer, int64_t count)
{
    while (count > 0) {
        const int64_t piece = count < kChunk ? count : kChunk;
        errno = 0;
        Stream.read(buffer, std::streamsize(piece));
        if (Stream.gcount() != std::streamsize(piece))
            Fail(Stream.bad() ? errno : 0);
        buffer += piece;
        count -= piece;
    }
}

std::string TInputFile::ReadAll()
{
    const int64_t size = Size();
    std::string bytes;
    try {
        if (uint64_t(size) > bytes.max_size())
            throw std::bad_alloc();
        bytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    Stream.seekg(0);
    Read(bytes.data(), size);
    return bytes;
}

TOutputFile::TOutputFile(const std::string& path, TIoTexts texts) : FilePath(path), Texts(texts)
{
    errno = 0;
    Stream.open(PathFromUtf8(path), std::ios::binary | std::ios::out | std::ios::trunc);
    if (!Stream) {
        // Without errno, a file that may not be written is the likeliest reason.
        const int error = errno;
        if (Texts == TIoTexts::Named)
            throw EInOutError::CannotCreate(path, SystemReason(error == 0 ? EACCES : error));
        throw PlatformCreateError(error == 0 ? EACCES : error);
    }
}

TOutputFile::~TOutputFile()
{
    // On the failing path the error is already on its way; closing quietly is all that is left.
    if (Stream.is_open())
        Stream.close();
}

void TOutputFile::Fail(int error) const
{
    // A write that fails without a reason is a short write: the disk is full.
    if (error == 0)
        error = ENOSPC;
    if (Texts == TIoTexts::Named)
        throw CannotWriteFile(FilePath, error);
    throw PlatformIoError(error);
}

void TOutputFile::Write(const char* buffer, int64_t count)
{
    while (count > 0) {
        const int64_t piece = count < kChunk ? count : kChunk;
        errno = 0;
        Stream.write(buffer, std::streamsize(piece));
        if (!Stream)
            Fail(errno);
        buffer += piece;
        count -= piece;
    }
}

void TOutputFile::Close()
{
    errno = 0;
    Stream.flush();
    if (!Stream)
        Fail(errno);
    Stream.close();
    if (!Stream)
        Fail(errno);
}
