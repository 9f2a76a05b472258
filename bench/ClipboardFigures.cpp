/*
 * Builds a worksheet with one 1000 x 1000 tile of values spread over many magnitudes. It times the
 * tile's copy action, then a paste of the copied text as a new tile, and sets each beside a plain
 * standard-library read of the same bytes saved to a temporary file. The copy must come first,
 * because the paste works from what the copy left on the cleared clipboard. At the end the sheet
 * must hold exactly two tiles, the second equal to the source.
 */
#include "BenchSupport.h"
#include "ClipboardFigures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "MainUnit.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "ScriptedPlatform.h"
#include "Surface.h"
#include "TilePanel.h"

namespace {

// Reads a whole file into memory with the standard library: the yardstick.
double PlainReadSeconds(const std::string& path)
{
    // Opening at the end makes tellg return the file size, so one buffer of that size is filled in
    // a single read; BestSeconds runs it once.
    return BestSeconds([&] {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::vector<char> bytes(size_t(in.tellg()));
        in.seekg(0);
        in.read(bytes.data(), std::streamsize(bytes.size()));
    });
}

void Line(const char* what, int n, double seconds, qsizetype bytes, double plainRead)
{
    // The ratio is the measured time over the plain read: for example, 0.40 s against 0.02 s
    // prints 20.0.
    std::printf("%-32s %5d x %-5d %8.3f s   %9lld bytes, plain read %8.3f s   ratio %6.1f\n", what, n, n, seconds,
                static_cast<long long>(bytes), plainRead, seconds / plainRead);
}

} // namespace

void ClipboardFigures()
{
    constexpr int n = 1000;
    ScriptedPlatform platform;
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    TForm1* sheet = TForm1::CreateWorksheet(&area, QString(), platform, {});

    // Numbers of every size, most needing all 17 digits.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-30, 30);
    TMatrix source;
    source.SetSize(n, n);
    for (auto& column : source.Data.Items)
        for (double& x : column)
            x = std::ldexp(mantissa(random), exponent(random));
    source.Data.Name = "Big";
    source.Data.Left = 10;
    source.Data.Top = 10;
    sheet->AddMatrixTile(&source, QString(), false);
    sheet->Tile(0)->Grid()->setFocus();
    QCoreApplication::processEvents();

    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is emptied first, so the text read after the copy comes only from this copy.
    clipboard->clear();
    const double copy = BestSeconds([&] { sheet->MenuItem(QStringLiteral("CopyMatrix"))->trigger(); });
    const QByteArray text = clipboard->text().toUtf8();

    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("clipboard.txt")).toStdString();
    std::ofstream(path, std::ios::binary).write(text.constData(), text.size());
    Line("copy (Ctrl+C)", n, copy, text.size(), PlainReadSeconds(path));

    // BestSeconds runs the paste once here, so one queued answer is enough.
    platform.QueueInput(QStringLiteral("Pasted"));
    const double paste = BestSeconds([&] {
        sheet->MenuItem(QStringLiteral("PasteMatrix"))->trigger();
        QCoreApplication::processEvents();   // the new tile's first paint
    });
    Line("paste as a new tile (Ctrl+V)", n, paste, text.size(), PlainReadSeconds(path));

    // The raw doubles are compared, so any digit lost in the text round trip shows as DIFFERENT.
    const bool same = sheet->MatrixList.Count() == 2
                      && sheet->MatrixList[1].Object->Data.Items == source.Data.Items;
    std::printf("pasted back %s\n", same ? "equal to the copied matrix" : "DIFFERENT");
}
