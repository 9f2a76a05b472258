/*
 * Implements each formula operation on TOperand values, which either borrow a tile's matrix or own
 * a computed one, and reports every failure by throwing TOperationRefused. Sizes and scalar
 * arguments are checked here before the matrix methods run. For methods that leave their complaint
 * in the operand's ErrorText, Result and ThrowPending turn that text into a refusal. A borrowed
 * matrix is copied only through Mutable, when a method will change its operand; Unchanged hands
 * over the matrix itself for calls that return a new matrix.
 */
#include "FormulaOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "Checked.h"
#include "Decompositions.h"
#include "ExactForms.h"

namespace {

const char* const kDivisionByZero = "деление на ноль";
const char* const kWholeExponent = "показатель степени должен быть целым числом";
const char* const kWholeSize = "размер матрицы должен быть целым числом не меньше 1";
const char* const kNotAllReal = "не все собственные значения матрицы вещественные";
const char* const kNoResult = "нет результата";

[[noreturn]] void Refuse(std::string message) { throw TOperationRefused{std::move(message)}; }

// The engine's message left on the operand ends the evaluation.
void ThrowPending(TMatrix& operand)
{
    if (operand.HasError(false))
        Refuse(operand.ErrorText);
}

// The operand's pending message is checked first, so the engine's own wording wins over the
// generic "no result".
TOperand Result(TMatrix& operand, std::unique_ptr<TMatrix> result)
{
    ThrowPending(operand);
    if (!result)
        Refuse(kNoResult);
    return TOperand::Owned(std::move(result));
}

// The result of a call that leaves no message once its sizes are checked.
TOperand Made(std::unique_ptr<TMatrix> result)
{
    if (!result)
        Refuse(kNoResult);
    return TOperand::Owned(std::move(result));
}

[[noreturn]] void Mismatch(const TMatrix& x, const TMatrix& y, const char* operation)
{
    Refuse("размеры не согласованы: " + SizeText(x) + " и " + SizeText(y) + " (" + operation + ")");
}

// The 1 x 1 where a number is expected; `what` names it in the refusal.
const TMatrix& NumberOf(const TOperand& x, const char* what)
{
    if (!x.Get().IsSingle())
        Refuse(std::string(what) + " должен быть числом, а не матрицей " + SizeText(x.Get()));
    return x.Get();
}

TOperand PlainNumber(double value)
{
    auto m = std::make_unique<TMatrix>();
    m->SetSize(1, 1);
    m->Data.Items[0][0] = value;
    return TOperand::Owned(std::move(m));
}

// Beyond this a whole number is kept at it: no size or exponent comes close.
constexpr int64_t kWholeLimit = int64_t(1) << 62;

// The whole number a 1 x 1 holds; nothing when it holds a fraction.
std::optional<int64_t> WholeOf(const TMatrix& x)
{
    if (x.IsExact()) {
        const TFraction f = x.ExactElement(0, 0);
        // Whole means a denominator of "1". More than 18 digits could overflow stoll, so such
        // numerators are clamped, while 18 digits stay below 10^18, which is under 2^62.
        if (f.Denominator != "1")
            return std::nullopt;
        const bool negative = f.Numerator[0] == '-';
        const size_t digits = f.Numerator.size() - (negative ? 1 : 0);
        if (digits > 18)
            return negative ? -kWholeLimit : kWholeLimit;
        return std::stoll(f.Numerator);
    }
    const double v = x.Data.Items[0][0];
    // A non-finite or fractional double gives nothing: 3.0 gives 3, and 1e300 clamps to 2^62.
    if (!std::isfinite(v) || v != std::trunc(v))
        return std::nullopt;
    return int64_t(std::clamp(v, -double(kWholeLimit), double(kWholeLimit)));
}

// A size given as E(n)'s or O(m; n)'s argument.
int32_t SizeOf(const TOperand& x)
{
    const std::optional<int64_t> n = WholeOf(NumberOf(x, "размер матрицы"));
    // Zero and negative sizes are refused, and larger sizes are capped at INT32_MAX before the
    // size-limit check.
    if (!n || *n < 1)
        Refuse(kWholeSize);
    return int32_t(std::min<int64_t>(*n, INT32_MAX));
}

// cols x rows of zeros, exact.
TOperand ExactZeros(int32_t cols, int32_t rows, bool identity)
{
    // The limit is checked before any allocation. Init takes columns first, so O(2; 3) arrives
    // here as cols 3 and rows 2.
    const std::string limit = SizeLimitMessage(cols, rows);
    if (!limit.empty())
        Refuse(limit);
    auto m = std::make_unique<TMatrix>();
    m->Init(cols, rows, 0);
    if (identity)
        m->MakeIdentity();
    m->MakeExact();
    return TOperand::Owned(std::move(m));
}

TFraction Reciprocal(const TFraction& x)
{
    // The sign moves to the new numerator: -3/4 becomes -4/3. A zero numerator is refused by the
    // caller before this runs.
    if (x.Numerator[0] == '-')
        return TFraction{"-" + x.Denominator, x.Numerator.substr(1)};
    return TFraction{x.Denominator, x.Numerator};
}

// «Умножить на число»: an exact matrix takes an exact factor exactly, as the
// menu's prompt on an exact tile reads it; otherwise the plain path takes the
// factor's double.
TOperand Scaled(TOperand x, const TMatrix& factor)
{
    // Exact times exact stays exact. Otherwise an exact matrix is first copied and made plain,
    // then scaled by the factor's double.
    if (x.Get().IsExact() && factor.IsExact())
        return TOperand::Owned(x.Unchanged().MulFraction(false, factor.ExactElement(0, 0)));
    if (x.Get().IsExact())
        x.Mutable().MakePlain();
    return TOperand::Owned(x.Unchanged().MulNumber(false, factor.Data.Items[0][0]));
}

} // namespace

