// Exact determinant, cofactor, inverse, rank and linear systems: the engine's
// error protocol around the exact rational arithmetic.
#include "Checked.h"
#include "DeterminantMessages.h"
#include "ExactArithmetic.h"
#include "ExactElements.h"
#include "ExactMessages.h"
#include "FromColumns.h"
#include "Matrix.h"

namespace {

// These are the messages a failing status leaves in ErrorText. kExactSingular is Succeeded's
// default for a singular matrix, and Solve passes kSolveSingular in its place.
const char* const kExactSingular = "Матрица вырождена (ее определитель точно равен 0); обратная матрица не существует!";
const char* const kSolveNotSquare = "Система уравнений решается только для квадратных матриц!";
const char* const kSolveSingular = "Матрица системы вырождена; система не имеет единственного решения!";
const char* const kTooLarge = "Точное значение слишком велико для формата чисел!";
const char* const kTooSmall = "Точное значение отлично от 0, но слишком мало для формата чисел!";

// True on success; otherwise leaves the status's message pending on `m`.
bool Succeeded(TMatrix& m, TExactStatus status, const char* singular = kExactSingular)
{
    // Ok returns true and leaves ErrorText alone. Each other listed status writes its message, and
    // a status the switch does not list still returns false but sets no message.
    switch (status) {
    case TExactStatus::Ok:
        return true;
    case TExactStatus::NotFinite:
        m.ErrorText = kExactNotFinite;
        break;
    case TExactStatus::Singular:
        m.ErrorText = singular;
        break;
    case TExactStatus::TooLarge:
        m.ErrorText = kTooLarge;
        break;
    case TExactStatus::TooSmall:
        m.ErrorText = kTooSmall;
        break;
    }
    return false;
}

} // namespace

double TMatrix::ExactDeterminant()
{
    if (!IsSquare()) {
        ErrorText = kDeterminantNotSquare;
        return 0.0;
    }
    if (IsExact()) {
        const TRoundedRational determinant = RationalDeterminant(Data);
        // A failure returns 0.0 with its message pending, so a caller can tell a failed result
        // from a true zero determinant only by ErrorText.
        return Succeeded(*this, determinant.Status()) ? determinant.Value : 0.0;
    }
    double determinant = 0.0;
    return Succeeded(*this, ExactDeterminantOf(Data.Items, determinant)) ? determinant : 0.0;
}

std::string TMatrix::ExactDeterminantText(int digits)
{
    if (!IsSquare()) {
        ErrorText = kDeterminantNotSquare;
        return {};
    }
    // The rational text is returned as it is, without passing through Succeeded.
    if (IsExact())
        return RationalDeterminantText(Data, digits);
    std::string text;
    return Succeeded(*this, ExactDeterminantTextOf(Data.Items, digits, text)) ? text : std::string();
}

bool TMatrix::ExactlySingular()
{
    // A non-square matrix counts as not singular and gets no message; the && keeps the determinant
    // from running on it.
    if (IsExact())
        return IsSquare() && RationalDeterminant(Data).Zero;
    bool singular = false;
    return IsSquare() && Succeeded(*this, ExactSingularityOf(Data.Items, singular)) && singular;
}

double TMatrix::ExactCofactor(int32_t i, int32_t j)
{
    if (!IsSquare()) {
        ErrorText = kCofactorNotSquare;
        return 0.0;
    }
    if (IsExact()) {
        const TRoundedRational cofactor = RationalCofactor(Data, i, j);
        return Succeeded(*this, cofactor.Status()) ? cofactor.Value : 0.0;
    }
    // Minor takes the 1-based column i and row j, throws ERangeError outside the matrix, and drops
    // them before the exact determinant is taken.
    const TSimpMatrix minor = Minor(i, j, false);
    // The minor's determinant is rounded first and the sign (-1)^(i+j) applied afterwards; for i =
    // 1, j = 2 the sum is 3, so the result is negated.
    double determinant = 0.0;
    if (!Succeeded(*this, ExactDeterminantOf(minor.Items, determinant)))
        return 0.0;
    // Rounding to nearest is symmetric, so the sign can go on after rounding;
    // 0 - x rather than -x keeps an exact zero positive.
    return SignPower(-1, CheckedAdd(i, j)) < 0 ? 0.0 - determinant : determinant;
}

std::unique_ptr<TMatrix> TMatrix::ExactInverse()
{
    if (!IsSquare()) {
        ErrorText = kInverseNotSquare;
        return nullptr;
    }
    if (IsExact()) {
        std::unique_ptr<TMatrix> result;
        return Succeeded(*this, RationalInverse(Data, result)) ? std::move(result) : nullptr;
    }
    TColumns inverse;
    if (!Succeeded(*this, ExactInverseOf(Data.Items, inverse)))
        return nullptr;
    // The matrix is square, so ColCount and RowCount are both n.
    return FromColumns(std::move(inverse), Data.ColCount, Data.RowCount);
}

int32_t TMatrix::Rank()
{
    if (IsExact())
        return RationalRank(Data);
    int32_t rank = 0;
    // Rank needs no square matrix; a failure returns 0 with the message pending.
    return Succeeded(*this, ExactRankOf(Data.Items, Data.RowCount, rank)) ? rank : 0;
}

std::unique_ptr<TMatrix> TMatrix::Solve(const TMatrix& b)
{
    if (!IsSquare()) {
        ErrorText = kSolveNotSquare;
        return nullptr;
    }
    // b holds one right-hand side per column and must have as many rows as A; x gets b's column
    // count.
    if (b.Data.RowCount != Data.RowCount) {
        ErrorText = kSolveRowCount;
        return nullptr;
    }
    // The rational path needs both matrices exact; otherwise the double elements of A and b both
    // go to ExactSolveOf.
    if (IsExact() && b.IsExact()) {
        std::unique_ptr<TMatrix> result;
        return Succeeded(*this, RationalSolve(Data, b.Data, result), kSolveSingular) ? std::move(result) : nullptr;
    }
    TColumns x;
    if (!Succeeded(*this, ExactSolveOf(Data.Items, b.Data.Items, x), kSolveSingular))
        return nullptr;
    return FromColumns(std::move(x), b.Data.ColCount, Data.RowCount);
}
