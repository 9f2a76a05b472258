// ReadMatrixText: the notation by the text's shape, and for spreadsheet text
// both parts a comma can play, asked about when both read.
#include <cctype>
#include <cstring>

#include "DelimitedText.h"
#include "MatrixReading.h"
#include "Notations.h"
#include "TextReading.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Two readings count as one only when they agree bit for bit: same size and exactness, and each
// column's RowCount doubles compared as raw memory, so 0 and -0 differ. Exact matrices must also
// have the same fraction texts.
bool SameBits(const TMatrix& a, const TMatrix& b)
{
    if (a.Data.ColCount != b.Data.ColCount || a.Data.RowCount != b.Data.RowCount || a.IsExact() != b.IsExact())
        return false;
    for (int32_t c = 0; c < a.Data.ColCount; ++c)
        if (std::memcmp(a.Data.Items[size_t(c)].data(), b.Data.Items[size_t(c)].data(),
                        sizeof(double) * size_t(a.Data.RowCount)) != 0)
            return false;
    return !a.IsExact() || a.ExactTexts() == b.ExactTexts();
}

// Called only for the two-readings question about offers; with neither flag set it names the label
// column.
std::string SkippedWhat(const TRowsOutcome& outcome)
{
    if (outcome.HeaderSkipped && outcome.LabelsSkipped)
        return "без первой строки и первого столбца";
    if (outcome.HeaderSkipped)
        return "без первой строки";
    return "без первого столбца";
}

// Spreadsheet text, read with the comma as the decimal mark and as a
// separator; the user's own reading first.
TMatrixReading ReadDelimited(std::string_view text, const TRowsPolicy& policy)
{
    // Paste has always read a text with fractions with the comma as a
    // decimal mark, whatever the user's separator.
    const bool ownSeparates = policy.Separator != ',' && text.find('/') == std::string_view::npos;
    // With a period as the user's mark and no '/', this first reading splits cells at commas. With
    // a user's comma, or any fraction in the text, the comma is the decimal mark.
    TDelimitedSource own(text, ownSeparates);
    TRowsOutcome first = ReadRows(own, policy);
    // Without a comma the two readings cannot differ, so the first stands alone.
    if (text.find(',') == std::string_view::npos)
        return ReadingOf(std::move(first));

    // The other part for the comma. As a separator it must be the only one
    // (no tabs or semicolons, spaces only around it), and its integers
    // written as programs write them, with no leading zero.
    const bool otherSeparates = !ownSeparates;
    if (otherSeparates && text.find_first_of("\t;") != std::string_view::npos)
        return ReadingOf(std::move(first));
    TDelimitedSource otherSource(text, otherSeparates);
    TRowsOutcome second = ReadRows(otherSource, policy);
    using TKind = TRowsOutcome::TKind;
    // When only the first is refused, the second stands, whether a matrix or an offer. When both
    // are refused and they stop at the same row and column, the first is kept.
    if (first.Kind == TKind::Refused) {
        // The only reading, or of two refusals the one that got further.
        if (second.Kind == TKind::Refused
            && (first.FailRow > second.FailRow || (first.FailRow == second.FailRow && first.FailCol >= second.FailCol)))
            return ReadingOf(std::move(first));
        return ReadingOf(std::move(second));
    }
    // Under the leading zero rule, "1,05" with a decimal comma would split into "1" and "05", so
    // only the single cell 1.05 is returned.
    const bool secondLikely = !(otherSeparates && (otherSource.SpacesSplitFields() || second.LeadingZero));
    // A second reading that is refused, unlikely or the same matrix leaves the first alone, and no
    // question is asked.
    if (second.Kind == TKind::Refused || !secondLikely || SameBits(first.Matrix, second.Matrix))
        return ReadingOf(std::move(first));
    // A matrix as it stands beats one that needs labels skipped; two of a
    // kind are the two readings.
    if (first.Kind != second.Kind)
        return ReadingOf(std::move(first.Kind == TKind::Matrix ? first : second));

    TRowsOutcome& comma = ownSeparates ? first : second;   // the comma separates
    TRowsOutcome& mark = ownSeparates ? second : first;    // the comma is the decimal mark
    TMatrixReading reading;
    reading.Kind = TReadingKind::TwoReadings;
    const std::string commaSize = SizeText(comma.Matrix);
    const std::string markSize = SizeText(mark.Matrix);
    reading.Question = "Запятые в тексте можно понять двумя способами: если запятая разделяет числа, получится матрица "
                       + commaSize + ", а если это десятичный знак — матрица " + markSize;
    // Both readings are offers here, and the note is worded from the first one's skips.
    if (first.Kind == TKind::Offer)
        reading.Question += " (в обоих случаях " + SkippedWhat(first) + ", там не числа)";
    reading.Question += ". Какую взять?";
    // Equal sizes would give two identical answers, so the answers then say what the comma does
    // instead.
    const bool sameSize = commaSize == markSize;
    const std::string firstAnswer = sameSize ? "Запятая разделяет числа" : commaSize;
    const std::string secondAnswer = sameSize ? "Запятая — десятичный знак" : markSize;
    // FirstAnswer always names reading.Matrix, the first reading. For "1,5" under a decimal comma
    // that is "1 × 1", and SecondAnswer is "1 × 2".
    reading.FirstAnswer = ownSeparates ? firstAnswer : secondAnswer;
    reading.SecondAnswer = ownSeparates ? secondAnswer : firstAnswer;
    reading.Matrix = std::move(first.Matrix);
    reading.Other = std::move(second.Matrix);
    return reading;
}

} // namespace

