// Opening a worksheet of many small tiles: the start-up load of a file of
// 300, 1000 and 3000 tiles of 10 x 10, to the first paint of the window.
// One line per size: wall time, processor time, memory per tile, and the
// time of reading the same file's bytes, all in the same run.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_tiles [count ...]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "MainUnit.h"
#include "ScriptedPlatform.h"
#include "Worksheet.h"
#include "WorksheetFile.h"

namespace {

// A worksheet file of `count` named 10 x 10 tiles laid out in rows.
void WriteTiles(const QString& path, int count)
{
    TWorksheet sheet;
    for (int k = 0; k < count; ++k) {
        TTileRecord tile;
        tile.Matrix = RandomMatrix(10, 10, unsigned(k));
        tile.Name = QStringLiteral("T%1").arg(k);
        tile.Comment = QStringLiteral("Матрица \"%1\"").arg(tile.Name);
        tile.Pos = QPoint(10 + 420 * (k % 20), 10 + 260 * (k / 20));
        sheet.Insert(k, std::move(tile));
    }
    WriteWorksheetFile(sheet, path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    std::vector<int> counts;
    for (int k = 1; k < argc; ++k)
        counts.push_back(std::atoi(argv[k]));
    if (counts.empty())
        counts = {300, 1000, 3000};

    QTemporaryDir dir;
    ScriptedPlatform platform;
    std::printf("%-34s %6s %10s %10s %12s %12s\n", "case", "tiles", "wall", "cpu", "per tile", "file read");
    for (const int count : counts) {
        const QString path = dir.filePath(QStringLiteral("tiles%1.hws").arg(count));
        WriteTiles(path, count);
        const double read = BestSeconds([&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            volatile qsizetype size = file.readAll().size();
            (void)size;
        }, 3);

        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        QCoreApplication::processEvents();
        const double before = ProcessMemory().Resident;
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer timer;
        timer.start();
        TForm1* sheet = TForm1::CreateWorksheet(&area, path, platform, {});
        QCoreApplication::processEvents();   // the first paint
        const double wall = timer.nsecsElapsed() / 1e9;
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double perTile = (ProcessMemory().Resident - before) * 1024 / count;
        std::printf("%-34s %6d %8.3f s %8.3f s %8.1f KiB %10.4f s%s\n", "open worksheet, to the first paint", count,
                    wall, cpu, perTile, read, sheet->MatrixList.Count() == count ? "" : "  TILES MISSING");
        delete sheet->parentWidget();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}
