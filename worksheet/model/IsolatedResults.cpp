/*
 * Turns the three kinds of isolated result into a flat byte string and back, so a child process
 * can hand its value and the operand's error text to the parent. Every number is eight bytes in
 * this machine's byte order, and every text is its length followed by its bytes. TWriter appends
 * fields and TReader takes them back in the same order, throwing ERangeError when the bytes run
 * out. Each EncodeIsolated starts with the error text, and its DecodeIsolated must read the fields
 * in exactly the order they were written.
 */
#include "IsolatedResults.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Errors.h"

namespace {

// At this many elements and more, an exact command runs where a cancel ends it.
constexpr int64_t kIsolatedElements = 2500;

// Appends each field raw; bit_cast keeps a double's bits, so the parent gets the very value the
// child computed.
class TWriter {
public:
    void U64(uint64_t v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void I64(int64_t v) { U64(uint64_t(v)); }
    void Double(double v) { U64(std::bit_cast<uint64_t>(v)); }
    // A text is its byte count as a U64, then its bytes, so it may hold any byte, zeros included.
    void Text(const std::string& text)
    {
        U64(text.size());
        bytes_ += text;
    }
    void Simp(const TSimpMatrix& data)
    {
        I64(data.ColCount);
        I64(data.RowCount);
        for (const auto& column : data.Items)
            for (const double v : column)
                Double(v);
        Text(data.Name);
        Text(data.Comment);
        I64(data.Left);
        I64(data.Top);
        U64(data.Exact ? 1 : 0);
        if (data.Exact) {
            // The fractions as the matrix writes them, through a shell that shares them.
            TMatrix shell;
            shell.Data.ColCount = data.ColCount;
            shell.Data.RowCount = data.RowCount;
            shell.Data.Exact = data.Exact;
            for (const std::string& text : shell.ExactTexts())
                Text(text);
        }
    }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

class TReader {
public:
    explicit TReader(std::string_view bytes) : bytes_(bytes) {}
    // Subtracting at_ cannot wrap, because at_ only grows by amounts already checked against what
    // is left.
    uint64_t U64()
    {
        if (bytes_.size() - at_ < sizeof(uint64_t))
            throw ERangeError();
        uint64_t v = 0;
        std::memcpy(&v, bytes_.data() + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    int64_t I64() { return int64_t(U64()); }
    double Double() { return std::bit_cast<double>(U64()); }
    std::string Text()
    {
        const uint64_t size = U64();
        if (size > bytes_.size() - at_)
            throw ERangeError();
        std::string text(bytes_.substr(at_, size_t(size)));
        at_ += size_t(size);
        return text;
    }
    // Reads what Simp wrote; a nonzero exact flag is followed by cols × rows texts, so a 2×3 exact
    // matrix carries six fraction texts.
    TMatrix Matrix()
    {
        TMatrix m;
        const int64_t cols = I64();
        const int64_t rows = I64();
        m.SetSize(int32_t(cols), int32_t(rows));
        for (auto& column : m.Data.Items)
            for (double& v : column)
                v = Double();
        m.Data.Name = Text();
        m.Data.Comment = Text();
        m.Data.Left = int32_t(I64());
        m.Data.Top = int32_t(I64());
        if (U64() != 0) {
            std::vector<std::string> texts(size_t(cols * rows));
            for (std::string& text : texts)
                text = Text();
            // The doubles came along, bit for bit: each is its fraction rounded.
            if (!m.SetExactTexts(texts))
                throw ERangeError();
        }
        return m;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

} // namespace

// The product is taken in 64 bits; a 50×50 exact matrix (2500 elements) runs isolated, and a 49×51
// one (2499) does not.
bool RunsIsolated(const TMatrix& matrix)
{
    return matrix.IsExact() && int64_t(matrix.Data.ColCount) * int64_t(matrix.Data.RowCount) >= kIsolatedElements;
}

std::string EncodeIsolated(const TSimpMatrix& value, const std::string& errorText)
{
    TWriter out;
    out.Text(errorText);
    out.Simp(value);
    return out.Take();
}

std::string EncodeIsolated(const std::shared_ptr<TMatrix>& value, const std::string& errorText)
{
    TWriter out;
    out.Text(errorText);
    // A flag word marks a null pointer, so decoding can give back an empty pointer rather than a
    // matrix.
    out.U64(value ? 1 : 0);
    if (value) {
        out.Text(value->ErrorText);
        out.Simp(value->Data);
    }
    return out.Take();
}

std::string EncodeIsolated(const TMessageValue& value, const std::string& errorText)
{
    TWriter out;
    out.Text(errorText);
    out.Double(value.Number);
    out.Text(value.Text);
    out.U64(value.Exact ? 1 : 0);
    if (value.Exact)
        out.Text(FractionText(*value.Exact));
    out.U64(value.Lines.size());
    for (const auto& [name, number] : value.Lines) {
        out.Text(name);
        out.Double(number);
    }
    // The offered matrix travels as one nested text, encoded as a matrix result with an empty
    // error text.
    out.Text(EncodeIsolated(value.Offered, std::string()));
    return out.Take();
}

void DecodeIsolated(std::string_view bytes, TSimpMatrix& value, std::string& errorText)
{
    TReader in(bytes);
    errorText = in.Text();
    value = std::move(in.Matrix().Data);
}

void DecodeIsolated(std::string_view bytes, std::shared_ptr<TMatrix>& value, std::string& errorText)
{
    TReader in(bytes);
    errorText = in.Text();
    if (in.U64() == 0) {
        value.reset();
        return;
    }
    // The matrix's own error text comes before its elements and is set after construction, since
    // Matrix() returns a fresh matrix.
    const std::string own = in.Text();
    value = std::make_shared<TMatrix>(in.Matrix());
    value->ErrorText = own;
}

void DecodeIsolated(std::string_view bytes, TMessageValue& value, std::string& errorText)
{
    TReader in(bytes);
    errorText = in.Text();
    value.Number = in.Double();
    value.Text = in.Text();
    if (in.U64() != 0) {
        const std::optional<TFraction> exact = ParseFraction(in.Text());
        if (!exact)
            throw ERangeError();
        value.Exact = *exact;
    }
    const uint64_t lines = in.U64();
    for (uint64_t k = 0; k < lines; ++k) {
        // The name goes into a local first because the order in which emplace_back's arguments are
        // evaluated is unspecified, and in the bytes the name comes before the number.
        std::string name = in.Text();
        value.Lines.emplace_back(std::move(name), in.Double());
    }
    std::string offeredError;
    DecodeIsolated(in.Text(), value.Offered, offeredError);
}
