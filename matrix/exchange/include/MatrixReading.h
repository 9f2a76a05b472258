#pragma once
// Matrices in: one reader for matrix text in every common notation, the
// values a spreadsheet puts on the clipboard as HTML, and matrix files. The
// window decides what to do with a reading; nothing here asks the user.
//
// Text notations, recognised by their shape:
// - spreadsheet text and CSV: rows as lines, cells separated by tabs,
//   semicolons, runs of spaces, and commas where they are not the decimal
//   mark; quoted fields ("-2,5"); CRLF; a UTF-8 byte order mark;
// - Python and NumPy: nested lists, array(...) and matrix(...) with their
//   dtype ignored, NumPy's printed form "[[1. 2.]\n [3. 4.]]";
// - Octave and MATLAB: [1 2; 3 4], commas or spaces, ';' or new lines;
// - LaTeX: the body of pmatrix, bmatrix, Bmatrix, vmatrix, Vmatrix, matrix
//   or array, or bare rows "1 & 2 \\ 3 & 4"; \frac, \dfrac and \tfrac make
//   the matrix exact; "{,}" is a decimal comma. «Копировать как LaTeX» reads
//   back;
// - Markdown and org tables, their header row and its rule skipped;
// - Mathematica: {{1, 2}, {3, 4}}, exponents written "*^".
// Cells: '.' or ',' as the decimal mark, thousands separated by no-break,
// narrow no-break or thin spaces, the Unicode minus, a trailing '%' (the
// number / 100, read as the decimal with its exponent lowered by 2, so
// "12,5%" is the double nearest 0.125), exponents, INF and NAN, fractions
// "p/q". A fraction anywhere makes an exact matrix, whose decimals are then
// exact as written.
//
// Whatever paste has always read (ReadClipboardText, and its fractions) reads
// to the same matrix bit for bit, or, where the text also reads another way,
// to a question whose first reading is that matrix.

#include <string>
#include <string_view>

#include "ClipboardText.h"
#include "Matrix.h"

enum class TReadingKind {
    // One matrix: Matrix.
    Matrix,
    // The text reads two ways (a comma as decimal mark or as separator):
    // Matrix and Other are both ready, Question asks which, FirstAnswer and
    // SecondAnswer name them ("2 × 2", "2 × 1").
    TwoReadings,
    // Numbers after a header row or a label column of text: Matrix holds
    // the numbers without it, Question offers to skip it (FirstAnswer
    // "Пропустить", SecondAnswer "Отмена"), and Refusal is what declining
    // means, naming the first label's row and column.
    SkipOffer,
    // No matrix: Refusal says why, naming the row and column
    // ("Строка 1, столбец 2: «abc» — не число.").
    Refusal,
};

struct TMatrixReading {
    TReadingKind Kind = TReadingKind::Refusal;
    TMatrix Matrix;            // no name, no position
    TMatrix Other;
    std::string Question;      // Russian, UTF-8
    std::string FirstAnswer;
    std::string SecondAnswer;
    std::string Refusal;
};

// Reads matrix text (UTF-8) with the user's decimal separator. `nonFinite`
// refuses infinities and NaN, for cells that hold none.
TMatrixReading ReadMatrixText(std::string_view text, char decimalSeparator,
                              TNonFinite nonFinite = TNonFinite::Accept);

// Reads the text/html a spreadsheet puts on the clipboard: the first table,
// each cell's full value from its `sdval` attribute when it has one (a
// formatted number, a percentage, a date serial: the value, not what the
// cell shows), else the cell's text through ReadMatrixText's cell rules.
// Header rows and label columns are offered as in ReadMatrixText.
TMatrixReading ReadSpreadsheetHtml(std::string_view html, char decimalSeparator,
                                   TNonFinite nonFinite = TNonFinite::Accept);

// Reads a matrix file, the reader chosen by content and extension:
// - NumPy .npy (versions 1 to 3; f8, f4, f2, i1 to i8, u1 to u8 and b1, either
//   byte order, C or Fortran order; a 1-D array is a column);
// - Matrix Market .mtx (array or coordinate; real, integer or pattern;
//   general, symmetric or skew-symmetric);
// - .txt: first the text import (TMatrix::LoadFromText), whose matrix stands
//   whenever it reads the file; what it refuses, ReadMatrixText reads;
// - .html, .htm and text that starts with '<': ReadSpreadsheetHtml;
// - .csv, .tsv and anything else: ReadMatrixText (UTF-8, or UTF-16 with its
//   byte order mark).
// Complex, object and structured arrays, and sizes beyond the engine's rule,
// are refused before anything is allocated for them. A file that cannot be
// opened or read throws EInOutError; long reads check the cancel flag.
TMatrixReading ReadMatrixFile(const std::string& path, char decimalSeparator);
