#pragma once
// One cell's text as a number, in every form the matrix readers take: what
// paste has always read (CellReading.h), and besides a fraction "p/q", the
// Unicode minus, thousands separated by no-break, narrow no-break or thin
// spaces ("1 234 567,89"), a trailing percent sign ("12,5%" is 0,125) and
// the exponent "*^" of computer algebra ("1.5*^-3").

#include <string_view>

#include <flint/fmpq.h>

#include "ClipboardText.h"

enum class TCellKind { Number, Fraction, Text, TooLarge, NotFinite };

// A non-empty token. Number and NotFinite set `value`; a Fraction's value is
// its rational rounded, which only an exact matrix keeps (ReadCellRational).
// Whatever paste reads as a number reads here to the same double.
//
// A percentage is the decimal with its exponent lowered by 2, read once:
// "12,5%" is the double nearest 0.125, not 12.5 / 100 rounded twice.
TCellKind ReadCellNumber(std::string_view token, char separator, TNonFinite nonFinite, double& value);

// The exact value of a token that ReadCellNumber reads as a finite Number or
// a Fraction: a decimal as written ("0,1" is 1/10). False for anything else.
bool ReadCellRational(std::string_view token, char separator, fmpq_t out);

// Whether a token is an integer written with a leading zero ("05", "-007"):
// a form programs do not write, which makes a reading unlikely.
bool HasLeadingZero(std::string_view token);
