// Figures for a large tile: making it (copy, grid, sizes, first paint) and
// reading its grid back; the worksheet commands; saving and loading a large
// worksheet. One line per case: what, size, time, memory or ratio.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_gui

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ClipboardFigures.h"
#include "CommandFigures.h"
#include "UndoFigures.h"
#include "GridIO.h"
#include "MainUnit.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "ScriptedPlatform.h"
#include "Surface.h"
#include "TilePanel.h"

namespace {

void Report(const char* what, int n, double seconds, TProcessMemory before, TProcessMemory after)
{
    std::printf("%-32s %5d x %-5d %8.3f s   +%7.1f MiB resident, +%7.1f MiB peak\n", what, n, n, seconds,
                after.Resident - before.Resident, after.Peak - before.Peak);
}

// Copies a file through one buffer of its size with the standard library:
// the yardstick for saving and loading the same number of bytes.
double StdCopySeconds(const std::string& from, const std::string& to)
{
    QElapsedTimer timer;
    timer.start();
    std::ifstream in(from, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    return timer.nsecsElapsed() / 1e9;
}

void ReportFile(const char* what, qint64 bytes, double seconds, double copySeconds)
{
    std::printf("%-32s %9lld bytes %8.3f s   std copy %8.3f s   ratio %6.1f\n", what, bytes, seconds, copySeconds,
                seconds / copySeconds);
}

// Saving and loading a worksheet of one 1000 x 1000 matrix and 100 labels,
// each against copying the worksheet file's bytes in the same run.
void WorksheetFileFigures()
{
    constexpr int n = 1000;
    QTemporaryDir dir;
    ScriptedPlatform platform;
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    TForm1* sheet = TForm1::CreateWorksheet(&area, QString(), platform, {});

    const TMatrix source = LargeTestMatrix(n);
    sheet->AddMatrixTile(&source, QString(), false);
    for (int k = 0; k < 100; ++k)
        sheet->AddLabelRecord({"Метка " + std::to_string(k), 20 + 5 * k, 40 + 3 * k});
    QCoreApplication::processEvents();

    const QString path = dir.filePath(QStringLiteral("big.hws"));
    const std::string copy = dir.filePath(QStringLiteral("copy.bin")).toStdString();
    platform.QueueSaveFile(path);
    QElapsedTimer timer;
    timer.start();
    const bool saved = sheet->SaveWorksheet();
    double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 bytes = QFileInfo(path).size();
    ReportFile("SaveWorksheet", bytes, seconds, StdCopySeconds(path.toStdString(), copy));

    TForm1* loaded = TForm1::CreateWorksheet(&area, QString(), platform, {});
    timer.restart();
    loaded->LoadWorksheet(path);
    QCoreApplication::processEvents();   // the first paint of the visible cells
    seconds = timer.nsecsElapsed() / 1e9;
    ReportFile("LoadWorksheet + first paint", bytes, seconds, StdCopySeconds(path.toStdString(), copy));

    const bool same = loaded->MatrixList.Count() == 1 && loaded->LabelList.Count() == 100
                      && loaded->MatrixList[0].Object->Data.Items == source.Data.Items;
    std::printf("worksheet file %s, read back %s\n", saved ? "saved" : "NOT saved", same ? "whole" : "DIFFERENT");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    constexpr int n = 1000;

    ScriptedPlatform platform;
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    TForm1* sheet = TForm1::CreateWorksheet(&area, QString(), platform, {});
    QCoreApplication::processEvents();

    const TMatrix source = LargeTestMatrix(n);

    TProcessMemory before = ProcessMemory();
    QElapsedTimer timer;
    timer.start();
    sheet->AddMatrixTile(&source, QString(), false);
    QCoreApplication::processEvents();   // the first paint of the visible cells
    double seconds = timer.nsecsElapsed() / 1e9;
    Report("AddMatrixTile + ShowInGrid", n, seconds, before, ProcessMemory());

    TTilePanel* panel = sheet->Tile(0);
    TMatrixGrid* grid = panel->Grid();
    TMatrix* tileMatrix = sheet->MatrixList[0].Object;

    before = ProcessMemory();
    timer.restart();
    ShowInGrid(*tileMatrix, grid);
    QCoreApplication::processEvents();
    seconds = timer.nsecsElapsed() / 1e9;
    Report("ShowInGrid again", n, seconds, before, ProcessMemory());

    // Only typed cells are read back: a row of them, the rest untouched.
    sheet->Doc().Edit.Begin(0, QStringLiteral("Редактировать"));
    for (int c = 0; c < n; ++c)
        grid->Cells()->SetCellText(c, 0, QStringLiteral("1,5"));
    const double untouched = tileMatrix->Data.Items[n - 1][n - 1];
    before = ProcessMemory();
    timer.restart();
    ReadFromGrid(*tileMatrix, grid);
    seconds = timer.nsecsElapsed() / 1e9;
    Report("ReadFromGrid, 1000 typed cells", n, seconds, before, ProcessMemory());
    std::printf("typed cells read: %s; an untouched element kept bit for bit: %s\n",
                tileMatrix->Data.Items[n - 1][0] == 1.5 ? "yes" : "NO",
                tileMatrix->Data.Items[n - 1][n - 1] == untouched ? "yes" : "NO");

    // The same matrix exact: its fractions, made and shown.
    TMatrix exact = source;
    timer.restart();
    exact.MakeExact();
    seconds = timer.nsecsElapsed() / 1e9;
    std::printf("MakeExact %dx%d: %.3f s\n", n, n, seconds);
    before = ProcessMemory();
    timer.restart();
    sheet->AddMatrixTile(&exact, QString(), false);
    QCoreApplication::processEvents();
    seconds = timer.nsecsElapsed() / 1e9;
    Report("AddMatrixTile + ShowInGrid, exact", n, seconds, before, ProcessMemory());

    CommandFigures();
    UndoFigures();
    ClipboardFigures();
    WorksheetFileFigures();
    return 0;
}
