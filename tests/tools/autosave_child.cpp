// A program that works on a worksheet, has it autosaved, and then waits to be
// killed: the autosave test starts it, kills it, and looks at what it left.
// Usage: autosave_child <state folder>

#include <QApplication>

#include <cstdio>

#include "MDIMain.h"
#include "ScriptedPlatform.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ScriptedPlatform platform;
    platform.SetStateFolder(QString::fromLocal8Bit(argv[1]));
    TForm3 frame(platform);
    frame.show();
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
