/*
 * Checks a floating determinant, cofactor or inverse against an exact recomputation from the same
 * matrix, run as long work through Computed. Scalars are judged by PrecisionLost. An inverse is
 * judged by its largest relative element error against kPrecisionTolerance. Exact matrices and
 * matrices past the size limits are skipped. A cancelled check, or an exact value that raises the
 * matrix's error, shows nothing.
 */
#include "PrecisionWarnings.h"

#include <QString>

#include "ComputePaths.h"
#include "Matrix.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "Platform.h"
#include "PrecisionCheck.h"

namespace {

const QString kCaption = QStringLiteral("Потеря точности");

// Formats with `digits` significant digits and the regional separator.
QString Number(double value, int digits)
{
    return QString::fromStdString(FormatGeneral(value, digits, DecimalSeparator()));
}

const QString kChecking = QStringLiteral("Проверка точности");

// The exact value, or none when it cannot be had (beyond the number format)
// or the check was cancelled: no verdict then.
template <class Exact> std::optional<double> ExactValue(TPlatform& platform, const TMatrix& matrix, Exact exact)
{
    // The lambda returns the exact value together with HasError(true); an error means the exact
    // value could not be had.
    const auto value = Computed(
        platform, kChecking, matrix, [exact](TMatrix& m) {
            const double value = exact(m);
            return std::pair(value, m.HasError(true));
        }, false);
    // No pair means cancelled; a true second part means the error. Neither gives a verdict.
    if (!value || value->second)
        return std::nullopt;
    return value->first;
}

void WarnIfLost(TPlatform& platform, double shown, std::optional<double> exact, const QString& what)
{
    // No exact value, or no lost precision, means no box.
    if (!exact || !PrecisionLost(shown, *exact))
        return;
    platform.MessageBox(QStringLiteral("Вычисление потеряло точность для этой матрицы: показанное значение неверно. "
                                       "Точное значение %1 равно %2.")
                            .arg(what, Number(*exact, 15)),
                        kCaption, TMsgIcon::Information);
}

} // namespace

void WarnIfDeterminantLost(TPlatform& platform, const TMatrix& matrix, double shown)
{
    // An exact matrix was computed exactly: there is nothing to warn about.
    if (matrix.IsExact() || matrix.Data.ColCount > kPrecisionCheckDeterminantLimit)
        return;
    WarnIfLost(platform, shown, ExactValue(platform, matrix, [](TMatrix& m) { return m.ExactDeterminant(); }),
               QStringLiteral("определителя"));
}

void WarnIfCofactorLost(TPlatform& platform, const TMatrix& matrix, int col, int row, double shown)
{
    // A cofactor is the determinant of a minor one column smaller, so the limit here is one above
    // the determinant's.
    if (matrix.IsExact() || matrix.Data.ColCount > kPrecisionCheckDeterminantLimit + 1)
        return;
    WarnIfLost(platform, shown,
               ExactValue(platform, matrix, [col, row](TMatrix& m) { return m.ExactCofactor(col, row); }),
               QStringLiteral("алгебраического дополнения"));
}

void WarnIfInverseLost(TPlatform& platform, const TMatrix& original, const TMatrix& computed)
{
    if (original.IsExact() || original.Data.ColCount > kPrecisionCheckInverseLimit)
        return;
    // The exact inverse, or whether the matrix is exactly singular.
    const auto exact = Computed(
        platform, kChecking, original,
        [](TMatrix& m) {
            // The shared pointer takes ownership of ExactInverse's result so the pair can carry it
            // out of the lambda; it is null when there is no inverse.
            std::shared_ptr<TMatrix> inverse(m.ExactInverse());
            // The matrix is reported singular only with no inverse, an error, and ExactlySingular.
            // Because of short-circuiting, HasError is not evaluated when an inverse exists.
            const bool singular = !inverse && m.HasError(true) && m.ExactlySingular();
            m.HasError(true);
            return std::pair(inverse, singular);
        },
        false);
    if (!exact)
        return;
    // With no inverse, the singular case gets its box. Any other failure, such as an error without
    // exact singularity, stays silent.
    if (!exact->first) {
        // A result made from a singular matrix is no inverse at all.
        if (exact->second)
            platform.MessageBox(QStringLiteral("Матрица вырождена (её определитель точно равен 0): показанный результат "
                                               "не является обратной матрицей."),
                                kCaption, TMsgIcon::Information);
        return;
    }
    // The worst relative error over all elements, shown with 3 significant digits when it exceeds
    // the tolerance.
    const double error = MaxRelativeError(computed, *exact->first);
    if (error <= kPrecisionTolerance)
        return;
    platform.MessageBox(QStringLiteral("Вычисление обратной матрицы потеряло точность для этой матрицы: наибольшая "
                                       "относительная ошибка элементов равна %1. Точный результат даёт команда "
                                       "«Точная обратная матрица».")
                            .arg(Number(error, 3)),
                        kCaption, TMsgIcon::Information);
}
