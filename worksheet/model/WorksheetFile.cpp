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

// Each part of "p/q" within kMaxFractionDigits digits.
bool WithinDigitBudget(const std::string& text)
{
    const size_t bar = text.find('/');
    const size_t top = bar == std::string::npos ? text.size() : bar;
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t below = bar == std::string::npos ? 0 : text.size() - bar - 1;
    return top - sign <= kMaxFractionDigits && below <= kMaxFractionDigits;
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
    decoded.Path = path;
    const std::string bytes = TInputFile(path, TIoTexts::Named).ReadAll();
    const TContainerSections sections = DecodeContainer(bytes, path);
    std::map<int32_t, std::string> rationals;
    TExtensionRead extension = ReadExtension(sections.Rest);
    for (TExtensionRecord& record : extension.Records) {
        if (record.Type == uint32_t(TExtensionType::PlacedAtOrigin))
            decoded.PlacedAtOrigin.insert(record.Matrix);
        if (record.Type == uint32_t(TExtensionType::Rationals))
            rationals[record.Matrix] = std::move(record.Payload);
    }
    if (extension.Damaged) {
        for (const TExtensionRecord& seen : extension.Seen)
            decoded.Lost[seen.Matrix].insert(seen.Type);
        decoded.LostUnknown = extension.Seen.empty();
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
        // "1e-999" would cost some 400 bytes. Digits beyond the budget are no
        // fraction a worksheet made: the record is refused at once, and said.
        if (!std::all_of(texts.begin(), texts.end(), IsIntegerFractionText))
            continue;
        if (!std::all_of(texts.begin(), texts.end(), WithinDigitBudget)) {
            decoded.Lost[index].insert(uint32_t(TExtensionType::Rationals));
            continue;
        }
        if (int64_t(texts.size()) == int64_t(matrix.Data.ColCount) * int64_t(matrix.Data.RowCount))
            matrix.SetExactTexts(texts);
    }
    return decoded;
}

namespace {

// "A", "A и B", "A, B и C", with at most ten names.
QString NameList(const QStringList& names)
{
    constexpr int kListed = 10;
    QStringList shown = names.mid(0, kListed);
    if (names.size() > kListed)
        shown << QStringLiteral("ещё %1").arg(names.size() - kListed);
    if (shown.size() == 1)
        return shown.front();
    const QString last = shown.takeLast();
    return shown.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

// What the file lost beside its two sections, for the user: which tiles came
// without what. None when it lost nothing.
std::optional<QString> LossNotice(const TDecodedWorksheet& decoded)
{
    if (decoded.Lost.empty() && !decoded.LostUnknown)
        return std::nullopt;
    QStringList plain;
    QStringList moved;
    bool other = decoded.LostUnknown;
    for (const auto& [index, types] : decoded.Lost) {
        if (index < 0 || size_t(index) >= decoded.Matrices.size()) {
            other = true;
            continue;
        }
        const TMatrix& matrix = decoded.Matrices[size_t(index)];
        const QString name = matrix.Data.Name.empty() ? QStringLiteral("№ %1").arg(index + 1)
                                                      : QStringLiteral("«%1»").arg(NameOf(matrix));
        for (const uint32_t type : types) {
            if (type == uint32_t(TExtensionType::Rationals))
                plain << name;
            else if (type == uint32_t(TExtensionType::PlacedAtOrigin))
                moved << name;
            else
                other = true;
        }
    }
    QStringList parts;
    if (!plain.isEmpty())
        parts << (plain.size() == 1 ? QStringLiteral("матрица %1 загружена без точных дробей")
                                    : QStringLiteral("матрицы %1 загружены без точных дробей"))
                     .arg(NameList(plain));
    if (!moved.isEmpty())
        parts << (moved.size() == 1 ? QStringLiteral("матрица %1 стоит у мыши, а не в левом верхнем углу")
                                    : QStringLiteral("матрицы %1 стоят у мыши, а не в левом верхнем углу"))
                     .arg(NameList(moved));
    if (other && parts.isEmpty())
        parts << QStringLiteral("сведения, которых нет в разделах матриц и надписей, пропали");
    return QStringLiteral("Часть сведений файла \"%1\" повреждена: %2. Если у вас есть целая копия файла, "
                          "откройте её, прежде чем сохранять этот лист.")
        .arg(QString::fromStdString(decoded.Path), parts.join(QStringLiteral("; ")));
}

} // namespace

TLoadedRecords LoadedRecords(TDecodedWorksheet& decoded, const std::function<QPoint()>& atMouse)
{
    TLoadedRecords loaded;
    loaded.Labels.reserve(decoded.Labels.size());
    for (const TLabelRec& record : decoded.Labels)
        loaded.Labels.push_back({QString::fromStdString(record.Text), QPoint(record.Left, record.Top), 0});
    loaded.Notice = LossNotice(decoded);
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
