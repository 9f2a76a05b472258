// Sylvester's criterion and the Gram–Schmidt process in exact rationals
// (QuadraticForms.h).
#include "QuadraticForms.h"

#include <algorithm>
#include <utility>

#include <flint/fmpq_mat.h>

#include "Cancel.h"
#include "ExactMessages.h"
#include "MultiPrecision.h"
#include "NumberText.h"
#include "Rationals.h"
#include "SpectraShared.h"

namespace {

// The limit, kMaxQuadraticFormSize on each side, as text for both size messages.
const std::string kLimit = std::to_string(kMaxQuadraticFormSize) + " × " + std::to_string(kMaxQuadraticFormSize);
const char* const kSylvesterNotSquare = "Критерий Сильвестра применяется к квадратной матрице квадратичной формы!";
const std::string kSylvesterTooLarge = "Критерий Сильвестра проверяется для матриц не больше " + kLimit + ".";
const std::string kGramSchmidtTooLarge = "Ортогонализация выполняется для матриц не больше " + kLimit + ".";

// Δ and k in subscript digits, as Δ₂.
std::string MinorName(int32_t k) { return "Δ" + SubscriptDigits(uint64_t(k)); }

// The sign comes from the numerator's text: "0" for zero, or a leading '-' for negative.
std::string SignWord(const TFraction& f)
{
    if (f.Numerator == "0")
        return " = 0";
    return f.Numerator[0] == '-' ? " < 0" : " > 0";
}

// "Δ₂ = −3 < 0".
std::string MinorWithSign(const TSylvester& s, int32_t k)
{
    const TFraction& f = s.Minors[size_t(k - 1)];
    // A zero minor reads "= 0" once, with no value before the sign.
    return MinorName(k) + (f.Numerator == "0" ? " = 0" : " = " + FractionWord(f) + SignWord(f));
}

// Whether q is the square of a rational, and its root in `root`.
bool RationalSquareRoot(const fmpq_t q, fmpq_t root)
{
    // fmpq keeps lowest terms with a positive denominator. So q is a rational square exactly when
    // it is non-negative and both parts are integer squares, and their roots are again coprime.
    // Example: 9/4 gives 3/2.
    if (fmpq_sgn(q) < 0 || !fmpz_is_square(fmpq_numref(q)) || !fmpz_is_square(fmpq_denref(q)))
        return false;
    fmpz_sqrt(fmpq_numref(root), fmpq_numref(q));
    fmpz_sqrt(fmpq_denref(root), fmpq_denref(q));
    return true;
}

} // namespace

std::optional<TSylvester> SylvesterCriterion(TMatrix& a)
{
    // Checked in order: square, non-empty, within the size limit, then readable. A failed read
    // sets no ErrorText here.
    if (!a.IsSquare()) {
        a.ErrorText = kSylvesterNotSquare;
        return std::nullopt;
    }
    const int32_t n = a.Data.ColCount;
    if (n == 0) {
        a.ErrorText = kSpectrumEmpty;
        return std::nullopt;
    }
    if (n > kMaxQuadraticFormSize) {
        a.ErrorText = kSylvesterTooLarge;
        return std::nullopt;
    }
    TSylvester out;
    const auto r = ReadRationals(a, true, &out.Reading);
    if (!r)
        return std::nullopt;
    // Compares the pairs above the diagonal; the first unequal pair stops with both elements
    // named.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (!fmpq_equal(r->At(j, i), r->At(i, j))) {
                a.ErrorText = "Матрица квадратичной формы должна быть симметричной, а здесь a" + ElementIndex(i, j, n)
                    + " = " + FractionWord(FractionOfRational(r->At(j, i))) + ", но a" + ElementIndex(j, i, n) + " = "
                    + FractionWord(FractionOfRational(r->At(i, j))) + ".";
                return std::nullopt;
            }
    TFmpq det;
    // Δk is the exact determinant of the top-left k x k block, copied fresh for each k.
    for (int32_t k = 1; k <= n; ++k) {
        CheckCancel();
        TRationals leading(k, k);
        for (int32_t c = 0; c < k; ++c)
            for (int32_t row = 0; row < k; ++row)
                fmpq_set(leading.At(c, row), r->At(c, row));
        fmpq_mat_det(det.v, leading.M);
        out.Minors.push_back(FractionOfRational(det.v));
        const int sign = fmpq_sgn(det.v);
        // NotPositiveAt is the first k with Δk ≤ 0. NotNegativeAt is the first k where Δk lacks
        // the sign (−1)^k, that is Δk ≥ 0 at odd k or Δk ≤ 0 at even k. A value of 0 means no such
        // k, and a zero minor meets both conditions.
        if (out.NotPositiveAt == 0 && sign <= 0)
            out.NotPositiveAt = k;
        if (out.NotNegativeAt == 0 && (k % 2 ? sign >= 0 : sign <= 0))
            out.NotNegativeAt = k;
    }
    if (out.NotPositiveAt == 0) {
        out.Verdict = TDefiniteness::Positive;
        out.Deciding = n;
    } else if (out.NotNegativeAt == 0) {
        out.Verdict = TDefiniteness::Negative;
        out.Deciding = n;
    } else {
        out.Verdict = TDefiniteness::Neither;
        // Both definitenesses are excluded only from the later index on. Example: Δ₁ = 2, Δ₂ = −3
        // give NotNegativeAt = 1, NotPositiveAt = 2 and Deciding = 2.
        out.Deciding = std::max(out.NotPositiveAt, out.NotNegativeAt);
    }
    return out;
}

