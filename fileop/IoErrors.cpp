/*
 * Turns errno values into the texts of failed file operations. The named forms join the path with
 * SystemReason; the platform forms map a few errno values to short fixed texts. A zero value, a
 * file that ended early, reads "Read beyond end of file" in both forms.
 */
#include "IoErrors.h"

#include <cerrno>
#include <system_error>

namespace {
const char* const kReadBeyondEnd = "Read beyond end of file";
}

std::string SystemReason(int error)
{
    if (error == 0)
        return kReadBeyondEnd;
    return std::generic_category().message(error);
}

EInOutError CannotReadFile(const std::string& path, int error)
{
    return EInOutError("Cannot read file \"" + path + "\". " + SystemReason(error));
}

EInOutError CannotWriteFile(const std::string& path, int error)
{
    return EInOutError("Cannot write file \"" + path + "\". " + SystemReason(error));
}

EInOutError PlatformIoError(int error)
{
    switch (error) {
    case 0:
        return EInOutError(kReadBeyondEnd);
    case ENOENT:
        return EInOutError("File not found");
    case EACCES:
    case EPERM:
    case EROFS:
        return EInOutError("File access denied");
    case ENOSPC:
        return EInOutError("Disk full");
    default:
        return EInOutError("I/O error " + std::to_string(error));
    }
}

EInOutError PlatformCreateError(int error)
{
    // Only creation reads these two values as a missing folder; any other value falls through to
    // the PlatformIoError mapping.
    if (error == ENOENT || error == ENOTDIR)
        return EInOutError("Path not found");
    return PlatformIoError(error);
}
