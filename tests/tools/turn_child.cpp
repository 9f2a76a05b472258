// Saves its own worksheet onto one file again and again through the
// program's own save: the turn beside the file, the question about a file
// another copy changed (answered Yes), the safe write. Each time, while it
// still holds its turn, it appends "<id> <n>" to the shared log and checks
// that the file holds its own bytes; a mismatch is printed as "MIXED".
// Usage: turn_child <file> <log> <id> <saves> <matrix order>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "FileCommands.h"
#include "SaveKillContent.h"
#include "ScriptedPlatform.h"
#include "WorksheetDocument.h"

namespace {
class THost : public TSheetHost {
public:
    QPoint CursorToClient(QPoint screen) const override { return screen; }
    QPoint NewTilePlace(QPoint screen, const TMatrix&) override { return screen; }
    QPoint RoomNear(QPoint wanted, const TMatrix&) override { return wanted; }
    TMatrix* PickMatrix(const QString&) override { return nullptr; }
    std::optional<QPoint> CurrentCell(int) const override { return std::nullopt; }
    QSize TileExtent(const TMatrix&) const override { return {}; }
    QSize LabelExtent(const QString&) const override { return {}; }
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString log = QString::fromLocal8Bit(argv[2]);
    const int id = std::atoi(argv[3]);
    const int saves = std::atoi(argv[4]);
    const int n = std::atoi(argv[5]);

    ScriptedPlatform platform;
    THost host;
    TWorksheetDocument doc(platform, host);
    doc.Sheet.Insert(0, SaveKillTile(n, id));
    const QByteArray mine = QByteArray::fromStdString(EncodeWorksheet(doc.Sheet));
    int saved = 0;
    QObject::connect(&doc.File, &TDocumentFile::Saved, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != mine)
            std::printf("MIXED\n");
        QFile out(log);
        if (out.open(QIODevice::Append))
            out.write(QStringLiteral("%1 %2\n").arg(id).arg(saved).toUtf8());
        ++saved;
    });
    int refused = 0;
    for (int k = 0; k < saves; ++k) {
        // The other copy's save is seen as a change on disk: replace it.
        platform.QueueConfirm(TAnswer::Yes);
        const bool ok = platform.Guard([&] {
            if (!SaveWorksheetTo(doc.Context, path))
                ++refused;
        });
        if (!ok)
            ++refused;
        platform.ClearLog();
    }
    std::printf("saved %d refused %d\n", saved, refused);
    return 0;
}
