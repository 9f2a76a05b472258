/*
 * Reads and writes Matrix Market text. IsMatrixMarket checks only the banner prefix, ignoring
 * case. ReadMatrixMarket splits the first line into five words and checks the format, number type
 * and symmetry. It then hands the rest of the text to a TTokens scanner, which skips comment and
 * blank lines and counts lines and tokens per line, so that refusals can name a place. The size
 * line is checked against the row, column and element limits before the column-major TSimpMatrix
 * is allocated. Entries are then read either densely, column by column, or as coordinate triples.
 * WriteMatrixMarket always writes the dense "array real general" form, one number per line,
 * through TChunkedOutput.
 */
#include "MatrixMarket.h"

#include <charconv>
#include <new>
#include <vector>

#include "Cancel.h"
#include "CellReading.h"
#include "ChunkedOutput.h"
#include "DecimalScan.h"
#include "Errors.h"

namespace {

constexpr std::string_view kBanner = "%%MatrixMarket";
// Cancellation is polled once per 65536 values read or written, so CheckCancel stays off the
// per-value path.
constexpr size_t kCancelStride = 1 << 16;

// ASCII-only lower-casing with no locale; bytes outside A–Z, including UTF-8 bytes, pass through
// unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Only the first argument is folded, so the second must already be lower case: "Matrix" matches
// "matrix", but not the other way round.
bool SameWord(std::string_view a, std::string_view lower)
{
    if (a.size() != lower.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (Lower(a[k]) != lower[k])
            return false;
    return true;
}

// Lines end only at '\n'; '\r' counts as a blank, so CRLF text gives the same tokens as LF text.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

TMatrixReading Refused(const std::string& message)
{
    TMatrixReading reading;
    reading.Refusal = message;
    return reading;
}

// The text's tokens in order, with the line each stands on; comment lines
// ('%') and blank lines are passed over.
class TTokens {
public:
    explicit TTokens(std::string_view text) : text_(text) {}
    // The next token, or an empty view at the end.
    std::string_view Next()
    {
        // Loops until a token is found: blanks are skipped, a '\n' advances the line and resets
        // the column, and a line whose first non-blank character is '%' is dropped up to its '\n',
        // which the next turn then counts.
        for (;;) {
            while (p_ < text_.size() && IsBlank(text_[p_]))
                ++p_;
            if (p_ == text_.size())
                return {};
            if (text_[p_] == '\n') {
                ++p_;
                ++line_;
                column_ = 0;
                atLineStart_ = true;
                continue;
            }
            if (atLineStart_ && text_[p_] == '%') {
                const size_t end = text_.find('\n', p_);
                p_ = end == std::string_view::npos ? text_.size() : end;
                continue;
            }
            atLineStart_ = false;
            const size_t start = p_;
            while (p_ < text_.size() && !IsBlank(text_[p_]) && text_[p_] != '\n')
                ++p_;
            ++column_;
            return text_.substr(start, p_ - start);
        }
    }
    int64_t Line() const { return line_; }
    // Which token of its line the last one was, from 1.
    int64_t Column() const { return column_; }
    // The reader calls this before each record, so a record's tokens are numbered from 1 even when
    // several records share one line.
    void NewLine() { column_ = 0; }

private:
    std::string_view text_;
    size_t p_ = 0;
    int64_t line_ = 1;
    int64_t column_ = 0;
    // Stays true until the first token of a line, so '%' is a comment only before any token; a '%'
    // later in a data line comes back as a token.
    bool atLineStart_ = true;
};

} // namespace

// Only the banner's length of bytes is compared; whatever follows is left for ReadMatrixMarket to
// judge.
bool IsMatrixMarket(std::string_view text)
{
    if (text.size() < kBanner.size())
        return false;
    for (size_t k = 0; k < kBanner.size(); ++k)
        if (Lower(text[k]) != Lower(kBanner[k]))
            return false;
    return true;
}

TMatrixReading ReadMatrixMarket(std::string_view text)
{
    // %%MatrixMarket matrix <array|coordinate> <real|integer|pattern> <general|symmetric|skew-symmetric>
    const std::string_view bannerLine = text.substr(0, text.find('\n'));
    // With no '\n' in the text, find gives npos and substr takes the whole text as the banner
    // line. The line is split on blanks, and words[0] is not checked here.
    std::vector<std::string_view> words;
    for (size_t p = 0; p < bannerLine.size();) {
        while (p < bannerLine.size() && IsBlank(bannerLine[p]))
            ++p;
        const size_t start = p;
        while (p < bannerLine.size() && !IsBlank(bannerLine[p]))
            ++p;
        if (p > start)
            words.push_back(bannerLine.substr(start, p - start));
    }
    // Exactly five words are required, e.g. "%%MatrixMarket matrix coordinate real general"; a
    // missing symmetry word or an extra word is refused.
    if (words.size() != 5 || !SameWord(words[1], "matrix"))
        return Refused("Строка 1: заголовок Matrix Market должен быть таким: "
                       "«%%MatrixMarket matrix формат тип симметрия».");
    const bool coordinate = SameWord(words[2], "coordinate");
    if (!coordinate && !SameWord(words[2], "array"))
        return Refused("Строка 1: формат Matrix Market «" + std::string(words[2])
                       + "» не знаю — бывает array или coordinate.");
    const std::string_view field = words[3];
    if (SameWord(field, "complex"))
        return Refused("В файле Matrix Market комплексные числа, а матрица хранит только вещественные.");
    const bool pattern = SameWord(field, "pattern");
    // "integer" and "double" are read exactly like "real": every value goes through ScanDecimal
    // into a double.
    if (!pattern && !SameWord(field, "real") && !SameWord(field, "integer") && !SameWord(field, "double"))
        return Refused("Строка 1: тип чисел Matrix Market «" + std::string(field) + "» не знаю.");
    // Pattern entries carry no value and each counts as 1.0, which only has meaning in a list of
    // coordinates.
    if (pattern && !coordinate)
        return Refused("Строка 1: pattern бывает только в формате coordinate.");
    const std::string_view symmetry = words[4];
    if (SameWord(symmetry, "hermitian"))
        return Refused("В файле Matrix Market эрмитова матрица — это комплексные числа, а матрица хранит только "
                       "вещественные.");
    const bool symmetric = SameWord(symmetry, "symmetric");
    const bool skew = SameWord(symmetry, "skew-symmetric");
    if (!symmetric && !skew && !SameWord(symmetry, "general"))
        return Refused("Строка 1: симметрию Matrix Market «" + std::string(symmetry) + "» не знаю.");

    TTokens tokens(text.substr(bannerLine.size()));
    const auto lineOf = [&tokens] { return tokens.Line(); };
    const auto refuseAt = [&](const std::string& problem) {
        return Refused(PlaceMessage(lineOf(), tokens.Column(), problem));
    };
    // Accepts only a whole token of decimal digits that fits in uint64_t. A sign, a fraction such
    // as "3.0", or the empty token at the end of the text all fail.
    const auto readCount = [&](uint64_t& value) {
        const std::string_view token = tokens.Next();
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        return !token.empty() && ec == std::errc() && end == token.data() + token.size();
    };
    uint64_t rows = 0, cols = 0, entries = 0;
    tokens.NewLine();
    // The size line holds the rows and columns, plus the number of stored entries for coordinate.
    if (!readCount(rows) || !readCount(cols) || (coordinate && !readCount(entries)))
        return refuseAt("после заголовка должны стоять число строк и число столбцов"
                        + std::string(coordinate ? " и число элементов." : "."));
    // The product rows * cols is formed only after both dimensions have passed their own limits.
    if (rows > uint64_t(kMaxRows) || cols > uint64_t(kMaxColumns))
        return Refused(SizeLimitMessage(int64_t(cols), int64_t(rows)));
    // The limit is on elements; the message gives it in GiB by shifting the byte limit right by
    // 30.
    if (rows * cols > uint64_t(kMaxTextElements))
        return Refused("Матрица из " + std::to_string(rows) + " строк и " + std::to_string(cols)
                       + " столбцов заняла бы больше " + std::to_string(kMaxMatrixBytes >> 30)
                       + " ГиБ памяти — это предел для одной матрицы.");
    if ((symmetric || skew) && rows != cols)
        return Refused("В файле Matrix Market симметричная матрица, но она не квадратная.");

    TMatrixReading reading;
    reading.Kind = TReadingKind::Matrix;
    TSimpMatrix& data = reading.Matrix.Data;
    try {
        // Items is column-major, Items[j] being column j of length rows. Zero-filling leaves
        // coordinate entries that are not listed at 0. An allocation failure becomes EOutOfMemory.
        data.Items.assign(size_t(cols), std::vector<double>(size_t(rows), 0.0));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    data.ColCount = int32_t(cols);
    data.RowCount = int32_t(rows);
    // Returns an empty string on success, else the refusal text. A token that ScanDecimal rejects
    // on syntax gets a second try through ReadNonFinite, so infinities and NaN it accepts still
    // load.
    const auto readValue = [&](double& value) -> std::string {
        const std::string_view token = tokens.Next();
        if (token.empty())
            return "файл кончился, а чисел в нём меньше, чем сказано в начале.";
        switch (ScanDecimal(token.data(), token.data() + token.size(), '.', value)) {
        case TScanResult::Ok:
            return {};
        case TScanResult::Overflow:
            return CellProblem(TCellRead::TooLarge, token);
        case TScanResult::Syntax:
            break;
        }
        return ReadNonFinite(token, value) ? std::string() : CellProblem(TCellRead::NotANumber, token);
    };
    size_t done = 0;
    // For symmetric the rows start at j (diagonal and below), for skew-symmetric at j + 1 (the
    // diagonal stays 0.0), otherwise at 0. A 3 × 3 symmetric array thus holds 6 values: (1,1),
    // (2,1), (3,1), (2,2), (3,2), (3,3).
    if (!coordinate) {
        // Column after column; a symmetric matrix gives its lower triangle.
        for (uint64_t j = 0; j < cols; ++j)
            for (uint64_t i = symmetric ? j : skew ? j + 1 : 0; i < rows; ++i) {
                if (++done % kCancelStride == 0)
                    CheckCancel();
                double value = 0.0;
                if (const std::string problem = readValue(value); !problem.empty())
                    return refuseAt(problem);
                // Each value is mirrored across the diagonal, negated for skew-symmetric; on the
                // diagonal of a symmetric matrix the mirror write lands on the same cell.
                data.Items[j][i] = value;
                if (symmetric)
                    data.Items[i][j] = value;
                else if (skew)
                    data.Items[i][j] = -value;
            }
        return reading;
    }
    // Each entry is i, j and, unless the type is pattern, a value. Indices are 1-based and checked
    // against the declared size.
    for (uint64_t k = 0; k < entries; ++k) {
        if (++done % kCancelStride == 0)
            CheckCancel();
        uint64_t i = 0, j = 0;
        tokens.NewLine();
        if (!readCount(i) || !readCount(j))
            return refuseAt("здесь должны стоять номер строки и номер столбца элемента.");
        if (i < 1 || i > rows || j < 1 || j > cols)
            return refuseAt("элемента (" + std::to_string(i) + ", " + std::to_string(j) + ") в матрице "
                            + std::to_string(rows) + " × " + std::to_string(cols) + " нет.");
        double value = 1.0;
        if (!pattern)
            if (const std::string problem = readValue(value); !problem.empty())
                return refuseAt(problem);
        // Entries given twice add up, as in a sparse matrix's sum.
        data.Items[j - 1][i - 1] += value;
        // Off-diagonal entries are mirrored and a diagonal entry is added once. Example: the
        // symmetric entry (3, 1, 2.5) adds 2.5 to Items[0][2] and to Items[2][0].
        if (i != j && symmetric)
            data.Items[i - 1][j - 1] += value;
        else if (i != j && skew)
            data.Items[i - 1][j - 1] -= value;
    }
    return reading;
}

// Writes the header, the size line, then every value column after column, checking for
// cancellation every 65536 values.
void WriteMatrixMarket(const TMatrix& m, const TBytesOut& sink)
{
    const TSimpMatrix& data = m.Data;
    TChunkedOutput out(sink);
    out.Append("%%MatrixMarket matrix array real general\n");
    out.Append(std::to_string(data.RowCount) + " " + std::to_string(data.ColCount) + "\n");
    // The extra byte holds the '\n' appended after each number.
    char number[kClipboardNumberRoom + 1];
    size_t done = 0;
    for (int32_t c = 0; c < data.ColCount; ++c)
        for (int32_t j = 0; j < data.RowCount; ++j) {
            if (++done % kCancelStride == 0)
                CheckCancel();
            size_t length = WriteClipboardNumber(data.Items[size_t(c)][size_t(j)], '.', number);
            number[length++] = '\n';
            out.Append(std::string_view(number, length));
        }
    // Sends whatever is still buffered.
    out.Flush();
}
