// Eigenvalues through the worksheet's menus, as a student waits for them:
// - «По шагам» / «Собственные значения и векторы» of a 10 x 10 integer
//   matrix with integer eigenvalues, the largest solution written, from the
//   menu item to its window shown and painted;
// - «Вычислить» / «Собственные векторы» of 20 x 20 integer matrices, every
//   eigenvalue with the basis of its eigenspace exactly, from the menu item
//   to the message.
// The peer is SymPy's Matrix.eigenvects on the same matrix, in the same run.
// Process CPU time (every thread of ours, one thread of SymPy's), best of 7;
// the wall time beside it. One line per case: what, size, ours, the peer's,
// their ratio and the target. Fails (exit 1) when the peer does not run or
// a command shows no answer.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_spectra_gui

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMdiArea>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

#include "MainUnit.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "ScriptedPlatform.h"
#include "SpectrumCases.h"
#include "StepWindow.h"
#include "TilePanel.h"

namespace {

constexpr int kRuns = 7;
// A student waits for the window no longer than for any other command, and
// for a message less.
constexpr double kWindowTarget = 0.3;
constexpr double kMessageTarget = 0.2;

struct TFigures {
    double Cpu = 1e300;
    double Wall = 1e300;
};

// The best process CPU time and the best wall time of `runs` runs.
TFigures Best(const std::function<void()>& work, int runs)
{
    TFigures best;
    for (int k = 0; k < runs; ++k) {
        const std::clock_t cpu = std::clock();
        const auto wall = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - wall;
        best.Cpu = std::min(best.Cpu, double(std::clock() - cpu) / CLOCKS_PER_SEC);
        best.Wall = std::min(best.Wall, took.count());
    }
    return best;
}

// A worksheet with one plain tile "A" of `rows`, focused, as typed.
class TSheet {
public:
    explicit TSheet(const TIntegerRows& rows)
    {
        area_.resize(1000, 700);
        area_.show();
        sheet_ = TForm1::CreateWorksheet(&area_, QString(), platform_, {});
        TMatrix a = ExactOfRows(rows);
        a.MakePlain();
        a.Data.Name = "A";
        a.Data.Left = 10;
        a.Data.Top = 10;
        sheet_->AddMatrixTile(&a, QString(), false);
        sheet_->Tile(0)->Grid()->setFocus();
        QCoreApplication::processEvents();
    }
    QAction* Item(const char* name) const { return sheet_->MenuItem(QString::fromLatin1(name)); }
    TForm1& Form() const { return *sheet_; }
    ScriptedPlatform& Platform() { return platform_; }

private:
    ScriptedPlatform platform_;
    QMdiArea area_;
    TForm1* sheet_ = nullptr;
};

bool Report(const char* what, int n, const TFigures& ours, double peer, double target)
{
    if (peer < 0) {
        std::fprintf(stderr, "bench_spectra_gui: the peer /usr/bin/python3 with SymPy did not run\n");
        return false;
    }
    std::printf("%-48s %2d x %-2d %8.4f s %8.4f s %8.2f   target %.1f s%s   (wall %.4f s)\n", what, n, n, ours.Cpu,
                peer, ours.Cpu / peer, target, ours.Cpu <= target ? "" : "  (over)", ours.Wall);
    return true;
}

// The step solution from its menu item to its window painted.
bool StepWindowCase(const TIntegerRows& rows)
{
    TSheet sheet(rows);
    QAction* item = sheet.Item("StepsEigen");
    bool shown = true;
    const TFigures ours = Best(
        [&] {
            item->trigger();
            TStepWindow* window = sheet.Form().findChild<TStepWindow*>();
            shown = shown && window != nullptr;
            if (!window)
                return;
            window->grab();
            delete window;
        },
        kRuns);
    if (!shown || !sheet.Platform().Messages().empty()) {
        std::fprintf(stderr, "bench_spectra_gui: no solution window%s%s\n",
                     sheet.Platform().Messages().empty() ? "" : ": ",
                     sheet.Platform().Messages().empty() ? "" : qPrintable(sheet.Platform().Messages().front().Text));
        return false;
    }
    return Report("steps: eigenvalues and vectors, window painted", int(rows.size()), ours,
                  SympySeconds(rows, "a.eigenvects()", kRuns), kWindowTarget);
}

// «Собственные векторы» of «Вычислить» from its menu item to the message.
bool MessageCase(const char* what, const TIntegerRows& rows)
{
    TSheet sheet(rows);
    QAction* item = sheet.Item("ComputeEigenvectors");
    bool answered = true;
    const TFigures ours = Best(
        [&] {
            sheet.Platform().ClearLog();
            item->trigger();
            const auto& shown = sheet.Platform().Messages();
            answered = answered && shown.size() == 1 && shown.front().Icon == TMsgIcon::Information
                && shown.front().Text.startsWith(QStringLiteral("λ"));
        },
        kRuns);
    if (!answered) {
        std::fprintf(stderr, "bench_spectra_gui: «Собственные векторы» gave no answer for %s\n", what);
        return false;
    }
    return Report(what, int(rows.size()), ours, SympySeconds(rows, "a.eigenvects()", kRuns), kMessageTarget);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    std::printf("%-48s %-7s %10s %10s %8s   (ours: process CPU time, every thread; peer: SymPy eigenvects)\n",
                "case", "size", "ours", "SymPy", "ratio");
    bool ok = StepWindowCase(IntegerSpectrum(10));
    ok = ok && MessageCase("message: eigenvectors, integer eigenvalues", IntegerSpectrum(20));
    ok = ok && MessageCase("message: eigenvectors, defective, surds, cubic", MixedSpectrum());
    return ok ? 0 : 1;
}
