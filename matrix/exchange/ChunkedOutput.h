#pragma once
// Text gathered in pieces of some 256 KiB and handed to a sink: a writer
// appends cell by cell without holding the whole file.

#include <string>
#include <string_view>

#include "MatrixWriting.h"

class TChunkedOutput {
public:
    explicit TChunkedOutput(const TByteSink& sink) : sink_(sink) { buffer_.reserve(kPiece + 256); }
    ~TChunkedOutput() = default;
    void Append(std::string_view text)
    {
        buffer_.append(text);
        if (buffer_.size() >= kPiece)
            Flush();
    }
    void Append(char c)
    {
        buffer_.push_back(c);
        if (buffer_.size() >= kPiece)
            Flush();
    }
    void Flush()
    {
        if (!buffer_.empty())
            sink_(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    static constexpr size_t kPiece = 256 * 1024;
    const TByteSink& sink_;
    std::string buffer_;
};
