// Figures for a large tile: making it (copy, grid, sizes, first paint) and
// reading its grid back. One line per case: what, size, time, memory.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_gui

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMdiArea>

#include <cstdio>
#include <fstream>
#include <string>

#include "CommandFigures.h"
#include "GridIO.h"
#include "MainUnit.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "ScriptedPlatform.h"
#include "Surface.h"
#include "TilePanel.h"

namespace {

// Resident and peak resident memory in MiB, where the system tells them.
struct TMemory {
    double Rss = 0;
    double Peak = 0;
};

TMemory Memory()
{
    TMemory m;
#ifdef __linux__
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            m.Rss = std::stod(line.substr(6)) / 1024;
        else if (line.rfind("VmHWM:", 0) == 0)
            m.Peak = std::stod(line.substr(6)) / 1024;
    }
#endif
    return m;
}

void Report(const char* what, int n, double seconds, TMemory before, TMemory after)
{
    std::printf("%-32s %5d x %-5d %8.3f s   +%7.1f MiB resident, +%7.1f MiB peak\n", what, n, n, seconds,
                after.Rss - before.Rss, after.Peak - before.Peak);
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

    TMatrix source;
    source.SetSize(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            source.Data.Items[i][j] = (i + 1) * 1.001 + (j + 1) / 7.0;
    source.Data.Name = "Big";
    source.Data.Left = 10;
    source.Data.Top = 10;

    TMemory before = Memory();
    QElapsedTimer timer;
    timer.start();
    sheet->AddMatrixTile(&source, QString(), false);
    QCoreApplication::processEvents();   // the first paint of the visible cells
    double seconds = timer.nsecsElapsed() / 1e9;
    Report("AddMatrixTile + ShowInGrid", n, seconds, before, Memory());

    auto* panel = sheet->Surface()->findChild<TTilePanel*>();
    TMatrixGrid* grid = panel->Grid();
    TMatrix* tileMatrix = grid->Matrix;

    before = Memory();
    timer.restart();
    ShowInGrid(*tileMatrix, grid);
    QCoreApplication::processEvents();
    seconds = timer.nsecsElapsed() / 1e9;
    Report("ShowInGrid again", n, seconds, before, Memory());

    before = Memory();
    timer.restart();
    ReadFromGrid(*tileMatrix, grid);
    seconds = timer.nsecsElapsed() / 1e9;
    Report("ReadFromGrid", n, seconds, before, Memory());

    // 1143,857... is shown as 1,14E3 and read back as 1140.
    const bool rounded = tileMatrix->Data.Items[n - 1][n - 1] == 1140.0;
    std::printf("last element read back as %g (%s)\n", tileMatrix->Data.Items[n - 1][n - 1],
                rounded ? "three digits" : "unexpected");

    CommandFigures();
    return 0;
}
