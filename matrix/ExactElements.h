#pragma once
// The exact elements as the rest of the engine sees them, without FLINT:
// keeping the rationals in step when plain code writes the doubles of an
// exact matrix, and the exact computations the commands turn to when their
// operands are exact. Engine-internal; Matrix.h users do not include it.
//
// Every function here takes matrices whose Exact is set (except where it
// says otherwise), writes rationals only after cloning shared ones, and gives
// exact results whose doubles are their rationals rounded (ties to even).
// Indices are from 0 unless said otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ExactArithmetic.h"
#include "Matrix.h"

// ---- Keeping step with the doubles ----------------------------------------

// The rationals of a matrix resized to cols x rows: the kept elements keep
// theirs, new elements are 0.
std::shared_ptr<TRationals> ResizedRationals(const TRationals& from, int32_t cols, int32_t rows);
// After the double of element (col, row) was set to `value`: its rational
// becomes the simplest that rounds to it. A value that is not finite has no
// rational, and the matrix turns plain.
void FollowElement(TSimpMatrix& data, int32_t col, int32_t row, double value);
// The same for every element, after Fill.
void FollowFill(TSimpMatrix& data, double value);
// Row or column k (from 0) alone, shaped as the vector GetRow/GetColumn makes.
std::shared_ptr<TRationals> RowRationals(const TRationals& from, int32_t k);
std::shared_ptr<TRationals> ColumnRationals(const TRationals& from, int32_t k);
// Line k (from 0; a column when `vector` has one column, otherwise a row)
// takes the rationals of the exact `vector`, whose doubles it already took.
void CopyLineRationals(TSimpMatrix& target, const TSimpMatrix& vector, int32_t k);
// The matrix without column `col` and row `row`.
std::shared_ptr<TRationals> MinorRationals(const TRationals& from, int32_t col, int32_t row);
// Exchange two rows or two columns, doubles and rationals.
void SwapExactRows(TSimpMatrix& data, int32_t a, int32_t b);
void SwapExactColumns(TSimpMatrix& data, int32_t a, int32_t b);

// ---- Exact computations ----------------------------------------------------

// An exact scalar result rounded: Value is +-infinity beyond the range of
// double and 0 below it, where Zero tells whether it is truly 0.
struct TRoundedRational {
    double Value = 0.0;
    bool Zero = true;
    // ExactDeterminant's reading: a result out of range is an error.
    TExactStatus Status() const;
};

// Of a square matrix (1 for 0 x 0); `exact` receives the value when given.
TRoundedRational RationalDeterminant(const TSimpMatrix& a, TFraction* exact = nullptr);
// Cofactor (i, j), both from 1, of a square matrix; an index outside throws
// ERangeError.
TRoundedRational RationalCofactor(const TSimpMatrix& a, int32_t i, int32_t j, TFraction* exact = nullptr);
// The determinant as ExactDeterminantText writes it.
std::string RationalDeterminantText(const TSimpMatrix& a, int digits);
int32_t RationalRank(const TSimpMatrix& a);

// Results as fresh exact matrices; TooLarge when an element rounds beyond
// the range of double, Singular when there is no inverse or solution.
TExactStatus RationalInverse(const TSimpMatrix& a, std::unique_ptr<TMatrix>& result);
TExactStatus RationalSolve(const TSimpMatrix& a, const TSimpMatrix& b, std::unique_ptr<TMatrix>& result);
TExactStatus RationalCofactors(const TSimpMatrix& a, std::unique_ptr<TMatrix>& result);
TExactStatus RationalProduct(const TSimpMatrix& a, const TSimpMatrix& b, std::unique_ptr<TMatrix>& result);
TExactStatus RationalSum(const TSimpMatrix& a, const TSimpMatrix& b, bool subtract, std::unique_ptr<TMatrix>& result);
// By the simplest rational of the finite x, or by the fraction x.
TExactStatus RationalScaled(const TSimpMatrix& a, double x, std::unique_ptr<TMatrix>& result);
TExactStatus RationalScaled(const TSimpMatrix& a, const TFraction& x, std::unique_ptr<TMatrix>& result);
std::unique_ptr<TMatrix> RationalTranspose(const TSimpMatrix& a);

// ---- Text import -------------------------------------------------------------

enum class TExactRead { Ok, BadField, TooLarge };
// LoadFromText's exact reading: every blank-separated field of `text` read
// with ParseFraction, in reading order, into rows of `columns` elements (a
// last row the fields leave incomplete is completed with 0), and `data` made
// that exact matrix. BadField: field `bad` is no number or rounds beyond the
// range of double. TooLarge: `rows` rows break the size rule. Neither changes
// `data`.
TExactRead ReadExactFields(std::string_view text, int32_t columns, TSimpMatrix& data, size_t& bad, int64_t& rows);
