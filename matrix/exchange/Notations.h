#pragma once
// The matrix notations other than spreadsheet text, each read into rows of
// cells for ReadRows. A reader that finds the notation's structure broken
// (a bracket not closed, a row of LaTeX in a second matrix) says so in
// `refusal`, naming the row and column, and returns false.

#include <string>
#include <string_view>

#include "RowSource.h"

enum class TNotation { Delimited, Brackets, Latex, PipeTable };

// The notation a text is written in, by its shape: LaTeX by its commands or
// "&" with "\\", a table by its leading '|', brackets by a leading '[' or '{',
// a constructor "array(" or an assignment "A = [". Anything else is
// spreadsheet text.
TNotation NotationOf(std::string_view text);

// Python and NumPy lists, Octave and MATLAB brackets, Mathematica braces.
bool BracketRows(std::string_view text, TGridSource& rows, std::string& refusal);
// A LaTeX matrix environment's body, or bare rows with "&" and "\\".
bool LatexRows(std::string_view text, TGridSource& rows, std::string& refusal);
// Markdown and org tables; a header row before a rule line is skipped.
bool PipeTableRows(std::string_view text, TGridSource& rows, std::string& refusal);

// Without blanks (spaces, tabs, line ends) around it.
std::string_view TrimmedText(std::string_view text);
