#pragma once
// One cell of a pasted or imported text read as a number, and the messages
// that name a place in such a text ("Строка 2, столбец 3: «x» — не число.").
// Shared by the clipboard text and the matrix readers of every notation, so
// that a cell reads and a refusal reads the same wherever the text came from.
// Engine-internal.

#include <cstdint>
#include <string>
#include <string_view>

#include "ClipboardText.h"

enum class TCellRead { Ok, NotANumber, TooLarge, NotFinite };

// A decimal number with the regional `separator`, or with the other one when
// the token holds only that; else "INF", "-INF", "Infinity", "NAN" in any
// case, taken or refused by `nonFinite`.
TCellRead ReadCell(std::string_view token, char separator, TNonFinite nonFinite, double& value);
// "INF", "-INF", "+INF", "Infinity" and "NAN" with an optional sign, in any case.
bool ReadNonFinite(std::string_view token, double& value);

// What is wrong with a cell, quoting its token: "«x» — не число.".
std::string CellProblem(TCellRead problem, std::string_view token);
// A token as a message quotes it: at most 30 characters, cut between whole
// UTF-8 characters.
std::string ShownToken(std::string_view token);
// "Строка <row>, столбец <col>: <problem>", rows and columns from 1.
std::string PlaceMessage(int64_t row, int64_t col, const std::string& problem);

// A row of `count` cells where the first had `first`, and one with too many.
std::string ShortRowProblem(int64_t count, int64_t first);
std::string LongRowProblem(int64_t first);
constexpr const char* kEmptyCellProblem = "пустая ячейка.";
constexpr const char* kEmptyLineProblem = "пустая строка.";

// The limits of a block read from text, at the place they are broken, and
// what is wrong there.
std::string TooManyRowsMessage(int64_t row);
std::string TooManyColumnsMessage(int64_t row);
std::string TooManyElementsMessage(int64_t row);
std::string TooManyRowsProblem();
std::string TooManyColumnsProblem();
std::string TooManyElementsProblem();
// Most elements of one block: the engine's storage cap.
constexpr int64_t kMaxTextElements = kMaxMatrixBytes / int64_t(sizeof(double));
