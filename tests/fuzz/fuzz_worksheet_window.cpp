// Fuzzer entry past the file layer: the bytes are a worksheet file opened at
// start-up by a real worksheet window on the offscreen platform, so that its
// tiles and labels are built, shown and painted. Every prompt is answered
// with Cancel. Besides not crashing, the window must hold exactly what the
// decoder read: one tile per decoded matrix, one label per decoded label.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Errors.h"
#include "MainUnit.h"
#include "ScriptedPlatform.h"
#include "TilePanel.h"
#include "WorksheetFile.h"

namespace {

// Every question answered as Cancel answers it; every box taken as shown.
class TCancellingPlatform : public ScriptedPlatform {
public:
    QString InputBox(const QString&, const QString&, const QString& initial) override { return initial; }
    void MessageBox(const QString&, const QString&, TMsgIcon) override {}
    TAnswer Confirm(const QString&, const QString&) override { return TAnswer::No; }
    bool Question(const QString&, const QString&) override { return false; }
    int Choose(const QString&, const QString&, const QStringList&) override { return -1; }
};

struct TWorld {
    std::unique_ptr<QApplication> App;
    std::unique_ptr<TCancellingPlatform> Platform;
    std::unique_ptr<QMdiArea> Area;
    QString Path;
};

// Made once and never destroyed: Qt's own globals may be gone by the time
// static objects are, at the process's exit.
TWorld& World()
{
    static TWorld& world = *[] {
        auto* made = new TWorld;
        TWorld& w = *made;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_worksheet_window";
        static char* argv[] = {name, nullptr};
        w.App = std::make_unique<QApplication>(argc, argv);
        w.Platform = std::make_unique<TCancellingPlatform>();
        w.Area = std::make_unique<QMdiArea>();
        w.Area->resize(800, 600);
        w.Area->show();
        w.Path = QDir::temp().filePath(QStringLiteral("fuzz_worksheet_window_%1.hws").arg(QCoreApplication::applicationPid()));
        return made;
    }();
    return world;
}

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_worksheet_window: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TWorld& world = World();
    {
        QFile file(world.Path);
        Require(file.open(QIODevice::WriteOnly), "cannot write the input file");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // What the file layer makes of the bytes, for comparison.
    size_t matrices = 0;
    size_t labels = 0;
    bool readable = true;
    try {
        const TDecodedWorksheet decoded = DecodeWorksheetFile(world.Path.toStdString());
        matrices = decoded.Matrices.size();
        labels = decoded.Labels.size();
    } catch (const ERunError&) {
        readable = false;
    }

    TForm1* sheet = TForm1::CreateWorksheet(world.Area.get(), world.Path, *world.Platform, {});
    Require(sheet != nullptr, "no window");
    if (readable) {
        Require(size_t(sheet->MatrixList.Count()) == matrices, "tiles differ from the decoded matrices");
        Require(size_t(sheet->LabelList.Count()) == labels, "labels differ from the decoded labels");
        for (int i = 0; i < sheet->MatrixList.Count(); ++i)
            Require(sheet->Tile(i) != nullptr && sheet->Tile(i)->isVisible(), "a tile without its widget");
    } else {
        Require(sheet->MatrixList.Count() == 0 && sheet->LabelList.Count() == 0, "an unreadable file made items");
    }
    // Shown and painted, then gone.
    QCoreApplication::processEvents();
    sheet->SubWindow()->grab();
    delete sheet->SubWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    world.Platform->ClearLog();
    QFile::remove(world.Path);
    return 0;
}
