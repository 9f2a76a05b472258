// Step-by-step solutions: a 10 x 10 Gauss–Jordan inverse of small fractions,
// the largest solution written, from the menu item to its window shown and
// painted, and its parts (the solution, its HTML, the window). One line per
// case: what, size, seconds (best of the runs), and the time aimed at.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_steps

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMdiArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>

#include <cstdio>

#include "BenchSupport.h"
#include "MainUnit.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "ScriptedPlatform.h"
#include "StepDocument.h"
#include "StepTexts.h"
#include "StepWindow.h"
#include "TilePanel.h"

namespace {

constexpr int kRuns = 5;
// A student waits for the window no longer than for any other command.
constexpr double kWindowTarget = 0.3;

void Report(const char* what, int n, double seconds, double target = 0)
{
    if (target > 0)
        std::printf("%-44s %3d x %-3d %8.4f s   target %.1f s%s\n", what, n, n, seconds, target,
                    seconds <= target ? "" : "  (over)");
    else
        std::printf("%-44s %3d x %-3d %8.4f s\n", what, n, n, seconds);
}

// A 10 x 10 matrix of small fractions that has an inverse.
TMatrix InvertibleFractions(int n)
{
    for (unsigned seed = 1;; ++seed) {
        TMatrix m = SmallFractions(n, seed);
        TMatrix probe = m;
        const std::optional<TFraction> det = probe.DeterminantFraction();
        if (det && det->Numerator != "0") {
            m.Data.Name = "A";
            m.Data.Left = 10;
            m.Data.Top = 10;
            return m;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const int n = kMaxStepSize;
    const TMatrix source = InvertibleFractions(n);

    std::optional<TStepSolution> solution;
    Report("solution (engine)", n, BestSeconds([&] {
               TMatrix a = source;
               solution = SolveBySteps(TStepMethod::InverseGaussJordan, a);
           }, kRuns));
    if (!solution) {
        std::printf("the engine refused the matrix\n");
        return 0;
    }
    std::printf("  %zu steps\n", solution->Steps.size());
    std::string html;
    Report("HTML text", n, BestSeconds([&] { html = StepSolutionHtml(*solution); }, kRuns));
    std::printf("  %zu bytes\n", html.size());
    // The window's document laid out, against the same solution as Qt's rich
    // text (a table per fraction), which the window does not use.
    const auto shared = std::make_shared<const TStepSolution>(*solution);
    const double own = BestSeconds([&] {
        const std::unique_ptr<QTextDocument> document = StepDocument(shared);
        document->setTextWidth(800);
        document->size();
    }, kRuns);
    const QString htmlText = QString::fromStdString(html);
    const double richText = BestSeconds([&] {
        QTextDocument document;
        document.setHtml(htmlText);
        document.setTextWidth(800);
        document.size();
    });
    std::printf("%-44s %3d x %-3d %8.4f s   rich text %8.4f s   ratio %6.3f\n", "document laid out", n, n, own, richText,
                own / richText);

    ScriptedPlatform platform;
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    TForm1* sheet = TForm1::CreateWorksheet(&area, QString(), platform, {});
    sheet->AddMatrixTile(&source, QString(), false);
    TMatrixGrid* grid = sheet->Tile(0)->Grid();
    grid->setFocus();
    QCoreApplication::processEvents();
    QAction* item = sheet->MenuItem(QStringLiteral("StepsInverseGaussJordan"));

    // The menu item to the window on screen: solved, written, laid out as far
    // as it shows, painted.
    double fullLayout = 1e300;
    Report("menu item to window shown and painted", n, BestSeconds([&] {
               item->trigger();
               TStepWindow* window = sheet->findChild<TStepWindow*>();
               if (!window)
                   return;
               window->grab();
               // Then the rest of the document, as a reader scrolling to the answer sees it.
               fullLayout = std::min(fullLayout, BestSeconds([&] {
                   QTextBrowser* browser = window->Browser();
                   browser->document()->documentLayout()->documentSize();
                   browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
                   window->grab();
               }));
               delete window;
           }, kRuns), kWindowTarget);
    Report("  then scrolled to the answer and painted", n, fullLayout);
    if (!platform.Messages().empty())
        std::printf("  message: %s\n", qPrintable(platform.Messages().front().Text));
    return 0;
}
