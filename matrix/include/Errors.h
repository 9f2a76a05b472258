#pragma once
// Run-time errors: they end the current command at the failing step, and the
// command guard shows their text in the application error box. Engine errors
// (the pending ErrorText of a TMatrix) are a different thing and never thrown.

#include <cstdint>
#include <stdexcept>
#include <string>

class ERunError : public std::runtime_error {
public:
    explicit ERunError(const std::string& message) : std::runtime_error(message) {}
};

class ERangeError : public ERunError {
public:
    ERangeError() : ERunError("Range check error") {}
};

class EIntOverflow : public ERunError {
public:
    EIntOverflow() : ERunError("Integer overflow") {}
};

class EOverflow : public ERunError {
public:
    EOverflow() : ERunError("Floating point overflow") {}
};

class EZeroDivide : public ERunError {
public:
    EZeroDivide() : ERunError("Floating point division by zero") {}
};

class EInvalidOp : public ERunError {
public:
    EInvalidOp() : ERunError("Invalid floating point operation") {}
};

class EOutOfMemory : public ERunError {
public:
    EOutOfMemory() : ERunError("Out of memory") {}
};

// A matrix size beyond kMaxRows or kMaxColumns (Matrix.h), refused before
// anything is allocated.
class ESizeLimit : public ERunError {
public:
    using ERunError::ERunError;
};

class EInvalidCast : public ERunError {
public:
    EInvalidCast() : ERunError("Invalid class typecast") {}
};

class EListError : public ERunError {
public:
    explicit EListError(int index)
        : ERunError("List index out of bounds (" + std::to_string(index) + ")") {}
};

class EConvertError : public ERunError {
public:
    using ERunError::ERunError;
    static EConvertError NotAFloat(const std::string& text)
    {
        return EConvertError("'" + text + "' is not a valid floating point value");
    }
    static EConvertError NotAnInteger(const std::string& text)
    {
        return EConvertError("'" + text + "' is not a valid integer value");
    }
};

// File open, create, read and write failures. Beside its text, a failure
// may say which file and which error of the system it was, and how many
// bytes the operation needed, so that the user can be told what to do.
class EInOutError : public ERunError {
public:
    using ERunError::ERunError;
    static EInOutError NotRegularFile(const std::string& path)
    {
        return CannotOpen(path, "Это не обычный файл, а папка, устройство или канал.");
    }
    static EInOutError CannotOpen(const std::string& path, const std::string& reason)
    {
        return EInOutError("Cannot open file \"" + path + "\". " + reason);
    }
    static EInOutError CannotCreate(const std::string& path, const std::string& reason)
    {
        return EInOutError("Cannot create file \"" + path + "\". " + reason);
    }
    // A file that could not be written: the system's error number (errno's
    // values) and the bytes the write needed.
    static EInOutError CannotCreate(const std::string& path, const std::string& reason, int systemError,
                                    int64_t bytes)
    {
        EInOutError error = CannotCreate(path, reason);
        error.Path = path;
        error.SystemError = systemError;
        error.Bytes = bytes;
        return error;
    }

    std::string Path;
    int SystemError = 0;
    int64_t Bytes = 0;
};
