/*
 * Writes a matrix as CSV, TSV, Markdown or LaTeX text into a byte sink. TCellTexts gives each
 * cell's text: the fraction of an exact matrix, else the clipboard number with the chosen decimal
 * mark. CSV, TSV and Markdown stream their cells through WriteRows into a TChunkedOutput, which
 * each of them flushes at the end. LaTeX instead gathers every cell into rows, has LatexMatrix lay
 * them out, and hands the sink one block.
 */
#include "TextWriters.h"

#include "Cancel.h"
#include "ChunkedOutput.h"
#include "ClipboardText.h"
#include "StepTexts.h"

namespace {

constexpr size_t kCancelStride = 1 << 16;

// Rows as lines, cells between `before`, `between` and `after`.
void WriteRows(const TMatrix& m, char separator, std::string_view before, std::string_view between,
               std::string_view after, TChunkedOutput& out)
{
    TCellTexts texts(m, separator);
    size_t done = 0;
    for (int32_t j = 0; j < m.Data.RowCount; ++j) {
        out.Append(before);
        for (int32_t i = 0; i < m.Data.ColCount; ++i) {
            // The pre-increment makes the first cancel check fall on the 65536th cell, not on the
            // first.
            if (++done % kCancelStride == 0)
                CheckCancel();
            if (i > 0)
                out.Append(between);
            out.Append(texts.At(i, j));
        }
        out.Append(after);
    }
}

} // namespace

TCellTexts::TCellTexts(const TMatrix& m, char separator) : matrix_(m), separator_(separator)
{
    if (m.IsExact())
        exact_ = m.ExactTexts();
}

std::string_view TCellTexts::At(int32_t col, int32_t row)
{
    if (!exact_.empty())
        return exact_[size_t(col) * size_t(matrix_.Data.RowCount) + size_t(row)];
    // The view points into buffer_, so it lasts only until the next At. WriteRows appends it, and
    // WriteLatex copies it, before asking again.
    return {buffer_, WriteClipboardNumber(matrix_.Data.Items[size_t(col)][size_t(row)], separator_, buffer_)};
}

void WriteCsv(const TMatrix& m, char decimalSeparator, const TBytesOut& sink)
{
    // A comma can only separate cells when it is not the decimal mark.
    const bool comma = decimalSeparator == ',';
    TChunkedOutput out(sink);
    // With a decimal comma, 1.5 and 2 become "1,5;2". With any other user mark they become
    // "1.5,2".
    WriteRows(m, comma ? ',' : '.', "", comma ? ";" : ",", "\n", out);
    out.Flush();
}

void WriteTsv(const TMatrix& m, char decimalSeparator, const TBytesOut& sink)
{
    TChunkedOutput out(sink);
    WriteRows(m, decimalSeparator, "", "\t", "\n", out);
    out.Flush();
}

void WriteMarkdown(const TMatrix& m, char decimalSeparator, const TBytesOut& sink)
{
    // A table needs a header; an empty one adds nothing to the matrix.
    TChunkedOutput out(sink);
    std::string header = "|";
    std::string rule = "|";
    for (int32_t i = 0; i < m.Data.ColCount; ++i) {
        header += "   |";
        rule += "---|";
    }
    out.Append(header + "\n" + rule + "\n");
    WriteRows(m, decimalSeparator, "| ", " | ", " |\n", out);
    out.Flush();
}

void WriteLatex(const TMatrix& m, char decimalSeparator, const TBytesOut& sink)
{
    TCellTexts texts(m, decimalSeparator);
    std::vector<std::vector<std::string>> rows(size_t(m.Data.RowCount));
    for (int32_t j = 0; j < m.Data.RowCount; ++j) {
        CheckCancel();
        for (int32_t i = 0; i < m.Data.ColCount; ++i)
            rows[size_t(j)].emplace_back(texts.At(i, j));
    }
    const std::string latex = LatexMatrix(rows) + "\n";
    sink(latex.data(), latex.size());
}