std::string SylvesterText(const TSylvester& s, char separator)
{
    std::vector<std::string> lines;
    // The reading line, when there is one, goes first.
    if (!s.Reading.Empty())
        lines.push_back(s.Reading.Line(separator));
    for (auto& line : SylvesterLines(s))
        lines.push_back(std::move(line));
    return JoinLines(lines);
}

std::vector<std::string> SylvesterLines(const TSylvester& s)
{
    std::vector<std::string> lines;
    std::string minors = "Угловые миноры: ";
    for (int32_t k = 1; k <= int32_t(s.Minors.size()); ++k)
        minors += (k > 1 ? ", " : "") + MinorName(k) + " = " + FractionWord(s.Minors[size_t(k - 1)]);
    lines.push_back(minors + ".");
    switch (s.Verdict) {
    case TDefiniteness::Positive:
        lines.push_back("Все угловые миноры положительны: квадратичная форма положительно определена.");
        break;
    case TDefiniteness::Negative:
        lines.push_back("Знаки угловых миноров чередуются, начиная с минуса (Δ₁ < 0, Δ₂ > 0, …): квадратичная форма "
                        "отрицательно определена.");
        break;
    case TDefiniteness::Neither:
        // One index is always 1, since Δ₁ > 0 rules out negative and Δ₁ < 0 positive definiteness.
        // So the two are equal only for Δ₁ = 0, which excludes both.
        if (s.NotPositiveAt == s.NotNegativeAt)
            lines.push_back(MinorWithSign(s, s.Deciding) + " исключает и положительную, и отрицательную "
                            "определённость: квадратичная форма не является знакоопределённой.");
        else if (s.NotPositiveAt < s.NotNegativeAt)
            lines.push_back(MinorWithSign(s, s.NotPositiveAt) + " исключает положительную определённость, "
                            + MinorWithSign(s, s.NotNegativeAt)
                            + " — отрицательную: квадратичная форма не является знакоопределённой.");
        else
            lines.push_back(MinorWithSign(s, s.NotNegativeAt) + " исключает отрицательную определённость, "
                            + MinorWithSign(s, s.NotPositiveAt)
                            + " — положительную: квадратичная форма не является знакоопределённой.");
        break;
    }
    return lines;
}

std::optional<TGramSchmidt> GramSchmidt(TMatrix& a)
{
    const int32_t cols = a.Data.ColCount;
    const int32_t rows = a.Data.RowCount;
    // Any rectangular matrix is accepted; its columns are orthogonalised.
    if (cols == 0 || rows == 0) {
        a.ErrorText = kSpectrumEmpty;
        return std::nullopt;
    }
    if (cols > kMaxQuadraticFormSize || rows > kMaxQuadraticFormSize) {
        a.ErrorText = kGramSchmidtTooLarge;
        return std::nullopt;
    }
    TGramSchmidt out;
    const auto r = ReadRationals(a, true, &out.Reading);
    if (!r)
        return std::nullopt;
    // Column k of u is reduced in place, while r keeps the original columns for the dot products.
    auto u = CopyOf(*r);
    std::vector<TFmpq> squares(static_cast<size_t>(cols));
    TFmpq dot, factor;
    for (int32_t k = 0; k < cols; ++k) {
        CheckCancel();
        for (int32_t j = 0; j < k; ++j) {
            // (a_k, u_j) / (u_j, u_j), with the original column a_k.
            fmpq_zero(dot.v);
            for (int32_t i = 0; i < rows; ++i)
                fmpq_addmul(dot.v, r->At(k, i), u->At(j, i));
            // Skips columns already orthogonal. squares[j] is nonzero here, as column j passed the
            // check below.
            if (fmpq_is_zero(dot.v))
                continue;
            fmpq_div(factor.v, dot.v, squares[size_t(j)].v);
            for (int32_t i = 0; i < rows; ++i)
                fmpq_submul(u->At(k, i), factor.v, u->At(j, i));
        }
        fmpq_zero(squares[size_t(k)].v);
        for (int32_t i = 0; i < rows; ++i)
            fmpq_addmul(squares[size_t(k)].v, u->At(k, i), u->At(k, i));
        // Over the rationals (u, u) = 0 only for u = 0, so column k lies in the span of the
        // earlier columns, or is zero at k = 0.
        if (fmpq_is_zero(squares[size_t(k)].v)) {
            a.ErrorText = "Столбцы матрицы линейно зависимы: столбец " + std::to_string(k + 1)
                + (k == 0 ? " нулевой" : " выражается через предыдущие")
                + ". Ортогонализация применяется к линейно независимым столбцам.";
            return std::nullopt;
        }
    }
    auto normal = CopyOf(*u);
    bool rational = true;
    TFmpq root;
    // Stops at the first squared length with no rational root; the partly divided copy is then
    // dropped and only Orthogonal is filled. Example: the column (1, 1) has square 2.
    for (int32_t k = 0; k < cols && rational; ++k) {
        rational = RationalSquareRoot(squares[size_t(k)].v, root.v);
        for (int32_t i = 0; rational && i < rows; ++i)
            fmpq_div(normal->At(k, i), normal->At(k, i), root.v);
    }
    // Orthogonal is set in every successful case, Orthonormal only when all lengths are rational.
    out.Orthogonal = std::move(*ExactMatrix(std::move(u)));
    if (rational)
        out.Orthonormal = std::move(*ExactMatrix(std::move(normal)));
    return out;
}
