/*
 * Three scoped cases each build a worksheet, time an engine call on a copy of the tile's matrix,
 * then time the matching menu item and print both with their ratio: a 500 x 500 product, an 18 x
 * 18 inverse and a 24 x 24 determinant. Each TBench is destroyed at the end of its block, before
 * the next one is built.
 */
#include "BenchSupport.h"
#include "CommandFigures.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>

#include <cstdio>
#include <functional>

#include "MainUnit.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "ScriptedPlatform.h"
#include "Surface.h"
#include "TilePanel.h"

namespace {

// A tile's matrix: a name and a place of its own, so no prompt and no mouse.
TMatrix Named(const char* name, TMatrix m)
{
    m.Data.Name = name;
    m.Data.Left = 10;
    m.Data.Top = 10;
    return m;
}

void Line(const char* what, int n, double seconds, double reference)
{
    std::printf("%-32s %5d x %-5d %8.3f s   engine alone %8.3f s   ratio %5.2f\n", what, n, n, seconds, reference,
                seconds / reference);
}

// A worksheet holding `first` (focused) and `second`; commands answer the
// name prompt with "R" and the picker with `second`.
struct TBench {
    ScriptedPlatform platform;
    QMdiArea area;
    TForm1* sheet = nullptr;
    TMatrix* second = nullptr;

    TBench(const TMatrix& a, const TMatrix& b)
    {
        area.resize(1000, 700);
        area.show();
        sheet = TForm1::CreateWorksheet(&area, QString(), platform,
                                        [this](TForm1&, const QString&) { return second; });
        // b goes in first, so it is MatrixList[0]; a becomes tile 1 and gets the focus.
        sheet->AddMatrixTile(&b, QString(), false);
        second = sheet->MatrixList[0].Object;
        sheet->AddMatrixTile(&a, QString(), false);
        sheet->Tile(1)->Grid()->setFocus();
        QCoreApplication::processEvents();
    }
    double Run(const char* item)
    {
        // BestSeconds runs once here, so one queued "R" answers the single name prompt.
        platform.QueueInput(QStringLiteral("R"));
        return BestSeconds([&] {
            sheet->MenuItem(QString::fromLatin1(item))->trigger();
            QCoreApplication::processEvents();   // the new tile's first paint
        });
    }
};

} // namespace

void CommandFigures()
{
    {
        const TMatrix a = Named("A", RandomMatrix(500, 500, 1, 1.0));
        const TMatrix b = Named("B", RandomMatrix(500, 500, 2, 1.0));
        TBench bench(a, b);
        TMatrix left = a;
        // The engine side works on its own copy, so the worksheet's tiles are left untouched.
        const double engine = BestSeconds([&] { left.Product(b, false); });
        Line("product into a new tile", 500, bench.Run("N13"), engine);
    }
    {
        const TMatrix a = Named("A", RandomMatrix(18, 18, 3, 1.0));
        TBench bench(a, a);
        TMatrix m = a;
        const double engine = BestSeconds([&] { m.Inverse(false); });
        Line("new-tile inverse", 18, bench.Run("N19"), engine);
    }
    {
        const TMatrix a = Named("A", RandomMatrix(24, 24, 4, 1.0));
        TBench bench(a, a);
        TMatrix m = a;
        const double engine = BestSeconds([&] { m.Determinant(); });
        bench.platform.ClearLog();
        // This is triggered directly, not through Run: nothing is queued and no events are
        // processed, so no paint is timed.
        const double command = BestSeconds([&] { bench.sheet->MenuItem(QStringLiteral("N5"))->trigger(); });
        Line("determinant message", 24, command, engine);
    }
}