TOperand TOperand::Lent(const TMatrix& matrix)
{
    TOperand x;
    x.lent_ = &matrix;
    return x;
}

TOperand TOperand::Owned(std::unique_ptr<TMatrix> matrix)
{
    TOperand x;
    x.owned_ = std::move(matrix);
    return x;
}

TMatrix& TOperand::Mutable()
{
    // The copy is made on the first write, and later calls reuse it.
    if (!owned_) {
        owned_ = std::make_unique<TMatrix>(*lent_);
        owned_->ErrorText.clear();   // a message pending on the tile is not this computation's
    }
    return *owned_;
}

TMatrix& TOperand::Unchanged() { return owned_ ? *owned_ : const_cast<TMatrix&>(*lent_); }

std::unique_ptr<TMatrix> TOperand::Release()
{
    // Mutable runs first, so a borrowed operand is copied and the caller always receives a matrix
    // it owns.
    Mutable();
    return std::move(owned_);
}

std::string SizeText(int32_t rows, int32_t columns) { return std::to_string(rows) + " × " + std::to_string(columns); }

std::string SizeText(const TMatrix& matrix) { return SizeText(matrix.Data.RowCount, matrix.Data.ColCount); }

TOperand NumberOperand(const TFraction& value)
{
    auto m = std::make_unique<TMatrix>();
    m->SetSize(1, 1);
    m->SetExactElement(0, 0, value);
    return TOperand::Owned(std::move(m));
}

// Scaling by an exact -1 keeps an exact matrix exact.
TOperand Negated(TOperand x) { return Scaled(std::move(x), NumberOperand(TFraction{"-1", "1"}).Get()); }

TOperand Sum(TOperand x, const TOperand& y)
{
    if (!x.Get().SameSize(y.Get()))
        Mismatch(x.Get(), y.Get(), "сложение");
    return Made(x.Unchanged().Sum(y.Get(), false));
}

TOperand Difference(TOperand x, const TOperand& y)
{
    if (!x.Get().SameSize(y.Get()))
        Mismatch(x.Get(), y.Get(), "вычитание");
    return Made(x.Unchanged().Difference(y.Get(), false));
}

TOperand Product(TOperand x, TOperand y)
{
    // Checking x first means a 1 × 1 times a 1 × 1 scales y by x. Otherwise the inner sizes must
    // agree, as in 2 × 3 times 3 × 4.
    if (x.Get().IsSingle())
        return Scaled(std::move(y), x.Get());
    if (y.Get().IsSingle())
        return Scaled(std::move(x), y.Get());
    if (x.Get().Data.ColCount != y.Get().Data.RowCount)
        Mismatch(x.Get(), y.Get(), "умножение");
    return Made(x.Unchanged().Product(y.Get(), false));
}

// Each element divided by the divisor, correctly rounded; an exact matrix by
// an exact divisor is multiplied by its reciprocal exactly.
TOperand Quotient(TOperand x, const TOperand& divisor)
{
    const TMatrix& d = NumberOf(divisor, "делитель");
    if (x.Get().IsExact() && d.IsExact()) {
        const TFraction f = d.ExactElement(0, 0);
        if (f.Numerator == "0")
            Refuse(kDivisionByZero);
        // The exact path multiplies by the divisor's reciprocal, for example dividing by 3/4
        // multiplies by 4/3.
        return TOperand::Owned(x.Unchanged().MulFraction(false, Reciprocal(f)));
    }
    const double by = d.Data.Items[0][0];
    if (by == 0.0)
        Refuse(kDivisionByZero);
    const TSimpMatrix& from = x.Get().Data;
    auto result = std::make_unique<TMatrix>();
    // The result has x's shape, and each quotient passes through CheckedFinite.
    result->Init(from.ColCount, from.RowCount, 0);
    for (size_t c = 0; c < from.Items.size(); ++c)
        for (size_t r = 0; r < from.Items[c].size(); ++r)
            result->Data.Items[c][r] = CheckedFinite(from.Items[c][r] / by);
    return TOperand::Owned(std::move(result));
}

