#pragma once
// The texts of failed file operations. The container and the matrix section
// name the file and the system's reason; the label section uses the short
// platform texts ("File not found", "Disk full", ...).

#include <string>

#include "Errors.h"

// The system's text for an errno value; a zero value (a file that ended
// early without an error) reads "Read beyond end of file".
std::string SystemReason(int error);

EInOutError CannotReadFile(const std::string& path, int error);
EInOutError CannotWriteFile(const std::string& path, int error);

// "File not found", "File access denied", "Disk full", "Read beyond end of file" or "I/O error %d".
EInOutError PlatformIoError(int error);
// The same for a file that cannot be created, where a missing name is a missing folder: "Path not found".
EInOutError PlatformCreateError(int error);
