/*
 * Replaces a file by writing a randomly named staging file in the same folder and renaming it over
 * the target, with separate POSIX and Windows paths behind one interface. On both, ReplacedFile
 * resolves the target first. A sink class then writes the bytes the caller's producer hands it,
 * counting them and looking for cancellation, and the save is refused unless the count equals the
 * announced size. After the rename, each path removes staging files of the same target that
 * IsStagingName recognises. Failures are thrown as EInOutError with an errno-style number, the
 * path and the size.
 */
#include "SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <system_error>
#include <vector>

#include "Cancel.h"
#include "Errors.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// StagingName and IsStagingName share this suffix, so every name made here is recognised there.
const QString kStagingSuffix = QStringLiteral(".saving");
// Staging files are written through a buffer of this size: a large worksheet
// is never held twice in memory.
constexpr size_t kBufferBytes = size_t(4) << 20;
// Tries at a fresh name when one is taken (by chance, or by someone waiting for it).
constexpr int kNameTries = 16;

// Turns an errno value into the thrown EInOutError. Callers pass the path the user asked to save
// and the size the save needed.
[[noreturn]] void Fail(const QString& path, int error, int64_t bytes)
{
    throw EInOutError::CannotCreate(path.toStdString(), std::generic_category().message(error), error, bytes);
}

// Builds ".<target>.<16 hex digits>.saving" from 64 random bits. rightJustified pads with zeros so
// every name has the same length, e.g. 0xabc becomes 0000000000000abc.
QString StagingName(const QString& targetName)
{
    const quint64 random = QRandomGenerator::system()->generate64();
    return QLatin1Char('.') + targetName + QLatin1Char('.') + QString::number(random, 16).rightJustified(16, u'0')
           + kStagingSuffix;
}

} // namespace

bool IsStagingName(const QString& name, const QString& targetName)
{
    // ".w.hws.<random>.saving", and the one fixed name earlier versions used.
    const QString prefix = QLatin1Char('.') + targetName + QLatin1Char('.');
    // The exact name ".<target>.saving", with no random part, is accepted too.
    if (name == QLatin1Char('.') + targetName + kStagingSuffix)
        return true;
    // The length test demands at least one character between prefix and suffix. For target w.hws,
    // ".w.hws..saving" is 14 characters, not more than 7 + 7, and is rejected.
    return name.size() > prefix.size() + kStagingSuffix.size() && name.startsWith(prefix)
           && name.endsWith(kStagingSuffix);
}

#ifndef Q_OS_WIN

namespace {

// An open file or folder, closed when it goes.
class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    ~TFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    // Hands the descriptor out and leaves -1, so the destructor no longer closes it; used where
    // the caller closes it to check the result.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The user's file-creation mask, read without changing it (Linux says it in
// /proc; elsewhere the common 022 is assumed).
mode_t CreationMask()
{
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        // Stays 022 when no line parses, e.g. a status file without an Umask line; "Umask: 0027"
        // yields octal 027.
        unsigned mask = 022;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
        return mode_t(mask);
    }
    return 022;
}

// A sink over a POSIX descriptor that gathers small writes in a buffer of up to kBufferBytes and
// sends them with write(). It counts the bytes that reach the file so the caller can compare them
// with the announced size.
class TFdSink : public TByteSink {
public:
    TFdSink(int fd, const QString& path, int64_t size) : fd_(fd), path_(path), size_(size)
    {
        // Reserves only what the whole save needs, up to the limit: a 10 KiB save reserves 10 KiB,
        // a 100 MiB save 4 MiB.
        buffer_.reserve(size_t(std::min<int64_t>(size, int64_t(kBufferBytes))));
    }
    void Write(const char* data, size_t size) override
    {
        // Large pieces go straight out; small ones gather first.
        if (size >= kBufferBytes) {
            // What was gathered goes out first, so bytes keep their order; then the large piece is
            // written without copying.
            Flush();
            Out(data, size);
            return;
        }
        // Flushing before the insert keeps the buffer from ever growing beyond kBufferBytes.
        if (buffer_.size() + size > kBufferBytes)
            Flush();
        buffer_.insert(buffer_.end(), data, data + size);
    }
    // Must be called after the producer returns, or gathered bytes never reach the file and
    // Written falls short.
    void Flush()
    {
        Out(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    int64_t Written() const { return written_; }

private:
    void Out(const char* data, size_t size)
    {
        // write may take fewer bytes than asked. The loop goes on from where it stopped, retries
        // after EINTR and throws on any other error.
        while (size > 0) {
            const ssize_t n = ::write(fd_, data, size);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                Fail(path_, errno, size_);
            }
            data += n;
            size -= size_t(n);
            written_ += n;
        }
        // Cancellation is looked at after each piece that goes out.
        CheckCancel();
    }

    int fd_;
    QString path_;
    // The size of the whole save, used only in error messages.
    int64_t size_;
    std::vector<char> buffer_;
    int64_t written_ = 0;
};

// Removes staging files of `targetName` that earlier saves of this user
// left: regular files with one name, never a link or someone else's file.
void RemoveLeftStaging(int dirFd, const QString& targetName, const QString& keep)
{
    // Lists through a duplicate because closedir closes the descriptor it was given, while dirFd
    // must stay open for the unlinks below.
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    ::rewinddir(dir);
    // Names are collected first and removed only after the listing is closed, so the folder does
    // not change while readdir walks it.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QString::fromLocal8Bit(entry->d_name);
        if (name == keep || !IsStagingName(name, targetName))
            continue;
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW makes a link report itself rather than its target, so S_ISREG
        // rejects links. st_nlink == 1 means that removing the name deletes the data.
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid() && info.st_nlink == 1)
            stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // Unlink results are not checked; this only tidies up after a save that has already completed.
    for (const std::string& name : stale)
        ::unlinkat(dirFd, name.c_str(), 0);
}

} // namespace

