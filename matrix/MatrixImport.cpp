// Import of a matrix from a text file of numbers whose first line fixes the
// number of columns by its tabs.
#include <fstream>
#include <iterator>
#include <system_error>

#include "Cancel.h"
#include "Checked.h"
#include "DecimalScan.h"
#include "Errors.h"
#include "ExactElements.h"
#include "Matrix.h"
#include "TextImport.h"
#include "Utf8Path.h"

namespace {

const char* const kFormatError = "Ошибка обработки файла! Проверьте формат.";
constexpr char kEndOfData = '\x1a'; // Ctrl+Z ends the data like the end of the file
constexpr size_t kMaxTokenLength = 64;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The text up to the end-of-data mark, if there is one.
std::string_view DataPart(std::string_view bytes)
{
    return bytes.substr(0, bytes.find(kEndOfData));
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file)
        throw EInOutError::CannotOpen(path, "");
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw EInOutError("I/O error reading \"" + path + "\"");
    bytes.resize(DataPart(bytes).size());
    return bytes;
}

// Thrown at the first token that is not a number; carries its index.
struct TBadToken {
    size_t index;
};

std::vector<double> ReadTokens(std::string_view text)
{
    std::vector<double> values;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (true) {
        if ((values.size() & 0xFFFF) == 0)
            CheckCancel();
        while (p != end && IsBlank(*p))
            ++p;
        if (p == end)
            break;
        const char* tokenEnd = p;
        while (tokenEnd != end && !IsBlank(*tokenEnd) && size_t(tokenEnd - p) < kMaxTokenLength)
            ++tokenEnd;
        double value = 0.0;
        if (ScanDecimal(p, tokenEnd, '.', value) != TScanResult::Ok)
            throw TBadToken{values.size()};
        values.push_back(value);
        p = tokenEnd;
    }
    return values;
}

} // namespace

int32_t CountTextColumns(const std::string& path)
{
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file)
        throw EInOutError::CannotOpen(path, "");
    int32_t columns = 1;
    for (int c; (c = file.get()) != std::char_traits<char>::eof();) {
        if (c == '\n' || c == kEndOfData)
            break;
        // Past the column limit the count no longer matters: the size is refused.
        if (c == '\t' && (columns = CheckedAdd(columns, 1)) > kMaxColumns)
            break;
    }
    if (file.bad())
        throw EInOutError("I/O error reading \"" + path + "\"");
    return columns;
}

namespace {

// 1 + the tabs of the first line, as CountTextColumns counts them in a file.
int32_t CountColumns(std::string_view text)
{
    int32_t columns = 1;
    for (const char c : text) {
        if (c == '\n')
            break;
        if (c == '\t' && (columns = CheckedAdd(columns, 1)) > kMaxColumns)
            break;
    }
    return columns;
}

// The import after the first line has fixed the columns; `readText` gives the
// data (up to the end-of-data mark). Any failure but a cancel is thrown on.
template <class TReadText>
void ImportColumns(TMatrix& m, int32_t columns, TReadText readText)
{
    if (const std::string problem = SizeLimitMessage(columns, 0); !problem.empty()) {
        // A size no matrix may have is its own message, not a format error.
        m.ErrorText = problem;
        return;
    }
    m.SetSize(columns, 1);
    const auto& bytes = readText();
    const std::string_view text(bytes);
    // An exact matrix reads every field exactly; a field written as a
    // fraction makes the matrix exact, since no double holds 1/3.
    if (m.IsExact() || text.find('/') != std::string::npos) {
        size_t bad = 0;
        int64_t rows = 0;
        switch (ReadExactFields(text, columns, m.Data, bad, rows)) {
        case TExactRead::Ok:
            return;
        case TExactRead::TooLarge:
            m.ErrorText = SizeLimitMessage(columns, rows);
            m.Fill(0.0);
            return;
        case TExactRead::BadField:
            m.SetSize(columns, CheckedNarrow(int64_t(bad / size_t(columns)) + 1));
            throw TBadToken{bad};
        }
    }
    std::vector<double> values;
    try {
        values = ReadTokens(text);
    } catch (const TBadToken& bad) {
        // The row of the bad token had been started: that is the size left behind.
        m.SetSize(columns, CheckedNarrow(int64_t(bad.index / size_t(columns)) + 1));
        throw;
    }
    // Rows fill in reading order; a last row the tokens do not complete stays 0.0.
    const int64_t rows = (int64_t(values.size()) + columns - 1) / columns;
    if (const std::string problem = SizeLimitMessage(columns, rows); !problem.empty()) {
        m.ErrorText = problem;
        m.Fill(0.0);
        return;
    }
    m.SetSize(columns, CheckedNarrow(rows));
    m.Fill(0.0);
    for (size_t t = 0; t < values.size(); ++t)
        m.Data.Items[t % size_t(columns)][t / size_t(columns)] = values[t];
}

// Every failure of the import but a cancel is the one format error, and
// leaves the matrix's elements 0.
template <class TImport>
void Guarded(TMatrix& m, TImport import)
{
    try {
        import();
    } catch (const ECancelled&) {
        throw;
    } catch (...) {
        m.ErrorText = kFormatError;
        m.Fill(0.0);
    }
}

} // namespace

void TMatrix::LoadFromText(const std::string& path)
{
    if (IsOtherThanRegularFile(path)) {
        ErrorText = EInOutError::NotRegularFile(path).what();
        return;
    }
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(PathFromUtf8(path), ignored)) {
        // The quotation mark opened before the path is not closed.
        ErrorText = "Файл \"" + path + " не найден!";
        return;
    }
    Guarded(*this, [&] { ImportColumns(*this, CountTextColumns(path), [&] { return ReadWholeFile(path); }); });
}

void LoadFromTextBytes(TMatrix& m, std::string_view bytes)
{
    const std::string_view text = DataPart(bytes);
    Guarded(m, [&] { ImportColumns(m, CountColumns(text), [text] { return text; }); });
}
