// Hostile input against time and memory: every worksheet file up to 1 MB of
// the hostile kinds loads or is refused within 0.5 s and 200 MB, and so is a
// text import with a first line of 60 million tabs; a product of two
// 2500 x 2500 matrices stops within 0.2 s of its cancel.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_hostile

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "Cancel.h"
#include "FileOp.h"
#include "MainUnit.h"
#include "Matrix.h"
#include "ScriptedPlatform.h"

namespace {

// Writes v as four bytes, lowest first; 258 gives 02 01 00 00.
std::string Le32(int32_t v)
{
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k)
        b[size_t(k)] = char((uint32_t(v) >> (8 * k)) & 0xFF);
    return b;
}

// A record of 4 + 4 + 256 + 256 + 4 + 4 = 528 bytes: cols, rows, a 256-byte field starting with
// byte 1 then 'E', a zeroed 256-byte field, and two 10s; no element bytes follow, whatever the
// dimensions.
std::string EmptyRecord(int32_t cols, int32_t rows)
{
    std::string name(256, '\0');
    name[0] = 1;
    name[1] = 'E';
    return Le32(cols) + Le32(rows) + name + std::string(256, '\0') + Le32(10) + Le32(10);
}

void Line(const char* what, double seconds, double peak, const std::string& outcome)
{
    std::printf("%-44s %8.3f s  peak +%7.1f MiB  %s\n", what, seconds, peak, outcome.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir dir;
    ScriptedPlatform platform;
    QMdiArea area;
    area.resize(1000, 700);
    area.show();

    struct TCase {
        const char* What;
        std::string Matrices;
    };
    // 4 + 1985 × 528 = 1 048 084 bytes, just under 2^20, each record declaring 16384 columns of
    // nothing.
    std::string wide = Le32(1985);
    for (int k = 0; k < 1985; ++k)
        wide += EmptyRecord(16384, 0);
    // Every case has one dimension zero or a count far beyond the records present: the last
    // declares 2^31 - 1 records but holds one.
    const TCase cases[] = {
        {"record of 0 x 2147483647", Le32(1) + EmptyRecord(INT32_MAX, 0)},
        {"record of 0 x 10^9", Le32(1) + EmptyRecord(1000000000, 0)},
        {"record of 10^8 x 0", Le32(1) + EmptyRecord(0, 100000000)},
        {"1985 records of 16384 x 0 (1 MB)", wide},
        {"a count of 2^31 - 1 records", Le32(INT32_MAX) + EmptyRecord(1, 1)},
    };
    std::printf("%-44s %10s  %17s  %s\n", "case", "time", "memory", "outcome");
    for (const TCase& c : cases) {
        const QString path = dir.filePath(QStringLiteral("hostile.hws"));
        // The matrix bytes are packed with an empty second part and written to the same path on
        // every case.
        const std::string bytes = EncodeContainer(c.Matrices, "");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), qint64(bytes.size()));
        file.close();
        // A fresh worksheet per case, so the tile count reflects only this load; it is deleted
        // again at the end of the loop.
        TForm1* sheet = TForm1::CreateWorksheet(&area, QString(), platform, {});
        platform.ClearLog();
        const double before = ProcessMemory().Peak;
        std::optional<QString> damage;
        // processEvents runs inside the timing, so work posted by the load counts too; damage is
        // set only when LoadWorksheet refuses the file.
        const double seconds = BestSeconds([&] {
            sheet->Guarded([&] { damage = sheet->LoadWorksheet(path); });
            QCoreApplication::processEvents();
        });
        const std::string outcome = std::to_string(sheet->MatrixList.Count()) + " tiles"
                                    + (damage ? ", refused: …" + damage->right(60).toStdString() : std::string());
        Line(c.What, seconds, ProcessMemory().Peak - before, outcome);
        // Deleting the parent widget and then delivering DeferredDelete events disposes of objects
        // queued with deleteLater before the next case measures memory.
        delete sheet->parentWidget();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    {
        // A text import whose first line holds 60 million tabs.
        const std::string path = dir.filePath(QStringLiteral("tabs.txt")).toStdString();
        {
            std::ofstream out(path, std::ios::binary);
            const std::string tabs(1 << 20, '\t');
            // 60000000 / 1048576 is 57, plus 1 gives 58 blocks, 60 817 408 tabs in all, then a
            // newline, "1" and a newline.
            for (int k = 0; k < 60000000 / (1 << 20) + 1; ++k)
                out << tabs;
            out << "\n1\n";
        }
        const double before = ProcessMemory().Peak;
        TMatrix m;
        const double seconds = BestSeconds([&] { m.LoadFromText(path); });
        Line("text import, 60 million tabs", seconds, ProcessMemory().Peak - before,
             m.HasError(false) ? "refused: " + m.ErrorText.substr(0, 40) + "..." : "READ");
    }

    {
        // Cancel of a product of two 2500 x 2500 matrices, 0.3 s after it started.
        TMatrix a = RandomMatrix(2500, 2500, 1);
        const TMatrix b = RandomMatrix(2500, 2500, 2);
        std::atomic<bool> cancel{false};
        std::atomic<bool> ended{false};
        std::chrono::steady_clock::time_point endedAt;
        // The scope ties the flag to this thread's product; ECancelled is swallowed so that
        // endedAt is stamped however the product ends.
        std::thread worker([&] {
            const TCancelScope scope(&cancel);
            try {
                a.Product(b, false);
            } catch (const ECancelled&) {
            }
            endedAt = std::chrono::steady_clock::now();
            ended = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Stamped before the flag is set, so took covers everything from the request to the
        // worker's end.
        const auto cancelledAt = std::chrono::steady_clock::now();
        cancel = true;
        // Joining first makes the worker's endedAt visible here before it is read.
        worker.join();
        const double took = std::chrono::duration<double>(endedAt - cancelledAt).count();
        Line("product 2500 x 2500, cancelled after 0.3 s", took, 0.0, took <= 0.2 ? "within 0.2 s" : "TOO SLOW");
    }
    return 0;
}
