#include "PrecisionWarnings.h"

#include <QString>

#include "Matrix.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "Platform.h"
#include "PrecisionCheck.h"

namespace {

const QString kCaption = QStringLiteral("Потеря точности");

QString Number(double value, int digits)
{
    return QString::fromStdString(FormatGeneral(value, digits, DecimalSeparator()));
}

void WarnIfLost(TPlatform& platform, TMatrix& matrix, double shown, double exact, const QString& what)
{
    // An exact answer that cannot be had (beyond the number format) is no verdict.
    if (matrix.HasError(true) || !PrecisionLost(shown, exact))
        return;
    platform.MessageBox(QStringLiteral("Вычисление потеряло точность для этой матрицы: показанное значение неверно. "
                                       "Точное значение %1 равно %2.")
                            .arg(what, Number(exact, 15)),
                        kCaption, TMsgIcon::Information);
}

} // namespace

void WarnIfDeterminantLost(TPlatform& platform, TMatrix& matrix, double shown)
{
    if (matrix.Data.ColCount > kPrecisionCheckDeterminantLimit)
        return;
    double exact = 0;
    {
        TBusy busy(platform);
        exact = matrix.ExactDeterminant();
    }
    WarnIfLost(platform, matrix, shown, exact, QStringLiteral("определителя"));
}

void WarnIfCofactorLost(TPlatform& platform, TMatrix& matrix, int col, int row, double shown)
{
    if (matrix.Data.ColCount > kPrecisionCheckDeterminantLimit + 1)
        return;
    double exact = 0;
    {
        TBusy busy(platform);
        exact = matrix.ExactCofactor(col, row);
    }
    WarnIfLost(platform, matrix, shown, exact, QStringLiteral("алгебраического дополнения"));
}

void WarnIfInverseLost(TPlatform& platform, TMatrix& original, const TMatrix& computed)
{
    if (original.Data.ColCount > kPrecisionCheckInverseLimit)
        return;
    std::unique_ptr<TMatrix> exact;
    {
        TBusy busy(platform);
        exact = original.ExactInverse();
    }
    if (original.HasError(true) || !exact) {
        // A result made from a singular matrix is no inverse at all.
        const bool singular = original.ExactlySingular();
        original.HasError(true);
        if (singular)
            platform.MessageBox(QStringLiteral("Матрица вырождена (её определитель точно равен 0): показанный результат "
                                               "не является обратной матрицей."),
                                kCaption, TMsgIcon::Information);
        return;
    }
    const double error = MaxRelativeError(computed, *exact);
    if (error <= kPrecisionTolerance)
        return;
    platform.MessageBox(QStringLiteral("Вычисление обратной матрицы потеряло точность для этой матрицы: наибольшая "
                                       "относительная ошибка элементов равна %1. Точный результат даёт команда "
                                       "«Точная обратная матрица».")
                            .arg(Number(error, 3)),
                        kCaption, TMsgIcon::Information);
}
