#pragma once
// What the exact answers of the spectra library share: the checks and words
// for a square matrix and its reading as rationals. Inside of the library.

#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "FractionReading.h"
#include "Rationals.h"

// Refusal texts.
inline constexpr const char* kSpectrumNotSquare = "Собственные значения и векторы существуют только для квадратных матриц!";
inline constexpr const char* kSpectrumEmpty = "Матрица не содержит элементов!";
std::string SpectrumTooLargeMessage();

// The rationals of the square matrix `a` (1 .. kMaxExactSpectrumSize rows),
// a plain one's doubles read as their simplest fractions and noted in
// `reading`; null, with a.ErrorText set, when `a` is refused.
std::shared_ptr<const TRationals> ReadSquareForSpectrum(TMatrix& a, TFractionReading& reading);

// The number with the typographic minus: "−5", "−1/2", "−0,25".
std::string WithMinus(std::string text);
// A fraction as a student writes it: "5", "−1/2".
std::string FractionWord(const TFraction& f);
// A double in a message: 15 significant digits, `separator`, "−".
std::string DecimalWord(double x, char separator);
// A complex double so: "0,5", "0,5 − 0,25i", "2i".
std::string ComplexWord(std::complex<double> z, char separator);
// Lines joined by "\n".
std::string JoinLines(const std::vector<std::string>& lines);
// "₁₂" for element (1, 2), both from 0 here; "₁,₁₂" when a matrix has 10 or
// more rows, where the digits alone would read two ways.
std::string ElementIndex(int32_t row, int32_t col, int32_t size);
