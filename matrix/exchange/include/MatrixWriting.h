#pragma once
// Matrices out: a file's bytes in each format the program saves, and the
// HTML table the clipboard offers spreadsheets. The window writes the bytes
// through its own safe file write.
//
// Numbers: a whole number up to 2^53 in magnitude as its digits (-1000000),
// never with an exponent; any other the shortest text that reads back to
// the same double (ClipboardNumber). An exact matrix writes its fractions
// ("-13/9") where the format holds text: CSV, TSV, LaTeX and Markdown; .npy
// and .mtx hold its doubles.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Matrix.h"

enum class TFileFormat {
    Csv,          // ';' and the decimal comma under a comma, else ',' and '.'
    Tsv,          // tabs, the user's decimal separator (as the clipboard text)
    Npy,          // NumPy .npy 1.0, '<f8', Fortran order
    MatrixMarket, // .mtx, "matrix array real general", column after column
    Latex,        // pmatrix, or an array beyond 10 columns (StepTexts.h)
    Markdown,     // a table under an empty header row
};

// The format a file name's extension stands for (.csv, .tsv, .npy, .mtx,
// .tex, .md, in any case), or nothing.
std::optional<TFileFormat> FileFormatOfName(std::string_view fileName);
// ".csv", ".tsv", ".npy", ".mtx", ".tex", ".md".
std::string FileExtension(TFileFormat format);

// Receives the bytes in order, in pieces.
using TBytesOut = std::function<void(const char* bytes, size_t count)>;

// The file's bytes, piece by piece: a large matrix is never held twice.
void WriteMatrixFile(const TMatrix& m, TFileFormat format, char decimalSeparator, const TBytesOut& sink);
// The same as one string.
std::string WriteMatrixFile(const TMatrix& m, TFileFormat format, char decimalSeparator);

// An HTML table with each value, for the clipboard's text/html: every cell
// shows its number with the user's separator and carries the full value in
// `sdval` (as spreadsheets write it), so a spreadsheet pastes numbers at
// once, with no import dialog and no digit lost.
std::string MatrixHtml(const TMatrix& m, char decimalSeparator);