// Only ASCII spaces, tabs and line breaks are trimmed; text of nothing else gives an empty view.
std::string_view TrimmedText(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

TNotation NotationOf(std::string_view text)
{
    text = TrimmedText(text);
    // Empty or all-space text goes to the delimited reader.
    if (text.empty())
        return TNotation::Delimited;
    if (text.find("\\begin{") != std::string_view::npos || text.find("\\frac") != std::string_view::npos
        || text.find("\\dfrac") != std::string_view::npos
        || (text.find('&') != std::string_view::npos && text.find("\\\\") != std::string_view::npos))
        return TNotation::Latex;
    if (text.front() == '|')
        return TNotation::PipeTable;
    if (text.front() == '[' || text.front() == '{')
        return TNotation::Brackets;
    // "array([...", "np.array([...", "A = [..."
    size_t p = 0;
    // A leading name of letters, digits, '_' and '.', then '(' or '=', then '[' or '{', marks code
    // such as np.array([...]) or A = [...]. Without that opening bracket the text stays delimited.
    while (p < text.size() && (std::isalnum(static_cast<unsigned char>(text[p])) || text[p] == '_' || text[p] == '.'))
        ++p;
    if (p > 0) {
        while (p < text.size() && IsSpace(text[p]))
            ++p;
        if (p < text.size() && (text[p] == '(' || text[p] == '=')) {
            ++p;
            while (p < text.size() && IsSpace(text[p]))
                ++p;
            if (p < text.size() && (text[p] == '[' || text[p] == '{'))
                return TNotation::Brackets;
        }
    }
    return TNotation::Delimited;
}

TMatrixReading RefusalReading(std::string message)
{
    TMatrixReading reading;
    reading.Kind = TReadingKind::Refusal;
    reading.Refusal = std::move(message);
    return reading;
}

TMatrixReading ReadingOf(TRowsOutcome outcome)
{
    TMatrixReading reading;
    switch (outcome.Kind) {
    case TRowsOutcome::TKind::Refused:
        return RefusalReading(std::move(outcome.Refusal));
    case TRowsOutcome::TKind::Matrix:
        reading.Kind = TReadingKind::Matrix;
        break;
    case TRowsOutcome::TKind::Offer: {
        reading.Kind = TReadingKind::SkipOffer;
        const std::string size = SizeText(outcome.Matrix);
        // The question quotes the first label and the size left after skipping. Three lines of
        // three cells, the first line text, offer a 2 × 3 matrix.
        if (outcome.HeaderSkipped && outcome.LabelsSkipped)
            reading.Question = "В первой строке и первом столбце не числа, а подписи («" + outcome.Label
                               + "»…). Пропустить их и взять матрицу " + size + "?";
        else if (outcome.HeaderSkipped)
            reading.Question = "В первой строке не числа, а подписи («" + outcome.Label
                               + "»…). Пропустить её и взять матрицу " + size + " из остальных строк?";
        else
            reading.Question = "В первом столбце не числа, а подписи («" + outcome.Label
                               + "»…). Пропустить его и взять матрицу " + size + " из остальных столбцов?";
        reading.FirstAnswer = "Пропустить";
        reading.SecondAnswer = "Отмена";
        reading.Refusal = std::move(outcome.Refusal);
        break;
    }
    }
    reading.Matrix = std::move(outcome.Matrix);
    return reading;
}

TMatrixReading ReadSource(TRowSource& source, const TRowsPolicy& policy)
{
    // A single reading with no comma question, as for grids already split, such as HTML tables.
    return ReadingOf(ReadRows(source, policy));
}

TMatrixReading ReadMatrixText(std::string_view text, char decimalSeparator, TNonFinite nonFinite)
{
    // The byte order mark is removed before NotationOf looks, since it would otherwise stand
    // before a leading '[' or '|'.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    TRowsPolicy policy;
    policy.Separator = decimalSeparator;
    policy.NonFinite = nonFinite;
    const TNotation notation = NotationOf(text);
    if (notation == TNotation::Delimited)
        return ReadDelimited(text, policy);
    TGridSource grid;
    std::string refusal;
    bool read = false;
    switch (notation) {
    case TNotation::Brackets:
        read = BracketRows(text, grid, refusal);
        // Bracket and LaTeX readings get no header or label skip offer; pipe tables keep the
        // default.
        policy.MayOfferSkips = false;
        break;
    case TNotation::Latex:
        read = LatexRows(text, grid, refusal);
        policy.MayOfferSkips = false;
        break;
    case TNotation::PipeTable:
        read = PipeTableRows(text, grid, refusal);
        break;
    // Returned above; listed so the switch names every notation.
    case TNotation::Delimited:
        break;
    }
    // The notation's own reader fills refusal when it cannot split the text into rows.
    if (!read)
        return RefusalReading(std::move(refusal));
    return ReadSource(grid, policy);
}
