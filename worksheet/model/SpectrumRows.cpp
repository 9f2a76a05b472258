// The rows of the eigenvalue, similar-form and quadratic-form commands: the
// messages of «Вычислить», the tiles of «Разложения» and the solutions of «По
// шагам». Their work is in SpectrumAnswers.h; each row runs on the shared
// path of its kind (ComputePaths.h).
#include "ComputeTable.h"
#include "SpectrumAnswers.h"
#include "StepSolutions.h"

namespace Compute {

const TMessageCommand EigenvaluesMessage{
    .Compute = [](TMatrix& m, const TAnswers& a) { return EigenvaluesValue(m, a.Separator); },
    .Caption = "Собственные значения",
    .Text = "",
    // Offered by the floating-point answer only: the exact one lists them all.
    .Offer = "Сделать матрицу из собственных значений?",
    .OfferHint = "Собственные значения матрицы \"{title}\"",
};
const TMessageCommand EigenvectorsMessage{
    .Compute = [](TMatrix& m, const TAnswers& a) { return EigenvectorsValue(m, a.Separator); },
    .Caption = "Собственные векторы",
    .Text = "",
    .Offer = "Сделать матрицу из собственных векторов?",
    .OfferHint = "Собственные векторы матрицы \"{title}\"",
};
const TMessageCommand SylvesterMessage{
    .Compute = [](TMatrix& m, const TAnswers& a) { return SylvesterValue(m, a.Separator); },
    .Caption = "Критерий Сильвестра",
    .Text = "",
};

// The hints say A·P = P·D rather than P⁻¹·A·P = D: a worksheet file keeps
// comments in Windows-1251, which has no superscripts.
const TFactorsCommand DiagonalForm{
    .Make = DiagonalFactors,
    .Hint = "Диагонализация матрицы \"{title}\" (A·P = P·D): {factor}",
};
const TFactorsCommand JordanFactors{
    .Make = JordanFormFactors,
    .Hint = "Жорданова форма матрицы \"{title}\" (A·P = P·J): {factor}",
};
const TFactorsCommand Orthogonalization{
    .Make = OrthogonalFactors,
    .Hint = "Ортогонализация столбцов матрицы \"{title}\" (Грам–Шмидт): {factor}",
};

const TStepCommand StepsEigen{TStepMethod::EigenvaluesAndVectors};
const TStepCommand StepsSylvester{TStepMethod::SylvesterCriterion};

} // namespace Compute
