// «Отмена» that stops: long work cancelled through the real platform, with
// the process's CPU time and resident memory measured before it started and
// in the half second after the cancel. A 6000 x 6000 product looks at its
// cancel flag every block of rows; an exact inverse of a 300 x 300 matrix
// (FLINT, which never looks at one) runs in a child process that the cancel
// kills. Target: within 0.5 s of the cancel the process works no more (under
// 0.05 s of CPU in the next half second) and holds no more memory than
// before (within 8 MiB).
// Run: QT_QPA_PLATFORM=offscreen bench_cancel

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include "BenchSupport.h"
#include "ComputePaths.h"
#include "Matrix.h"
#include "QtPlatform.h"

namespace {

// Clicks «Отмена» of the progress window `after` ms after the work began.
void CancelAfter(int after, QElapsedTimer& clock, qint64& cancelledAt)
{
    auto* watcher = new QTimer;
    watcher->setInterval(10);
    QObject::connect(watcher, &QTimer::timeout, [watcher, after, &clock, &cancelledAt] {
        if (clock.elapsed() < after)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
                cancelledAt = clock.elapsed();
                progress->findChild<QPushButton*>()->click();
                watcher->stop();
                watcher->deleteLater();
                return;
            }
    });
    watcher->start();
}

// Runs `work` as the commands do and cancels it; prints the figures.
template <class Compute>
bool Measure(const char* what, const TMatrix& operand, Compute compute)
{
    QtPlatform platform;
    const double cpuBefore = ProcessCpuSeconds();
    const double residentBefore = ProcessMemory().Resident;
    QElapsedTimer clock;
    clock.start();
    qint64 cancelledAt = -1;
    CancelAfter(1500, clock, cancelledAt);
    const auto result = Computed(platform, QString::fromUtf8(what), operand, compute);
    const qint64 returnedAt = clock.elapsed();
    // What the process does and holds half a second after the cancel; the
    // window's thread waits idle meanwhile, as the user's program would.
    const auto idle = [](qint64 ms) {
        QEventLoop loop;
        QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
        loop.exec();
    };
    idle(std::max<qint64>(0, cancelledAt + 500 - clock.elapsed()));
    const double cpuSettled = ProcessCpuSeconds();
    const double residentAfter = ProcessMemory().Resident;
    idle(500);
    const double cpuAfter = ProcessCpuSeconds() - cpuSettled;
    const bool pass = !result && cancelledAt >= 0 && cpuAfter < 0.05 && residentAfter - residentBefore < 8.0;
    std::printf("%-40s returned %4lld ms after the cancel; CPU in the next 0.5 s %.3f s; resident %.1f -> %.1f MiB "
                "(used %.1f s of CPU before)  %s\n",
                what, (long long)(returnedAt - cancelledAt), cpuAfter, residentBefore, residentAfter,
                cpuSettled - cpuBefore, pass ? "PASS" : "FAIL");
    return pass;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool pass = true;
    {
        const TMatrix a = RandomMatrix(6000, 6000, 1);
        auto b = std::make_shared<const TMatrix>(RandomMatrix(6000, 6000, 2));
        pass &= Measure("product 6000 x 6000", a, [b](TMatrix& m) { return std::shared_ptr<TMatrix>(m.Product(*b, false)); });
    }
    {
        TMatrix exact;
        exact.SetSize(300, 300);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> small(-9, 9);
        for (auto& column : exact.Data.Items)
            for (double& v : column)
                v = small(random);
        exact.MakeExact();
        pass &= Measure("exact inverse 300 x 300", exact, [](TMatrix& m) { return std::shared_ptr<TMatrix>(m.ExactInverse()); });
    }
    return pass ? 0 : 1;
}
