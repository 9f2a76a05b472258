// The README's screenshots, made from the program's own windows drawn
// offscreen with QWidget::grab: a worksheet with tiles, a label and a result
// tile whose comment shows in the status bar, and the same worksheet with a
// tile's menu open. scripts/screenshots.sh builds and runs it.
//
// QT_QPA_PLATFORM=offscreen make_screenshots <folder>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QStatusTipEvent>

#include <cstdio>

#include "MDIMain.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "ProgramIcon.h"
#include "ScriptedPlatform.h"
#include "Surface.h"
#include "TilePanel.h"

namespace {

// Lets the windows settle: layouts, moves and the first paint.
void Settle()
{
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();
}

TMatrix ByRows(const char* name, int cols, int rows, std::initializer_list<double> values, QPoint at)
{
    TMatrix m;
    m.SetSize(cols, rows);
    int k = 0;
    for (double v : values) {
        m.Data.Items[size_t(k % cols)][size_t(k / cols)] = v;
        ++k;
    }
    m.Data.Name = name;
    m.Data.Left = at.x();
    m.Data.Top = at.y();
    return m;
}

TMatrixGrid* GridOfTile(TForm1& sheet, const QString& name)
{
    for (int i = 0; i < sheet.MatrixList.Count(); ++i)
        if (sheet.MatrixList[i].String == name)
            return sheet.Tile(i)->Grid();
    return nullptr;
}

// The command `item` of the tile menu on the tile `name`, its result
// named `result` and placed at `at` on the surface.
void NewTileCommand(ScriptedPlatform& platform, TForm1& sheet, const QString& name, const char* item,
                    const QString& result, QPoint at)
{
    GridOfTile(sheet, name)->setFocus(Qt::OtherFocusReason);
    platform.QueueInput(result);
    platform.SetCursorPos(sheet.Surface()->mapToGlobal(at));
    sheet.MenuItem(QString::fromLatin1(item))->trigger();
    Settle();
}

bool Save(const QPixmap& shot, const QDir& folder, const char* name)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    const bool saved = shot.save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(QDir::toNativeSeparators(path)));
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screenshots <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Матрицы"));
    QApplication::setWindowIcon(ProgramIcon());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    ScriptedPlatform platform;
    platform.InstallEngineMessageHandler();
    TForm3 frame(platform);
    frame.show();
    QApplication::setActiveWindow(&frame);
    Settle();
    TForm1& sheet = *frame.ActiveWorksheet();
    sheet.Doc().File.SetName(QStringLiteral("система.hws"));
    sheet.FormActivate();

    sheet.AddLabelRecord({"Система A · X = B", 16, 10});
    const TMatrix a = ByRows("A", 3, 3, {2, 5, 0, 1, 3, 0, 0, 0, 4}, QPoint(16, 44));
    const TMatrix b = ByRows("B", 1, 3, {12, 7, 12}, QPoint(160, 44));
    sheet.AddMatrixTile(&a, QString(), false);
    sheet.AddMatrixTile(&b, QString(), false);
    NewTileCommand(platform, sheet, QStringLiteral("A"), "N19", QStringLiteral("A⁻¹"), QPoint(16, 170));
    NewTileCommand(platform, sheet, QStringLiteral("A"), "N20", QStringLiteral("Aᵀ"), QPoint(180, 170));

    // The mouse rests on the inverse: its comment shows in the status bar.
    TMatrixGrid* inverse = GridOfTile(sheet, QStringLiteral("A⁻¹"));
    QStatusTipEvent tip(inverse->statusTip());
    QCoreApplication::sendEvent(inverse, &tip);
    Settle();
    bool ok = Save(frame.grab(), folder, "worksheet.png");

    // A right-click on A: its grid has the focus and the tile menu is open at
    // "Матрица преобразования". Menus are windows of their own, drawn over
    // the frame where they stand.
    TMatrixGrid* grid = GridOfTile(sheet, QStringLiteral("A"));
    grid->setFocus(Qt::MouseFocusReason);
    QMenu* menu = sheet.PopupMenu1;
    menu->popup(grid->mapToGlobal(QPoint(60, 30)));
    Settle();
    QAction* item = sheet.MenuItem(QStringLiteral("N18"));
    menu->setActiveAction(item);
    item->menu()->popup(menu->mapToGlobal(menu->actionGeometry(item).topRight()));
    Settle();
    QPixmap shot = frame.grab();
    {
        QPainter painter(&shot);
        for (QMenu* open : {menu, item->menu()})
            painter.drawPixmap(frame.mapFromGlobal(open->pos()), open->grab());
    }
    item->menu()->hide();
    menu->hide();
    ok = Save(shot, folder, "tile-menu.png") && ok;
    return ok ? 0 : 1;
}
