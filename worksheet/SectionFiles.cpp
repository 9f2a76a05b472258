// The worksheet's two section files: its matrices and its text labels, in
// list order. Reading rebuilds them through the tile and label factories.
#include "MainUnit.h"

#include <vector>

#include "Matrix.h"
#include "Sections.h"

void TForm1::WriteMatrices(const QString& path)
{
    // The matrix's own position is written, not its panel's: an in-place
    // transform resets it to (0, 0), and such a tile comes back at the mouse.
    std::vector<const TSimpMatrix*> matrices;
    matrices.reserve(size_t(MatrixList.Count()));
    for (const auto& entry : MatrixList)
        matrices.push_back(&entry.Object->Data);
    WriteMatrixSection(path.toStdString(), matrices);
}

void TForm1::ReadMatrices(const QString& path)
{
    ReadMatrixSection(path.toStdString(), [this](TMatrix& matrix) { AddMatrixTile(&matrix, QString(), false); });
}

void TForm1::WriteLabels(const QString& path)
{
    // A label's position lives in its panel alone.
    std::vector<TLabelRec> labels;
    labels.reserve(size_t(LabelList.Count()));
    for (const auto& entry : LabelList)
        labels.push_back({entry.String.toStdString(), entry.Object->x(), entry.Object->y()});
    WriteLabelSection(path.toStdString(), labels);
}

void TForm1::ReadLabels(const QString& path)
{
    ReadLabelSection(path.toStdString(), [this](const TLabelRec& record) { AddLabelRecord(record); });
}
