// The program: the frame window with one worksheet, opened with the file
// named on the command line (all parameters joined by spaces), if any.
//
// Test hook: with MATRICES_PRINT_TITLE_AND_QUIT=1 in the environment the
// program prints the active worksheet's window title to standard output once
// the event loop runs, and quits. The start-up smoke test relies on it.

#include "MDIMain.h"
#include "ProgramIcon.h"
#include "QtPlatform.h"
#include "Translations.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QTimer>

#include <cstdio>

namespace {

void PrintTitleAndQuit(const TForm3& frame)
{
    const QMdiSubWindow* window = frame.MdiArea()->currentSubWindow();
    const QString title = window ? ShownTitle(window) : QString();
    std::fputs(title.toUtf8().constData(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    QApplication::quit();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The title names the application; it is not added to window captions,
    // which show exactly what the windows set.
    QApplication::setApplicationName(QStringLiteral("Матрицы"));
    // Every window without an icon of its own shows this one: the frame and
    // each worksheet.
    QApplication::setWindowIcon(ProgramIcon());
    InstallQtTranslations(app);

    QtPlatform platform;
    platform.InstallEngineMessageHandler();

    TForm3 frame(platform, QApplication::arguments().mid(1));
    frame.show();

    if (qEnvironmentVariable("MATRICES_PRINT_TITLE_AND_QUIT") == QLatin1String("1"))
        QTimer::singleShot(0, &frame, [&frame] { PrintTitleAndQuit(frame); });

    return app.exec();
}
