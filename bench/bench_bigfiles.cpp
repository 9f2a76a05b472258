// A worksheet of two 3000 x 3000 tiles (144 MB of elements): its save and
// its load into a document, each against a plain write or read of the same
// bytes in the same run, and the load's peak memory beyond the elements it
// keeps. The sync to disk is timed apart: the plain write has none.
// Run: bench_bigfiles [size]

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#ifdef __linux__
#include <malloc.h>
#endif

#include "BenchSupport.h"
#include "DiskSync.h"
#include "ScriptedPlatform.h"
#include "SheetContext.h"
#include "UndoHistory.h"
#include "Worksheet.h"
#include "FileCommands.h"
#include "WorksheetDocument.h"
#include "WorksheetFile.h"

namespace {

// Every tile of the file has its name and place: nothing is asked.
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

// Hands freed memory back and forgets the peak so far (Linux), so that the
// next peak is the load's own, from a resident size without reserves.
void ResetPeak()
{
#ifdef __linux__
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
#endif
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 3000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.hws"));
    const QString plainPath = dir.filePath(QStringLiteral("plain.bin"));
    double elementsMiB = 0;
    {
        TWorksheet sheet;
        for (int k = 0; k < 2; ++k) {
            TTileRecord tile;
            tile.Matrix = RandomMatrix(n, n, unsigned(k + 1));
            tile.Name = k == 0 ? QStringLiteral("A") : QStringLiteral("B");
            tile.Pos = QPoint(10 + 300 * k, 10);
            elementsMiB += double(n) * n * sizeof(double) / (1024.0 * 1024.0);
            sheet.Insert(k, std::move(tile));
        }
        std::string bytes;
        const double encode = BestSeconds([&] { bytes = EncodeWorksheet(sheet); }, 3);
        const double plainWrite = BestSeconds([&] {
            std::ofstream out(plainPath.toStdString(), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }, 3);
        const double plainWriteAndSync = BestSeconds([&] {
            QFile out(plainPath);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(bytes.data(), qint64(bytes.size()));
            SyncToDisk(out);
        }, 3);
        // What any save built in memory pays first: a fresh buffer of the
        // file's size, its pages faulted in.
        const double freshBuffer = BestSeconds([&] {
            std::unique_ptr<char[]> buffer(new char[bytes.size()]);
            std::memset(buffer.get(), 1, bytes.size());
            volatile char last = buffer[bytes.size() - 1];
            (void)last;
        }, 3);
        const double save = BestSeconds([&] { WriteWorksheetFile(sheet, path); }, 3);
        const double sync = plainWriteAndSync - plainWrite;
        std::printf("file of two %d x %d tiles: %.1f MB\n", n, n, double(bytes.size()) / 1e6);
        std::printf("%-44s %8.3f s\n", "plain write of the bytes (no sync)", plainWrite);
        std::printf("%-44s %8.3f s\n", "plain write and sync", plainWriteAndSync);
        std::printf("%-44s %8.3f s\n", "filling a fresh buffer of the file's size", freshBuffer);
        std::printf("%-44s %8.3f s   encoding %.3f s; without the sync %.3f s = %.2fx the plain write\n",
                    "save (WriteWorksheetFile, with its sync)", save, encode, save - sync, (save - sync) / plainWrite);
    }

    const double plainRead = BestSeconds([&] {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        volatile qsizetype size = in.readAll().size();
        (void)size;
    }, 3);
    ScriptedPlatform platform;
    THost host;
    double load = 0;
    double extraMiB = 0;
    for (int run = 0; run < 3; ++run) {
        TWorksheetDocument doc(platform, host);
        ResetPeak();
        const double before = ProcessMemory().Resident;
        const double seconds = BestSeconds([&] { OpenWorksheet(doc.Context, path); }, 1);
        const double peak = ProcessMemory().Peak;
        if (run == 0 || seconds < load)
            load = seconds;
        extraMiB = peak - before - elementsMiB;
        std::printf("  run %d: resident before %.0f MiB, peak %.0f MiB, after %.0f MiB\n", run, before, peak,
                    ProcessMemory().Resident);
        if (doc.Sheet.TileCount() != 2)
            std::printf("TILES MISSING\n");
    }
    std::printf("%-44s %8.3f s\n", "plain read of the file", plainRead);
    std::printf("%-44s %8.3f s   %.2fx the plain read; peak %.0f MiB beyond the %.0f MiB of elements\n",
                "load into a document", load, load / plainRead, extraMiB, elementsMiB);
    return 0;
}
