#include "WorksheetFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "Cp1251.h"
#include "Cancel.h"
#include "SafeFile.h"
#include "Errors.h"
#include "Texts.h"
#include "ExtensionSection.h"
#include "FileOp.h"
#include "FileStreams.h"
#include "LabelSection.h"
#include "MatrixSection.h"
#include "SectionLayout.h"
#include "TileRecords.h"
#include "Worksheet.h"

std::string EncodeWorksheet(const TWorksheet& sheet)
{
    std::vector<TMatrixRecordOut> matrices;
    matrices.reserve(size_t(sheet.TileCount()));
    for (int i = 0; i < sheet.TileCount(); ++i)
        matrices.push_back(FileRecordOf(sheet.Tile(i)));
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
        if (sheet.Tile(i).Pos.isNull())
            extension.push_back({uint32_t(TExtensionType::PlacedAtOrigin), i, {}});
        // An exact tile's fractions, column after column, a space between.
        if (data.Exact) {
            std::string payload;
            for (const std::string& text : sheet.Tile(i).Matrix.ExactTexts()) {
                if (!payload.empty())
                    payload += ' ';
                payload += text;
            }
            // A record's length has 32 bits: fractions longer than that are
            // not kept, and the tile loads with its numbers.
            if (payload.size() <= size_t(UINT32_MAX))
                extension.push_back({uint32_t(TExtensionType::Rationals), i, std::move(payload)});
        }
    }
    // One buffer, filled once: a fresh buffer of a large worksheet's size
    // costs more in page faults than writing it to the disk.
    const std::string labelBytes = EncodeLabelSection(labels);
    const std::string extensionBytes = EncodeExtension(extension);
    const int64_t matrixBytes = MatrixSectionSize(matrices);
    std::string bytes;
    bytes.reserve(size_t(2 * kLengthFieldSize + matrixBytes) + labelBytes.size() + extensionBytes.size());
    AppendSectionLength(bytes, matrixBytes);
    const size_t sectionStart = bytes.size();
    AppendMatrixSection(bytes, matrices);
    // The length was written before the section: a file whose length lies
    // would lose every record after it.
    if (int64_t(bytes.size() - sectionStart) != matrixBytes)
        throw ERangeError();
    AppendSectionLength(bytes, int64_t(labelBytes.size()));
    bytes += labelBytes;
    bytes += extensionBytes;
    return bytes;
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
        check(Limited(sheet.Tile(i).Name));
        check(Limited(sheet.Tile(i).Comment));
    }
    for (int i = 0; i < sheet.LabelCount(); ++i)
        check(Limited(sheet.Label(i).Text));
    return texts;
}

void WriteWorksheetFile(const TWorksheet& sheet, const QString& path)
{
    ReplaceFileSafely(path, EncodeWorksheet(sheet));
}

namespace {
// "-13/9", "5": an optional minus, digits, and "/" with digits.
bool IsIntegerFractionText(const std::string& text)
{
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i == text.size())
        return true;
    if (text[i] != '/')
        return false;
    ++i;
    return digits() && i == text.size();
}

std::vector<std::string> SplitSpaces(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}
} // namespace

TDecodedWorksheet DecodeWorksheetFile(const std::string& path)
{
    TDecodedWorksheet decoded;
    const std::string bytes = TInputFile(path, TIoTexts::Named).ReadAll();
    const TContainerSections sections = DecodeContainer(bytes, path);
    std::map<int32_t, std::string> rationals;
    for (TExtensionRecord& record : DecodeExtension(sections.Rest)) {
        if (record.Type == uint32_t(TExtensionType::PlacedAtOrigin))
            decoded.PlacedAtOrigin.insert(record.Matrix);
        if (record.Type == uint32_t(TExtensionType::Rationals))
            rationals[record.Matrix] = std::move(record.Payload);
    }
    DecodeLabelSection(sections.Second, [&](const TLabelRec& record) { decoded.Labels.push_back(record); });
    try {
        DecodeMatrixSection(sections.First, TDamageSource(path, "раздел матриц"),
                            [&](TMatrix& matrix) { decoded.Matrices.push_back(std::move(matrix)); });
    } catch (const ERunError& error) {
        decoded.Damage = error.what();
    }
    // Fractions are taken only when every one rounds to the double the matrix
    // section holds: another program may have changed the doubles since, and
    // then the tile loads plain, without a word.
    for (const auto& [index, payload] : rationals) {
        if (index < 0 || size_t(index) >= decoded.Matrices.size())
            continue;
        TMatrix& matrix = decoded.Matrices[size_t(index)];
        const std::vector<std::string> texts = SplitSpaces(payload);
        // Integer fractions only, as they are written: a rational then costs
        // no more than its digits in the file, where the six characters
        // "1e-999" would cost some 400 bytes.
        if (int64_t(texts.size()) == int64_t(matrix.Data.ColCount) * int64_t(matrix.Data.RowCount)
            && std::all_of(texts.begin(), texts.end(), IsIntegerFractionText))
            matrix.SetExactTexts(texts);
    }
    return decoded;
}

TLoadedRecords LoadedRecords(TDecodedWorksheet& decoded, const std::function<QPoint()>& atMouse)
{
    TLoadedRecords loaded;
    loaded.Labels.reserve(decoded.Labels.size());
    for (const TLabelRec& record : decoded.Labels)
        loaded.Labels.push_back({QString::fromStdString(record.Text), QPoint(record.Left, record.Top), 0});
    loaded.Tiles.reserve(decoded.Matrices.size());
    std::optional<QPoint> mouse;
    for (size_t k = 0; k < decoded.Matrices.size(); ++k) {
        TMatrix& matrix = decoded.Matrices[k];
        // (0, 0) means "not placed", unless the file says the tile was put there.
        QPoint pos = StoredPosOf(matrix);
        if (pos.isNull() && decoded.PlacedAtOrigin.count(int32_t(k)) == 0) {
            if (!mouse)
                mouse = atMouse();
            pos = *mouse;
        }
        const QString name = NameOf(matrix);
        const QString comment = CommentOf(matrix);
        loaded.Tiles.push_back(TileRecordOf(std::move(matrix), name, comment, pos));
    }
    decoded.Matrices.clear();
    if (decoded.Damage)
        loaded.Damage = QString::fromStdString(*decoded.Damage);
    return loaded;
}