TOperand Raised(TOperand x, const TOperand& exponent)
{
    const std::optional<int64_t> k = WholeOf(NumberOf(exponent, "показатель степени"));
    if (!k)
        Refuse(kWholeExponent);
    // The exponent is checked before anything else, and only then is the operand copied for Power.
    TMatrix& m = x.Mutable();
    return Result(m, ::Power(m, *k));
}

TOperand Transposed(TOperand x) { return TOperand::Owned(x.Unchanged().Transpose(false)); }

TOperand Called(TFormulaFunction function, std::span<TOperand> arguments)
{
    // Mutable means a function that changes its argument works on a copy and never on the tile.
    const auto first = [&]() -> TMatrix& { return arguments[0].Mutable(); };
    switch (function) {
    case TFormulaFunction::Inverse: {
        TMatrix& m = first();
        return Result(m, m.Inverse(false));
    }
    case TFormulaFunction::Determinant: {
        TMatrix& m = first();
        if (m.IsExact()) {
            const std::optional<TFraction> value = m.DeterminantFraction();
            ThrowPending(m);
            return NumberOperand(*value);
        }
        const double value = m.Determinant();
        ThrowPending(m);
        return PlainNumber(value);
    }
    case TFormulaFunction::Cofactors: {
        TMatrix& m = first();
        return Result(m, m.CofactorMatrix(false));
    }
    case TFormulaFunction::Trace: {
        TMatrix& m = first();
        // An exact square matrix gives its trace as a fraction; any other matrix goes through the
        // double path, which leaves its complaint to ThrowPending.
        if (m.IsExact() && m.IsSquare())
            return NumberOperand(*m.TraceFraction());
        const double value = ::Trace(m);
        ThrowPending(m);
        return PlainNumber(value);
    }
    case TFormulaFunction::Rank: {
        TMatrix& m = first();
        const int32_t rank = m.Rank();
        ThrowPending(m);
        // The rank comes back as an exact whole number.
        return NumberOperand(TFraction{std::to_string(rank), "1"});
    }
    case TFormulaFunction::Solve: {
        TMatrix& m = first();
        const TMatrix& b = arguments[1].Get();
        // The row count is checked here only for a square system; any other shape is left to
        // Solve's own message.
        if (m.IsSquare() && b.Data.RowCount != m.Data.RowCount)
            Mismatch(m, b, "система и её правая часть");
        return Result(m, m.Solve(b));
    }
    case TFormulaFunction::Identity: {
        const int32_t n = SizeOf(arguments[0]);
        return ExactZeros(n, n, true);
    }
    case TFormulaFunction::Zero: {
        const int32_t rows = SizeOf(arguments[0]);
        const int32_t cols = SizeOf(arguments[1]);
        return ExactZeros(cols, rows, false);
    }
    // The echelon form and the kernel read a plain matrix as the simplest
    // fractions of its numbers, as the menu does.
    case TFormulaFunction::Echelon: {
        TMatrix& m = first();
        // MakeExact may leave a message on the operand, so it is checked before the reduction
        // runs.
        m.MakeExact();
        ThrowPending(m);
        return Result(m, ReducedRowEchelon(m));
    }
    case TFormulaFunction::NullSpace: {
        TMatrix& m = first();
        m.MakeExact();
        ThrowPending(m);
        return Result(m, NullSpaceBasis(m));
    }
    case TFormulaFunction::CharacteristicPolynomial: {
        TMatrix& m = first();
        const auto coefficients = CharacteristicPolynomial(m);
        ThrowPending(m);
        return TOperand::Owned(CoefficientsRow(*coefficients));
    }
    case TFormulaFunction::PseudoInverse: {
        TMatrix& m = first();
        return Result(m, ::PseudoInverse(m));
    }
    case TFormulaFunction::Eigenvalues: {
        TMatrix& m = first();
        TOperand values = Result(m, ::Eigenvalues(m));
        // A result that does not have exactly one column is refused as not all real.
        if (values.Get().Data.ColCount != 1)
            Refuse(kNotAllReal);
        return values;
    }
    }
    // Reached only for a function value that no case handles, which gets the generic refusal.
    Refuse(kNoResult);
}