QString ReplacedFile(const QString& target)
{
    const QByteArray path = QFile::encodeName(target);
    struct stat info {};
    // A path that is not itself a link, or that lstat cannot read (e.g. a file not yet created),
    // is saved as given.
    if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return target;
    // Someone else's link in a folder we may write to could point anywhere.
    if (info.st_uid != ::geteuid())
        throw EInOutError::CannotCreate(target.toStdString(),
                                        "Это ссылка, которую сделал другой пользователь: по ней рабочий лист "
                                        "не сохраняется.",
                                        EPERM, 0);
    const QFileInfo link(target);
    const QString canonical = link.canonicalFilePath();
    // canonicalFilePath resolves the whole chain but is empty when the final file does not exist.
    // In that case the link's own target is used, so saving through a dangling link creates the
    // file it names.
    return canonical.isEmpty() ? link.symLinkTarget() : canonical;
}

void ReplaceFileSafely(const QString& target, int64_t size, const std::function<void(TByteSink&)>& produce)
{
    const QString file = ReplacedFile(target);
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    const QByteArray baseName = QFile::encodeName(name);

    // Every later step works relative to this folder descriptor, so all files are made and renamed
    // inside the folder opened here.
    TFd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        Fail(target, errno, size);
    // The new file takes the old one's mode; a new one the usual mode.
    struct stat old {};
    const bool exists = ::fstatat(dir.Get(), baseName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // An existing target keeps all its permission bits (07777, including setuid, setgid and
    // sticky). A new file gets 0666 less the mask, e.g. 0644 under mask 022.
    const mode_t mode = exists ? mode_t(old.st_mode & 07777) : mode_t(0666 & ~CreationMask());

    QString staging;
    QByteArray stagingName;
    int fd = -1;
    // O_CREAT|O_EXCL with O_NOFOLLOW only creates a new file, never opening an existing name or a
    // link, and the file starts as 0600. Only EEXIST leads to another random name; any other error
    // ends the loop.
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        staging = StagingName(name);
        stagingName = QFile::encodeName(staging);
        fd = ::openat(dir.Get(), stagingName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    // Also reached after kNameTries taken names in a row, with errno still EEXIST.
    if (fd < 0)
        Fail(target, errno, size);
    TFd out(fd);
    // From here on the staging file is ours: a failure removes it.
    bool renamed = false;
    // Deletes the staging file by its name in the folder, unless the rename has already made it
    // the target.
    const auto removeStaging = [&] {
        if (!renamed)
            ::unlinkat(dir.Get(), stagingName.constData(), 0);
    };
    try {
        // Given `target` rather than the resolved file, so errors name the path the user chose.
        TFdSink sink(out.Get(), target, size);
        produce(sink);
        sink.Flush();
        // A producer that hands more or fewer bytes than announced ends here with EIO, and the
        // target is untouched.
        if (sink.Written() != size)
            Fail(target, EIO, size);
        ::fchmod(out.Get(), mode);
        // The data is synced before the rename, so the name never points to a file whose bytes are
        // not yet on disk.
        if (::fsync(out.Get()) != 0)
            Fail(target, errno, size);
        // Release hands the descriptor to close, so TFd does not close it a second time.
        if (::close(out.Release()) != 0)
            Fail(target, errno, size);
        // Cancelled before the rename, the file stays as it was.
        CheckCancel();
        // renameat replaces the target in one step; only after it succeeds does the catch stop
        // removing the staging file.
        if (::renameat(dir.Get(), stagingName.constData(), dir.Get(), baseName.constData()) != 0)
            Fail(target, errno, size);
        renamed = true;
    } catch (...) {
        removeStaging();
        throw;
    }
    // The rename itself reaches the disk with the folder.
    ::fsync(dir.Get());
    // Leftovers are removed only after a completed save, with this save's staging name passed as
    // the one to keep.
    RemoveLeftStaging(dir.Get(), name, staging);
}

#else

namespace {

// Maps the Windows errors a save commonly meets to errno values, so both platforms throw the same
// numbers. Any other error becomes EIO.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return ENOENT;
    default:
        return EIO;
    }
}

// Writes straight to the handle without gathering, in pieces of at most kBufferBytes so each fits
// the DWORD length that WriteFile takes.
class THandleSink : public TByteSink {
public:
    THandleSink(HANDLE handle, const QString& path, int64_t size) : handle_(handle), path_(path), size_(size) {}
    void Write(const char* data, size_t size) override
    {
        while (size > 0) {
            const DWORD piece = DWORD(std::min<size_t>(size, kBufferBytes));
            DWORD written = 0;
            if (!::WriteFile(handle_, data, piece, &written, nullptr))
                Fail(path_, ErrnoOf(::GetLastError()), size_);
            // WriteFile may report fewer bytes than the piece; the loop continues from there.
            data += written;
            size -= written;
            written_ += written;
        }
        // Cancellation is looked at once per Write call.
        CheckCancel();
    }
    int64_t Written() const { return written_; }

private:
    HANDLE handle_;
    QString path_;
    int64_t size_;
    int64_t written_ = 0;
};

} // namespace

