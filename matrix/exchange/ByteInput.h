#pragma once
// Bytes a binary reader takes in order, from a file or from memory, so that
// a large array goes from the file straight into the matrix's columns.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "Errors.h"

class TByteInput {
public:
    virtual ~TByteInput() = default;
    // Exactly `count` bytes, or false (nothing more to say: the data ends).
    virtual bool Read(char* into, size_t count) = 0;
    // Bytes not yet read.
    virtual uint64_t Left() const = 0;
};

class TMemoryInput : public TByteInput {
public:
    explicit TMemoryInput(std::string_view bytes) : bytes_(bytes) {}
    bool Read(char* into, size_t count) override
    {
        if (count > bytes_.size())
            return false;
        std::memcpy(into, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return true;
    }
    uint64_t Left() const override { return bytes_.size(); }

private:
    std::string_view bytes_;
};

class TFileInput : public TByteInput {
public:
    // `stream` is open at its start; `size` is the file's length.
    TFileInput(std::ifstream& stream, uint64_t size, const std::string& path)
        : stream_(stream), left_(size), path_(path)
    {
    }
    bool Read(char* into, size_t count) override
    {
        if (count > left_)
            return false;
        if (!stream_.read(into, std::streamsize(count)))
            throw EInOutError("I/O error reading \"" + path_ + "\"");
        left_ -= count;
        return true;
    }
    uint64_t Left() const override { return left_; }

private:
    std::ifstream& stream_;
    uint64_t left_;
    const std::string& path_;
};
