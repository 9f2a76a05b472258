#pragma once
// Inside of the exact elements: FLINT's rational matrix, and the conversions
// between rationals, doubles and texts. Only the exact units (Fractions.cpp,
// ExactElements.cpp, ExactForms.cpp) include this header; the rest of the
// engine reaches the rationals through ExactElements.h, which shows no FLINT
// type.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpz.h>

#include "MultiPrecision.h"

#include "Matrix.h"

// Shaped like the matrix it belongs to: FLINT row r, column c is element
// (c + 1, r + 1), so FLINT's products, inverses and solutions need no
// rearranging.
class TRationals {
public:
    TRationals(int32_t cols, int32_t rows) { fmpq_mat_init(M, rows, cols); }
    TRationals(const TRationals& other) { fmpq_mat_init_set(M, other.M); }
    ~TRationals() { fmpq_mat_clear(M); }
    TRationals& operator=(const TRationals&) = delete;

    int32_t Cols() const { return int32_t(fmpq_mat_ncols(M)); }
    int32_t Rows() const { return int32_t(fmpq_mat_nrows(M)); }
    // Element (col, row), both from 0.
    fmpq* At(int32_t col, int32_t row) const { return fmpq_mat_entry(M, row, col); }

    fmpq_mat_t M;
};

// A new matrix of rationals (zeros) and a copy of one; no memory is
// EOutOfMemory, as for the doubles.
std::shared_ptr<TRationals> NewRationals(int32_t cols, int32_t rows);
std::shared_ptr<TRationals> CopyOf(const TRationals& from);

inline void TenToThe(fmpz_t out, ulong exponent)
{
    fmpz_set_ui(out, 10);
    fmpz_pow_ui(out, out, exponent);
}

// q rounded once to the nearest double, ties to even; +-infinity beyond the
// range of double, +-0 below its smallest subnormal.
double RoundRational(const fmpq_t q);
// The simplest rational that rounds to the finite x (SimplestFraction).
void SimplestRational(double x, fmpq_t out);
// ParseFraction into a rational; false when the text is no number.
bool ParseRational(std::string_view text, fmpq_t out);
// A TFraction's value, put in lowest terms; false when a part is no integer
// or the denominator is 0.
bool RationalOfFraction(const TFraction& value, fmpq_t out);
TFraction FractionOfRational(const fmpq_t q);
std::string RationalText(const fmpq_t q);

class TFractionReading;

// The rationals a computation reads (ExactForms.cpp): an exact matrix's own
// (shared, not copied), or a plain one's doubles, exactly (`simplest` false:
// every finite double is a rational) or as their simplest fractions, each
// number so changed noted in `reading` when one is given. Null, with the
// message on `a`, when an element is not finite.
std::shared_ptr<const TRationals> ReadRationals(TMatrix& a, bool simplest, TFractionReading* reading = nullptr);
// A fresh exact matrix holding `r` (no name, comment or position), each
// double its rational rounded; an element beyond the range of double throws
// EOverflow.
std::unique_ptr<TMatrix> ExactMatrix(std::shared_ptr<TRationals> r);
// A basis of the kernel of the m x n `r`: n x k, k = n - rank (no columns when
// the kernel is {0}), as NullSpaceBasis (ExactForms.h) gives it: column t for
// the t-th free variable of the reduced echelon form.
std::shared_ptr<TRationals> KernelRationals(const TRationals& r);