// A link is followed through Qt here, with no owner check.
QString ReplacedFile(const QString& target)
{
    const QFileInfo link(target);
    if (!link.isSymLink())
        return target;
    const QString canonical = link.canonicalFilePath();
    return canonical.isEmpty() ? link.symLinkTarget() : canonical;
}

void ReplaceFileSafely(const QString& target, int64_t size, const std::function<void(TByteSink&)>& produce)
{
    const QString file = ReplacedFile(target);
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    QString staging;
    HANDLE handle = INVALID_HANDLE_VALUE;
    // CREATE_NEW fails with ERROR_FILE_EXISTS on a taken name, and only that error leads to
    // another try. FILE_FLAG_OPEN_REPARSE_POINT keeps a link at that name from being followed, and
    // sharing mode 0 keeps others from opening the file while it is written.
    for (int attempt = 0; attempt < kNameTries && handle == INVALID_HANDLE_VALUE; ++attempt) {
        staging = folder.filePath(StagingName(info.fileName()));
        handle = ::CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(staging).utf16()), GENERIC_WRITE, 0,
                               nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            Fail(target, ErrnoOf(::GetLastError()), size);
    }
    // Every one of the kNameTries names was taken.
    if (handle == INVALID_HANDLE_VALUE)
        Fail(target, EEXIST, size);
    bool renamed = false;
    try {
        THandleSink sink(handle, target, size);
        produce(sink);
        // FlushFileBuffers puts the data on disk before the move makes this file the target.
        if (sink.Written() != size || !::FlushFileBuffers(handle))
            Fail(target, ErrnoOf(::GetLastError()), size);
        ::CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE));
        CheckCancel();
        // MOVEFILE_WRITE_THROUGH returns only once the move has reached the disk.
        if (!::MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(staging).utf16()),
                           reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(file).utf16()),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            Fail(target, ErrnoOf(::GetLastError()), size);
        renamed = true;
    } catch (...) {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
        if (!renamed)
            ::DeleteFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(staging).utf16()));
        throw;
    }
    ::SetFileAttributesW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(file).utf16()), FILE_ATTRIBUTE_NORMAL);
    // Leftovers of the same target are removed by name, skipping links and the file just written.
    for (const QFileInfo& left : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (left.absoluteFilePath() != staging && !left.isSymLink() && IsStagingName(left.fileName(), info.fileName()))
            QFile::remove(left.absoluteFilePath());
}

#endif

// Announces the view's size and writes it in one piece. The lambda holds only the view, which is
// used within this call.
void ReplaceFileSafely(const QString& target, std::string_view bytes)
{
    ReplaceFileSafely(target, int64_t(bytes.size()), [bytes](TByteSink& sink) { sink.Write(bytes); });
}
