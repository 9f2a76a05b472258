#include "WorksheetFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

#include <set>
#include <vector>

#include "Cp1251.h"
#include "Errors.h"
#include "Texts.h"
#include "ExtensionSection.h"
#include "FileOp.h"
#include "FileStreams.h"
#include "LabelSection.h"
#include "MatrixSection.h"
#include "TileFactory.h"
#include "Worksheet.h"

std::string EncodeWorksheet(const TWorksheet& sheet)
{
    std::vector<const TSimpMatrix*> matrices;
    matrices.reserve(size_t(sheet.TileCount()));
    for (int i = 0; i < sheet.TileCount(); ++i)
        matrices.push_back(&sheet.Tile(i).Matrix.Data);
    std::vector<TLabelRec> labels;
    labels.reserve(size_t(sheet.LabelCount()));
    for (int i = 0; i < sheet.LabelCount(); ++i) {
        const TLabelRecord& label = sheet.Label(i);
        labels.push_back({label.Text.toStdString(), label.Pos.x(), label.Pos.y()});
    }
    // A tile placed at the very corner says so, or it would come back at the mouse.
    std::vector<TExtensionRecord> extension;
    for (int i = 0; i < sheet.TileCount(); ++i) {
        const TSimpMatrix& data = sheet.Tile(i).Matrix.Data;
        if (data.Left == 0 && data.Top == 0)
            extension.push_back({uint32_t(TExtensionType::PlacedAtOrigin), i, {}});
    }
    return EncodeContainer(EncodeMatrixSection(matrices), EncodeLabelSection(labels)) + EncodeExtension(extension);
}

TDiskStamp StampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {path};
    return {path, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

bool ChangedOnDisk(const TDiskStamp& stamp, const QString& path)
{
    if (stamp.Path.isEmpty() || stamp.Size < 0)
        return false;
    const QString known = QFileInfo(stamp.Path).canonicalFilePath();
    if (known.isEmpty() || known != QFileInfo(path).canonicalFilePath())
        return false;
    TDiskStamp now = StampOf(path);
    now.Path = stamp.Path;
    return now != stamp;
}

QStringList TextsTheFileCannotHold(const TWorksheet& sheet)
{
    QStringList texts;
    const auto check = [&texts](const std::string& utf8) {
        if (!FitsCp1251(utf8))
            texts << QString::fromStdString(utf8);
    };
    for (int i = 0; i < sheet.TileCount(); ++i) {
        check(sheet.Tile(i).Matrix.Data.Name);
        check(sheet.Tile(i).Matrix.Data.Comment);
    }
    for (int i = 0; i < sheet.LabelCount(); ++i)
        check(Limited(sheet.Label(i).Text));
    return texts;
}

void WriteWorksheetFile(const TWorksheet& sheet, const QString& path)
{
    const std::string bytes = EncodeWorksheet(sheet);
    const auto cannotCreate = [&](const QString& reason) {
        return EInOutError::CannotCreate(path.toStdString(), reason.toStdString());
    };
    // QSaveFile writes a file of its own beside the target and renames it over
    // the target on commit; left uncommitted, it removes that file again.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw cannotCreate(out.errorString());
    if (out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw cannotCreate(out.errorString());
    if (!out.commit())
        throw cannotCreate(out.errorString());
}

std::optional<QString> ReadWorksheetFile(TSheetContext& context, const QString& path)
{
    const std::string file = path.toStdString();
    const std::string bytes = TInputFile(file, TIoTexts::Named).ReadAll();
    const TContainerSections sections = DecodeContainer(bytes, file);
    std::set<int32_t> placedAtOrigin;
    for (const TExtensionRecord& record : DecodeExtension(sections.Rest))
        if (record.Type == uint32_t(TExtensionType::PlacedAtOrigin))
            placedAtOrigin.insert(record.Matrix);
    // Labels first, matrices second.
    DecodeLabelSection(sections.Second, [&](const TLabelRec& record) { AddLabelRecord(context.Sheet, record); });
    int32_t index = 0;
    try {
        DecodeMatrixSection(sections.First, TDamageSource(file, "раздел матриц"), [&](TMatrix& matrix) {
            const TPlacement placement = placedAtOrigin.count(index++) > 0 ? TPlacement::AsStored : TPlacement::AtMouse;
            AddMatrixTile(context, &matrix, QString(), false, QString(), placement);
        });
    } catch (const ERunError& error) {
        return QString::fromStdString(error.what());
    }
    return std::nullopt;
}
