/*
 * Runs three cases, each on a fresh worksheet holding the 1000 x 1000 LargeTestMatrix with an
 * empty history. The first is a fill with its undo and redo. The second is an in-place transpose,
 * timed recorded, timed under TPause, and timed as the engine call plus ShowInGrid. The third is
 * an in-place multiplication, timed recorded and under TPause. Every timing goes through Seconds,
 * which processes pending events inside the timed span, so each figure includes the repaint. Each
 * case prints its history step count and recorded MiB.
 */
#include "BenchSupport.h"
#include "UndoFigures.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "GridIO.h"
#include "MainUnit.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "ScriptedPlatform.h"
#include "Surface.h"
#include "TilePanel.h"
#include "UndoHistory.h"

namespace {

constexpr int kSize = 1000;
constexpr int kRuns = 5;

// The shortest of a few runs: the figure least disturbed by other work.
double Seconds(const std::function<void()>& work, int runs = kRuns)
{
    // Each of the `runs` runs calls work again, so work must be repeatable and must bring its own
    // queued input.
    double best = 1e300;
    for (int k = 0; k < runs; ++k) {
        QElapsedTimer timer;
        timer.start();
        work();
        QCoreApplication::processEvents();   // the repaint of the visible cells
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

void Line(const char* what, double seconds, const char* against, double reference)
{
    std::printf("%-34s %5d x %-5d %8.4f s   %-22s %8.4f s   ratio %5.2f\n", what, kSize, kSize, seconds, against,
                reference, seconds / reference);
}

struct TSheet {
    ScriptedPlatform platform;
    QMdiArea area;
    TForm1* sheet = nullptr;
    TMatrixGrid* grid = nullptr;

    TSheet()
    {
        area.resize(1000, 700);
        area.show();
        sheet = TForm1::CreateWorksheet(&area, QString(), platform, {});
        const TMatrix m = LargeTestMatrix(kSize);
        sheet->AddMatrixTile(&m, QString(), false);
        grid = sheet->Tile(0)->Grid();
        grid->setFocus();
        // The history is cleared after the tile is added, so the counts and bytes printed later
        // cover only the timed commands.
        sheet->History().Clear();
        QCoreApplication::processEvents();
    }
};

} // namespace

void UndoFigures()
{
    {
        // "Заполнить..." on the tile, then its undo and redo: each swaps the
        // recorded elements in and shows them.
        TSheet s;
        double fill = 1e300;
        double undo = 1e300;
        double redo = 1e300;
        for (int k = 0; k < kRuns; ++k) {
            // One answer is queued per pass, since each pass triggers the fill once.
            s.platform.QueueInput(QStringLiteral("2,5"));
            fill = std::min(fill, Seconds([&] { s.sheet->Commands().N4Click(); }, 1));
            undo = std::min(undo, Seconds([&] { s.sheet->Commands().UndoClick(); }, 1));
            redo = std::min(redo, Seconds([&] { s.sheet->Commands().RedoClick(); }, 1));
            // The closing undo leaves the tile as it was, so every pass fills the original matrix
            // and the check below should find no fill.
            s.sheet->Commands().UndoClick();
        }
        // The corner holds 1000 * 1.001 + 1000 / 7, about 1143.86, so it differs from 2.5 unless
        // the fill stayed.
        const bool restored = s.grid->Matrix()->Data.Items[kSize - 1][kSize - 1] != 2.5;
        Line("undo of a fill", undo, "the fill itself", fill);
        Line("redo of a fill", redo, "the fill itself", fill);
        std::printf("fill undone %s, %d step(s) kept, %.1f MiB recorded\n", restored ? "whole" : "WRONG",
                    s.sheet->History().Count(), s.sheet->History().Bytes() / 1048576.0);
    }
    {
        // The in-place transpose with and without recording, and the engine
        // call with ShowInGrid alone.
        TSheet s;
        QAction* transpose = s.sheet->MenuItem(QStringLiteral("N8"));
        // This makes five recorded triggers; the runs under TPause below trigger five more
        // transposes.
        const double recorded = Seconds([&] { transpose->trigger(); });
        double unrecorded = 0;
        {
            // Recording resumes when `off` goes out of scope at the end of this block.
            const TUndoHistory::TPause off(s.sheet->History());
            unrecorded = Seconds([&] { transpose->trigger(); });
        }
        TMatrix& m = s.sheet->Document().MatrixOf(0);
        const double bare = Seconds([&] {
            m.Transpose(true);
            ShowInGrid(m, s.grid);
        });
        Line("in-place transpose, recorded", recorded, "not recorded", unrecorded);
        Line("in-place transpose, recorded", recorded, "engine + ShowInGrid", bare);
        // For example, 0.012 s recorded against 0.010 s unrecorded prints 20.0%.
        std::printf("recording adds %.1f%% to the transpose (%d steps kept, %.2f MiB recorded)\n",
                    100.0 * (recorded / unrecorded - 1), s.sheet->History().Count(),
                    s.sheet->History().Bytes() / 1048576.0);
        // This runs once, so it times a single undo.
        const double undo = Seconds([&] { s.sheet->Commands().UndoClick(); }, 1);
        Line("undo of an in-place transpose", undo, "the transpose itself", recorded);
    }
    {
        // A command that does not undo itself keeps the elements it replaced:
        // they take memory the process has not touched yet.
        TSheet s;
        QAction* multiply = s.sheet->MenuItem(QStringLiteral("N16"));
        const double recorded = Seconds([&] {
            // The answer is queued inside the timed work, one per trigger, because Seconds runs it
            // five times; the queueing is timed too.
            s.platform.QueueInput(QStringLiteral("1,5"));
            multiply->trigger();
        });
        double unrecorded = 0;
        {
            const TUndoHistory::TPause off(s.sheet->History());
            unrecorded = Seconds([&] {
                s.platform.QueueInput(QStringLiteral("1,5"));
                multiply->trigger();
            });
        }
        Line("in-place multiplication, recorded", recorded, "not recorded", unrecorded);
        std::printf("recording adds %.1f%% to the multiplication (%d steps kept, %.1f MiB recorded)\n",
                    100.0 * (recorded / unrecorded - 1), s.sheet->History().Count(),
                    s.sheet->History().Bytes() / 1048576.0);
    }
}
