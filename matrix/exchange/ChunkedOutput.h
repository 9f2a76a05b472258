#pragma once
// Bytes gathered in pieces (256 KiB unless told) and handed to a sink: a
// writer appends cell by cell, or column by column, without holding the
// whole file, and the sink sees few, large pieces (a write to a file costs
// per call).

#include <string>
#include <string_view>

#include "MatrixWriting.h"

class TChunkedOutput {
public:
    explicit TChunkedOutput(const TBytesOut& sink, size_t piece = 256 * 1024) : sink_(sink), piece_(piece)
    {
        buffer_.reserve(piece_ + 256);
    }
    ~TChunkedOutput() = default;
    void Append(std::string_view text)
    {
        while (buffer_.size() + text.size() >= piece_) {
            const size_t part = piece_ - buffer_.size();
            buffer_.append(text.substr(0, part));
            text.remove_prefix(part);
            Flush();
        }
        buffer_.append(text);
    }
    void Append(char c)
    {
        buffer_.push_back(c);
        if (buffer_.size() >= piece_)
            Flush();
    }
    void Flush()
    {
        if (!buffer_.empty())
            sink_(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    const TBytesOut& sink_;
    size_t piece_;
    std::string buffer_;
};
