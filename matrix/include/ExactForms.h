#pragma once
// Exact forms of a matrix: the characteristic polynomial, the reduced row
// echelon form, a basis of the kernel, integer powers and the LU factors
// without pivoting, computed in exact rational arithmetic (FLINT, seen only by
// ExactForms.cpp).
//
// Every function works on plain and exact matrices. An exact matrix is read as
// its fractions. A plain matrix is read as its doubles exactly (every finite
// double is a rational), so that the forms agree with the engine's exact Rank;
// only CharacteristicPolynomial reads it as the simplest fractions of its
// doubles (SimplestFraction), which is what a student means by 0.1.
//
// Conventions as in the floating-point decompositions (Decompositions.h): `a` is read and left alone; results are
// fresh matrices (no name, comment or position); an argument the operation does
// not accept stores its message in a.ErrorText and gives no result (nullptr or
// std::nullopt); a result beyond the range of double throws EOverflow. Results
// that are rational by nature are exact matrices: the fractions, and beside
// them each fraction rounded to the nearest double (ties to even). An infinite
// or NaN element has no rational value: message, no result.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LuFactors.h"
#include "Matrix.h"

// The coefficients of det(lambda E - A) for a square A, from the constant term
// up to the leading 1: n + 1 fractions (just {1} for 0 x 0).
std::optional<std::vector<TFraction>> CharacteristicPolynomial(TMatrix& a);

// The coefficients as an exact 1 x (n + 1) row, from the highest power down,
// as PolynomialText writes them: the tile the polynomial's message offers.
std::unique_ptr<TMatrix> CoefficientsRow(const std::vector<TFraction>& coefficients);

// A polynomial given by its coefficients from the constant term up, written in
// lambda as on paper, highest power first: "λ³ − 6λ² + 11λ − 6",
// "λ² − 1/2·λ + 1/3". A fractional coefficient is joined to its power by "·"
// (so that 1/2·λ does not read as 1/(2λ)); a coefficient 1 is left out (λ, not
// 1·λ); zero terms are left out; the minus sign is "−" (U+2212) and powers are
// superscripts. Nothing but zeros (or no coefficient at all) is "0".
std::string PolynomialText(const std::vector<TFraction>& coefficients);

// The reduced row echelon form, any shape, as an exact matrix of a's size.
std::unique_ptr<TMatrix> ReducedRowEchelon(TMatrix& a);

// A basis of {x : A x = 0} for an m x n A: the columns of an exact n x k
// matrix, k = n - rank. Column t belongs to the t-th free variable (a column
// of the echelon form without a pivot): 1 in that variable's row, 0 in the
// other free variables' rows, and the values the echelon form gives in the
// pivot rows. When the kernel is {0} (k = 0) there is no basis: message,
// nullptr.
std::unique_ptr<TMatrix> NullSpaceBasis(TMatrix& a);

// A^k for a square A and |k| <= 2^31 (kMaxPowerExponent); A^0 = E, and for
// k < 0 the power of the inverse (a singular A: the inverse's message).
// Computed by repeated squaring, the bits of k from the highest down: k = 3 is
// (A * A) * A, k = 5 is ((A * A) * (A * A)) * A.
// - Exact A: exactly, with an exact result; a power whose fractions would take
//   more than about 16 MiB is refused with a message.
// - Plain A: every multiplication is TMatrix::Product (so each one rounds as
//   the engine's product does), and for k < 0 the inverse is Inverse(false).
std::unique_ptr<TMatrix> Power(TMatrix& a, int64_t k);
inline constexpr int64_t kMaxPowerExponent = int64_t(1) << 31;

// A = L * U without row exchanges (P = E), all three exact, for a square A
// whose leading principal minors of orders 1 .. n - 1 are nonzero, i.e. no zero
// pivot before the last. The last pivot divides nothing, so a singular A of
// this kind has its factors too, with U(n, n) = 0, as LuFactors gives them. A
// zero pivot earlier: std::nullopt and NO message, so that the caller can turn
// to the pivoted LuFactors. Wrong shape or an infinite or NaN element: message,
// std::nullopt.
std::optional<TLuFactors> ExactLuWithoutPivoting(TMatrix& a);
