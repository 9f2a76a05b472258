// The file entry points: a reader chosen by content and extension, a writer
// by format.
#include <fstream>
#include <iterator>

#include "ByteInput.h"
#include "MatrixMarket.h"
#include "MatrixReading.h"
#include "MatrixWriting.h"
#include "Notations.h"
#include "NpyFiles.h"
#include "TextImport.h"
#include "TextWriters.h"
#include "Utf8Append.h"
#include "Utf8Path.h"

namespace {

// The extension is the text from the last dot, when that dot comes after any slash, in lower case:
// "A.CSV" gives ".csv", and "dir.v/file" gives an empty string.
std::string LowerExtension(std::string_view name)
{
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string extension(name.substr(dot));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return extension;
}

// A reading whose only content is the refusal message.
TMatrixReading Refused(const std::string& message)
{
    TMatrixReading reading;
    reading.Refusal = message;
    return reading;
}

// UTF-16 text with its byte order mark, as some programs save "Unicode
// text", made UTF-8; other text is left as it is.
bool FromUtf16(std::string& text)
{
    if (text.size() < 2)
        return false;
    const auto b0 = static_cast<unsigned char>(text[0]);
    const auto b1 = static_cast<unsigned char>(text[1]);
    // FF FE marks little-endian and FE FF big-endian; anything else is left as it is.
    const bool little = b0 == 0xFF && b1 == 0xFE;
    if (!little && !(b0 == 0xFE && b1 == 0xFF))
        return false;
    std::string out;
    out.reserve(text.size());
    // Puts the two bytes at k together into one 16-bit unit, in the order the mark gives.
    const auto unit = [&](size_t k) -> uint32_t {
        const auto lo = static_cast<unsigned char>(text[k + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(text[k + (little ? 1 : 0)]);
        return uint32_t(lo) | uint32_t(hi) << 8;
    };
    // The scan starts after the mark, and an odd trailing byte is ignored.
    for (size_t k = 2; k + 1 < text.size(); k += 2) {
        uint32_t code = unit(k);
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is passed on alone.
        if (code >= 0xD800 && code < 0xDC00 && k + 3 < text.size()) {
            const uint32_t low = unit(k + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                k += 2;
            }
        }
        AppendUtf8(out, code);
    }
    text = std::move(out);
    return true;
}

} // namespace

// The match ignores case; ".txt" and any other unknown extension give no format.
std::optional<TFileFormat> FileFormatOfName(std::string_view fileName)
{
    const std::string extension = LowerExtension(fileName);
    if (extension == ".csv")
        return TFileFormat::Csv;
    if (extension == ".tsv" || extension == ".tab")
        return TFileFormat::Tsv;
    if (extension == ".npy")
        return TFileFormat::Npy;
    if (extension == ".mtx" || extension == ".mm")
        return TFileFormat::MatrixMarket;
    if (extension == ".tex")
        return TFileFormat::Latex;
    if (extension == ".md" || extension == ".markdown")
        return TFileFormat::Markdown;
    return std::nullopt;
}

// Gives the first of each pair of names that FileFormatOfName accepts: ".tsv", not ".tab".
std::string FileExtension(TFileFormat format)
{
    switch (format) {
    case TFileFormat::Csv:
        return ".csv";
    case TFileFormat::Tsv:
        return ".tsv";
    case TFileFormat::Npy:
        return ".npy";
    case TFileFormat::MatrixMarket:
        return ".mtx";
    case TFileFormat::Latex:
        return ".tex";
    case TFileFormat::Markdown:
        return ".md";
    }
    return {};
}

// The content is checked before the extension, so a misnamed NumPy or Matrix Market file still
// reads, while an extension that claims a format its content lacks is refused.
TMatrixReading ReadMatrixFile(const std::string& path, char decimalSeparator)
{
    if (IsOtherThanRegularFile(path))
        throw EInOutError::NotRegularFile(path);
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file)
        throw EInOutError::CannotOpen(path, "");
    file.seekg(0, std::ios::end);
    const auto size = uint64_t(file.tellg());
    file.seekg(0);
    // Up to 8 leading bytes are read for the NumPy magic; the zeroed array covers files shorter
    // than 8 bytes.
    char start[8] = {};
    file.read(start, std::streamsize(std::min<uint64_t>(size, sizeof start)));
    file.seekg(0);
    if (!file)
        throw EInOutError("I/O error reading \"" + path + "\"");
    const std::string extension = LowerExtension(path);
    // A NumPy file streams from the open file into the matrix, without loading it whole.
    if (IsNpy(std::string_view(start, std::min<uint64_t>(size, sizeof start)))) {
        TFileInput input(file, size, path);
        return ReadNpy(input);
    }
    if (extension == ".npy")
        return Refused("Это не файл NumPy (.npy): в его начале нет метки «\\x93NUMPY».");

    std::string text;
    try {
        // Other formats load the whole file; a failed allocation becomes EOutOfMemory.
        text.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    if (!file.read(text.data(), std::streamsize(size)))
        throw EInOutError("I/O error reading \"" + path + "\"");
    if (IsMatrixMarket(text))
        return ReadMatrixMarket(text);
    if (extension == ".mtx" || extension == ".mm")
        return Refused("Это не файл Matrix Market: он должен начинаться с «%%MatrixMarket».");
    // A .txt file that the text import cannot read falls through to the general readers below.
    if (extension == ".txt") {
        // The text import has its own rule (the first line's tabs fix the
        // columns); whatever it reads stands.
        TMatrix imported;
        LoadFromTextBytes(imported, text);
        if (imported.ErrorText.empty()) {
            TMatrixReading reading;
            reading.Kind = TReadingKind::Matrix;
            reading.Matrix.Data = std::move(imported.Data);
            return reading;
        }
    }
    // UTF-16 is turned into UTF-8 first, so the '<' test and the text reader see UTF-8.
    FromUtf16(text);
    // HTML is chosen by the extension or by a leading '<'.
    if (extension == ".html" || extension == ".htm" || TrimmedText(text).substr(0, 1) == "<")
        return ReadSpreadsheetHtml(text, decimalSeparator);
    return ReadMatrixText(text, decimalSeparator);
}

void WriteMatrixFile(const TMatrix& m, TFileFormat format, char decimalSeparator, const TBytesOut& sink)
{
    switch (format) {
    case TFileFormat::Csv:
        return WriteCsv(m, decimalSeparator, sink);
    case TFileFormat::Tsv:
        return WriteTsv(m, decimalSeparator, sink);
    case TFileFormat::Npy:
        return WriteNpy(m, sink);
    case TFileFormat::MatrixMarket:
        return WriteMatrixMarket(m, sink);
    case TFileFormat::Latex:
        return WriteLatex(m, decimalSeparator, sink);
    case TFileFormat::Markdown:
        return WriteMarkdown(m, decimalSeparator, sink);
    }
}

std::string WriteMatrixFile(const TMatrix& m, TFileFormat format, char decimalSeparator)
{
    std::string bytes;
    // The sink appends each piece it is handed, so the whole file ends up in one string.
    WriteMatrixFile(m, format, decimalSeparator, [&bytes](const char* data, size_t count) { bytes.append(data, count); });
    return bytes;
}
