// A program for the recovery tests, killed by them when it says it is ready.
// Usage: autosave_child <state folder> work
//   works on a worksheet, has it autosaved, says "autosaved" and waits;
// Usage: autosave_child <state folder> restore
//   starts as the program does, answers Yes to every recovery question, says
//   "offered <n>" (how many copies it was offered) and "ready", and waits.

#include <QApplication>

#include <cstdio>
#include <cstring>

#include "MDIMain.h"
#include "ScriptedPlatform.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    ScriptedPlatform platform;
    platform.SetStateFolder(QString::fromLocal8Bit(argv[1]));
    const bool restore = std::strcmp(argv[2], "restore") == 0;
    for (int k = 0; restore && k < 8; ++k)
        platform.QueueConfirm(TAnswer::Yes);
    TForm3 frame(platform);
    frame.show();
    if (restore) {
        int offered = 0;
        for (const TShownPrompt& prompt : platform.Prompts())
            offered += prompt.Caption == QStringLiteral("Восстановление");
        std::printf("offered %d\nready\n", offered);
        std::fflush(stdout);
        return app.exec();
    }
    TForm1* sheet = frame.ActiveWorksheet();
    TMatrix m;
    m.SetSize(2, 2);
    m.Data.Items = {{1.5, -2}, {1.0 / 3, 4e-21}};
    m.Data.Name = "Работа";
    m.Data.Left = m.Data.Top = 30;
    sheet->AddMatrixTile(&m, QString(), false);
    sheet->Doc().File.SetName(QStringLiteral("/home/user/домашнее задание.hws"));
    frame.AutosaveNow();
    std::puts("autosaved");
    std::fflush(stdout);
    return app.exec();
}
