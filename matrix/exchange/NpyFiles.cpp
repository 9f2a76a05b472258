/*
 * Reads and writes NumPy .npy arrays as column-major matrices of doubles. ReadNpy reads the magic
 * and version, then the header length: two little-endian bytes for version 1, four for versions 2
 * and 3. It finds the header's descr, fortran_order and shape by text search and checks the size
 * limits. It then reads the data a column at a time, for Fortran order or a single column, or else
 * in blocks of rows that are scattered into the columns. TElement holds the kind, width and
 * byte-swap flag that ElementValue and Decode use to turn stored elements into doubles. WriteNpy
 * writes a version 1.0 '<f8' Fortran-order header padded to 64 bytes, then each column's bytes.
 */
#include "NpyFiles.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "Cancel.h"
#include "ChunkedOutput.h"
#include "Errors.h"

namespace {

constexpr std::string_view kMagic = "\x93NUMPY";
const char* const kDamaged = "Это не файл NumPy (.npy) или его заголовок повреждён.";

// The element type of the header's descr: '<f8', '>i4', '|u1', '|b1'.
struct TElement {
    char Kind = 0;      // 'f', 'i', 'u', 'b'
    int Size = 0;       // bytes
    // Set only for elements wider than one byte whose stated order differs from this machine's.
    bool Swap = false;  // stored in the other byte order than this machine's
};

// Finds key by plain substring search and returns everything after the following ':' and spaces,
// up to the end of the header; the caller cuts out the value itself. For "'shape'" in "...
// 'shape': (3, 4), }" the result begins "(3, 4), }". It is empty when the key or the colon is
// absent.
std::string_view QuotedValue(std::string_view header, std::string_view key)
{
    const size_t at = header.find(key);
    if (at == std::string_view::npos)
        return {};
    size_t p = header.find(':', at + key.size());
    if (p == std::string_view::npos)
        return {};
    ++p;
    while (p < header.size() && header[p] == ' ')
        ++p;
    return header.substr(p);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

TMatrixReading Refused(const std::string& message)
{
    TMatrixReading reading;
    reading.Refusal = message;
    return reading;
}

// Decodes an IEEE 754 half-precision value with 5 exponent and 10 mantissa bits. Subnormals scale
// the mantissa by 2^-24, and normal values add the implicit bit and scale by 2^(exponent-25).
// Example: 0x3C00 has exponent 15 and mantissa 0, giving 1024 · 2^-10 = 1.0.
double Half(uint16_t h)
{
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    double value;
    if (exponent == 0)
        value = std::ldexp(double(mantissa), -24);
    else if (exponent == 31)
        value = mantissa ? std::nan("") : HUGE_VAL;
    else
        value = std::ldexp(double(mantissa | 0x400), exponent - 25);
    return (h & 0x8000) ? -value : value;
}

// Gathers the bytes, reversed when swap is set, then memcpys them into a T, so p need not be
// aligned for T.
template <class T>
T Load(const unsigned char* p, bool swap)
{
    unsigned char bytes[sizeof(T)];
    for (size_t k = 0; k < sizeof(T); ++k)
        bytes[k] = p[swap ? sizeof(T) - 1 - k : k];
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Widths not listed fall to the 8-byte case; ReadNpy admits only the listed widths. A 'b' element
// is 1.0 for any nonzero byte.
double ElementValue(const unsigned char* p, const TElement& e)
{
    switch (e.Kind) {
    case 'f':
        if (e.Size == 8)
            return Load<double>(p, e.Swap);
        if (e.Size == 4)
            return double(Load<float>(p, e.Swap));
        return Half(Load<uint16_t>(p, e.Swap));
    case 'i':
        switch (e.Size) {
        case 1: return double(int8_t(p[0]));
        case 2: return double(Load<int16_t>(p, e.Swap));
        case 4: return double(Load<int32_t>(p, e.Swap));
        default: return double(Load<int64_t>(p, e.Swap));
        }
    case 'u':
        switch (e.Size) {
        case 1: return double(p[0]);
        case 2: return double(Load<uint16_t>(p, e.Swap));
        case 4: return double(Load<uint32_t>(p, e.Swap));
        default: return double(Load<uint64_t>(p, e.Swap));
        }
    default: // 'b'
        return p[0] ? 1.0 : 0.0;
    }
}

// `count` elements, `step` bytes apart from `from` on, into `to` in order.
void Decode(const unsigned char* from, size_t step, size_t count, const TElement& e, double* to)
{
    // Unswapped doubles are copied bytewise, skipping the per-element switch.
    if (e.Kind == 'f' && e.Size == 8 && !e.Swap) {
        for (size_t k = 0; k < count; ++k)
            std::memcpy(to + k, from + k * step, 8);
        return;
    }
    for (size_t k = 0; k < count; ++k)
        to[k] = ElementValue(from + k * step, e);
}

} // namespace

// Input shorter than the magic gives a shorter substr and fails the comparison.
bool IsNpy(std::string_view start) { return start.substr(0, kMagic.size()) == kMagic; }

TMatrixReading ReadNpy(TByteInput& input)
{
    // Holds the 6 magic bytes, the major and minor version, and then version 1's two length bytes.
    unsigned char preamble[10];
    if (!input.Read(reinterpret_cast<char*>(preamble), 8) || !IsNpy(std::string_view(reinterpret_cast<char*>(preamble), 6)))
        return Refused(kDamaged);
    // Only the major version picks the width of the length field; the minor byte is not looked at.
    const int major = preamble[6];
    uint32_t headerLength = 0;
    if (major == 1) {
        if (!input.Read(reinterpret_cast<char*>(preamble + 8), 2))
            return Refused(kDamaged);
        headerLength = uint32_t(preamble[8]) | uint32_t(preamble[9]) << 8;
    } else if (major == 2 || major == 3) {
        unsigned char length[4];
        if (!input.Read(reinterpret_cast<char*>(length), 4))
            return Refused(kDamaged);
        headerLength = uint32_t(length[0]) | uint32_t(length[1]) << 8 | uint32_t(length[2]) << 16
                       | uint32_t(length[3]) << 24;
    } else {
        return Refused("Файл NumPy версии " + std::to_string(major) + " — такие читать не умею (умею 1, 2 и 3).");
    }
    // The header must fit in what is left of the input and be at most 1 << 24 bytes, which caps
    // the string allocated next.
    if (headerLength > input.Left() || headerLength > (1u << 24))
        return Refused(kDamaged);
    std::string header(headerLength, '\0');
    input.Read(header.data(), headerLength);

    // {'descr': '<f8', 'fortran_order': False, 'shape': (3, 4), }
    const std::string_view descr = QuotedValue(header, "'descr'");
    if (descr.empty())
        return Refused(kDamaged);
    // A descr that is not a quoted string, such as a list of fields, is a structured dtype.
    if (descr.front() != '\'')
        return Refused("В файле NumPy массив записей со своими полями (structured dtype), а не чисел.");
    const size_t descrEnd = descr.find('\'', 1);
    // Requires at least two characters between the quotes, so type[0] and type[1] exist.
    if (descrEnd == std::string_view::npos || descrEnd < 3)
        return Refused(kDamaged);
    const std::string_view type = descr.substr(1, descrEnd - 1);
    TElement element;
    // The type is order, kind and decimal size: '<f8' gives order '<', kind 'f' and size 8. With
    // no digits from_chars leaves Size at 0, which the check below refuses.
    const char order = type[0];
    element.Kind = type[1];
    std::from_chars(type.data() + 2, type.data() + type.size(), element.Size);
    // '<' is little-endian and '>' big-endian; '|' and '=' count as this machine's order. Bytes
    // are swapped only when the data's order differs and the element is wider than one byte.
    const bool littleData = order == '<' || (order != '>' && std::endian::native == std::endian::little);
    element.Swap = element.Size > 1 && littleData != (std::endian::native == std::endian::little);
    if (element.Kind == 'c')
        return Refused("В файле NumPy комплексные числа («" + std::string(type)
                       + "»), а матрица хранит только вещественные.");
    if (element.Kind == 'O')
        return Refused("В файле NumPy массив объектов Python (dtype object): чисел в самом файле нет, прочитать его нельзя.");
    const bool known = (element.Kind == 'f' && (element.Size == 2 || element.Size == 4 || element.Size == 8))
                       || ((element.Kind == 'i' || element.Kind == 'u')
                           && (element.Size == 1 || element.Size == 2 || element.Size == 4 || element.Size == 8))
                       || (element.Kind == 'b' && element.Size == 1);
    if (!known || (order != '<' && order != '>' && order != '|' && order != '='))
        return Refused("В файле NumPy элементы типа «" + std::string(type)
                       + "» — это не числа, которые может хранить матрица.");
    const std::string_view fortran = QuotedValue(header, "'fortran_order'");
    // The value must begin exactly with "True" or "False".
    const bool fortranOrder = fortran.substr(0, 4) == "True";
    if (!fortranOrder && fortran.substr(0, 5) != "False")
        return Refused(kDamaged);
    std::string_view shape = QuotedValue(header, "'shape'");
    if (shape.empty() || shape.front() != '(')
        return Refused(kDamaged);
    // Dimensions are read between commas and spaces, so the trailing comma in "(5,)" is skipped
    // and gives one dimension.
    shape = shape.substr(1, shape.find(')') - 1);
    std::vector<uint64_t> dims;
    for (size_t p = 0; p < shape.size();) {
        while (p < shape.size() && (shape[p] == ' ' || shape[p] == ','))
            ++p;
        if (p == shape.size())
            break;
        // A non-digit, such as a minus sign, makes the header damaged.
        if (!IsDigit(shape[p]))
            return Refused(kDamaged);
        uint64_t dim = 0;
        const auto [end, ec] = std::from_chars(shape.data() + p, shape.data() + shape.size(), dim);
        if (ec != std::errc())
            return Refused(kDamaged);
        dims.push_back(dim);
        p = size_t(end - shape.data());
    }
    if (dims.size() > 2)
        return Refused("В файле NumPy массив с " + std::to_string(dims.size())
                       + " измерениями, а матрица двумерна.");
    // A vector is a column; a single number a 1 x 1 matrix.
    const uint64_t rows = dims.empty() ? 1 : dims[0];
    // (3, 4) gives 3 rows and 4 columns, (5,) gives 5 × 1, and () gives 1 × 1.
    const uint64_t cols = dims.size() == 2 ? dims[1] : 1;
    if (rows > uint64_t(kMaxRows) || cols > uint64_t(kMaxColumns))
        return Refused(SizeLimitMessage(int64_t(cols), int64_t(rows)));
    if (rows * cols * sizeof(double) > uint64_t(kMaxMatrixBytes))
        return Refused("Матрица из " + std::to_string(rows) + " строк и " + std::to_string(cols)
                       + " столбцов заняла бы больше " + std::to_string(kMaxMatrixBytes >> 30)
                       + " ГиБ памяти — это предел для одной матрицы.");
    // The stored size is at the element's own width, which can be less than the doubles' size: a
    // (1000, 1000) '|u1' array needs 1,000,000 bytes in the file.
    const uint64_t dataBytes = rows * cols * uint64_t(element.Size);
    if (dataBytes > input.Left())
        return Refused("Файл NumPy обрывается: в нём меньше чисел, чем говорит его заголовок.");

    TMatrixReading reading;
    reading.Kind = TReadingKind::Matrix;
    TSimpMatrix& data = reading.Matrix.Data;
    try {
        data.Items.assign(size_t(cols), std::vector<double>(size_t(rows)));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    data.ColCount = int32_t(cols);
    data.RowCount = int32_t(rows);
    const size_t size = size_t(element.Size);
    const bool direct = element.Kind == 'f' && element.Size == 8 && !element.Swap;
    std::vector<unsigned char> buffer;
    // Fortran order stores the columns one after another, and a single column lies the same way in
    // either order, so each column is read whole.
    if (fortranOrder || cols == 1) {
        // Column after column, as the matrix keeps them.
        if (!direct)
            buffer.resize(size_t(rows) * size);
        for (size_t c = 0; c < cols; ++c) {
            CheckCancel();
            double* column = data.Items[c].data();
            if (direct) {
                // Bytes go straight into the column's storage with no decoding.
                input.Read(reinterpret_cast<char*>(column), size_t(rows) * 8);
            } else {
                input.Read(reinterpret_cast<char*>(buffer.data()), buffer.size());
                Decode(buffer.data(), size, size_t(rows), element, column);
            }
        }
        return reading;
    }
    // Row after row: a block of rows at a time, each column's part of the
    // block written in one run.
    const size_t rowBytes = size_t(cols) * size;
    // Each read takes as many whole rows as fit in 2^20 bytes, at least 1 and at most rows.
    // Example: 1000 columns of '<f8' make rowBytes 8000, so block = 1048576 / 8000 = 131 rows.
    const size_t block = std::max<size_t>(1, std::min<size_t>(size_t(rows), (size_t(1) << 20) / std::max<size_t>(rowBytes, 1)));
    buffer.resize(block * rowBytes);
    for (size_t r0 = 0; r0 < rows; r0 += block) {
        CheckCancel();
        const size_t count = std::min(block, size_t(rows) - r0);
        input.Read(reinterpret_cast<char*>(buffer.data()), count * rowBytes);
        for (size_t c = 0; c < cols; ++c)
            Decode(buffer.data() + c * size, rowBytes, count, element, data.Items[c].data() + r0);
    }
    return reading;
}

void WriteNpy(const TMatrix& m, const TBytesOut& sink)
{
    const TSimpMatrix& data = m.Data;
    std::string header = "{'descr': '<f8', 'fortran_order': True, 'shape': (" + std::to_string(data.RowCount) + ", "
                         + std::to_string(data.ColCount) + "), }";
    // Magic, version, length, then the header padded so the data starts on 64 bytes.
    const size_t total = ((10 + header.size() + 1 + 63) / 64) * 64;
    header.append(total - 10 - header.size() - 1, ' ');
    header += '\n';
    std::string preamble(kMagic);
    preamble += '\x01';
    preamble += '\x00';
    // The version 1 length field: the padded header's size as two little-endian bytes.
    preamble += char(header.size() & 0xFF);
    preamble += char(header.size() >> 8);
    // Pieces of 1 MiB: a write per column would cost a call for every
    // few kilobytes.
    TChunkedOutput out(sink, size_t(1) << 20);
    out.Append(preamble);
    out.Append(header);
    std::vector<unsigned char> swapped;
    for (int32_t c = 0; c < data.ColCount; ++c) {
        CheckCancel();
        const auto& column = data.Items[size_t(c)];
        // On a little-endian machine the doubles' bytes already match '<f8' and are appended as
        // they lie; otherwise each value's bits are written lowest byte first.
        if constexpr (std::endian::native == std::endian::little) {
            out.Append(std::string_view(reinterpret_cast<const char*>(column.data()), column.size() * sizeof(double)));
        } else {
            swapped.resize(column.size() * 8);
            for (size_t j = 0; j < column.size(); ++j) {
                const uint64_t bits = std::bit_cast<uint64_t>(column[j]);
                for (int k = 0; k < 8; ++k)
                    swapped[j * 8 + size_t(k)] = static_cast<unsigned char>(bits >> (8 * k));
            }
            out.Append(std::string_view(reinterpret_cast<const char*>(swapped.data()), swapped.size()));
        }
    }
    out.Flush();
}
