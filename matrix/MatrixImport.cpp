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
#include "Utf8Path.h"

namespace {

const char* const kFormatError = "Ошибка обработки файла! Проверьте формат.";
constexpr char kEndOfData = '\x1a'; // Ctrl+Z ends the data like the end of the file
constexpr size_t kMaxTokenLength = 64;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file)
        throw EInOutError::CannotOpen(path, "");
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw EInOutError("I/O error reading \"" + path + "\"");
    const size_t end = bytes.find(kEndOfData);
    if (end != std::string::npos)
        bytes.resize(end);
    return bytes;
}

// Thrown at the first token that is not a number; carries its index.
struct TBadToken {
    size_t index;
};

std::vector<double> ReadTokens(const std::string& text)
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
    try {
        const int32_t columns = CountTextColumns(path);
        if (const std::string problem = SizeLimitMessage(columns, 0); !problem.empty()) {
            // A size no matrix may have is its own message, not a format error.
            ErrorText = problem;
            return;
        }
        SetSize(columns, 1);
        const std::string text = ReadWholeFile(path);
        // An exact matrix reads every field exactly; a field written as a
        // fraction makes the matrix exact, since no double holds 1/3.
        if (IsExact() || text.find('/') != std::string::npos) {
            size_t bad = 0;
            int64_t rows = 0;
            switch (ReadExactFields(text, columns, Data, bad, rows)) {
            case TExactRead::Ok:
                return;
            case TExactRead::TooLarge:
                ErrorText = SizeLimitMessage(columns, rows);
                Fill(0.0);
                return;
            case TExactRead::BadField:
                SetSize(columns, CheckedNarrow(int64_t(bad / size_t(columns)) + 1));
                throw TBadToken{bad};
            }
        }
        std::vector<double> values;
        try {
            values = ReadTokens(text);
        } catch (const TBadToken& bad) {
            // The row of the bad token had been started: that is the size left behind.
            SetSize(columns, CheckedNarrow(int64_t(bad.index / size_t(columns)) + 1));
            throw;
        }
        // Rows fill in reading order; a last row the tokens do not complete stays 0.0.
        const int64_t rows = (int64_t(values.size()) + columns - 1) / columns;
        if (const std::string problem = SizeLimitMessage(columns, rows); !problem.empty()) {
            ErrorText = problem;
            Fill(0.0);
            return;
        }
        SetSize(columns, CheckedNarrow(rows));
        Fill(0.0);
        for (size_t t = 0; t < values.size(); ++t)
            Data.Items[t % size_t(columns)][t / size_t(columns)] = values[t];
    } catch (const ECancelled&) {
        throw;
    } catch (...) {
        ErrorText = kFormatError;
        Fill(0.0);
    }
}
