#pragma once
// The text formats a matrix is saved in: CSV, TSV, LaTeX and Markdown.

#include "MatrixWriting.h"

void WriteCsv(const TMatrix& m, char decimalSeparator, const TBytesOut& sink);
void WriteTsv(const TMatrix& m, char decimalSeparator, const TBytesOut& sink);
void WriteLatex(const TMatrix& m, char decimalSeparator, const TBytesOut& sink);
void WriteMarkdown(const TMatrix& m, char decimalSeparator, const TBytesOut& sink);

// A cell's text: the fraction of an exact matrix, else the number's
// (ClipboardNumber) with `separator`.
class TCellTexts {
public:
    TCellTexts(const TMatrix& m, char separator);
    std::string_view At(int32_t col, int32_t row);

private:
    const TMatrix& matrix_;
    char separator_;
    std::vector<std::string> exact_;
    char buffer_[32];
};
