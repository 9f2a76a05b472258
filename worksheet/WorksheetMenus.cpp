// The worksheet window's menus, as tables, and how an item runs what its row names.
#include "MainUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "Arrangement.h"
#include "FileCommands.h"
#include "GridIO.h"
#include "MatrixGrid.h"
#include "NumberFormat.h"
#include "Platform.h"
#include "StepWindow.h"
#include "Surface.h"
#include "TilePanel.h"

namespace {

using TRow = TMenuRow<TForm1::TRun>;

// Worksheet menu (context menu of the surface). Items after a separator are
// our additions to the designed menu.
const TRow kPopupMenu3[] = {
    {"N26", nullptr, "Добавить",                 "",       {}},
    {"N28", "N26",   "Матрицу...",               "Ctrl+M", &TSheetCommands::N28Click},
    {"N29", "N26",   "Текст...",                 "Ctrl+T", &TSheetCommands::N29Click},
    {"PasteSeparator", "N26", "-",               "",       {}},
    {"PasteMatrix", "N26", "Матрицу из буфера обмена", "Ctrl+V", &TSheetCommands::PasteMatrixClick},
    {"N27", nullptr, "Очистить",                 "",       &TSheetCommands::N27Click},
    {"UndoSeparator", nullptr, "-",              "",       {}},
    {"Undo", nullptr, "Отменить",                "Ctrl+Z", &TSheetCommands::UndoClick},
    {"Redo", nullptr, "Повторить",               "Ctrl+Y", &TSheetCommands::RedoClick},
    {"ViewSeparator", nullptr, "-",              "",       {}},
    {"View", nullptr, "Вид",                     "",       {}},
    {"CellDigits3", "View", "3 значащие цифры",  "",       TForm1::TCellDigits{3}},
    {"CellDigits6", "View", "6 значащих цифр",   "",       TForm1::TCellDigits{6}},
    {"CellDigits10", "View", "10 значащих цифр", "",       TForm1::TCellDigits{10}},
    {"CellDigits15", "View", "15 значащих цифр", "",       TForm1::TCellDigits{15}},
    {"TilesSeparator", nullptr, "-",             "",       {}},
    {"NextTile", nullptr, "Следующая матрица",   "F6",     &TSheetCommands::NextTileClick},
    {"PreviousTile", nullptr, "Предыдущая матрица", "Shift+F6", &TSheetCommands::PreviousTileClick},
    {"ArrangeTiles", nullptr, "Упорядочить матрицы", "",   &TSheetCommands::ArrangeClick},
};

// MainMenu1, menu "Файл" (N36), merged into the frame's menu bar.
const TRow kMainMenu1[] = {
    {"N42", nullptr, "Новый",         "",           &TSheetCommands::N42Click},
    {"N38", nullptr, "Загрузить...",  "Ctrl+O",     &TSheetCommands::N38Click},
    {"N41", nullptr, "Подгрузить...", "Ctrl+Alt+O", &TSheetCommands::N41Click},
    {"N37", nullptr, "Сохранить...",  "Ctrl+Alt+S", &TSheetCommands::N37Click},
    {"N40", nullptr, "-",             "",           {}},
    {"N39", nullptr, "Выход",         "",           &TSheetCommands::N39Click},
    {"SaveSeparator", nullptr, "-",   "",           {}},
    {"Save", nullptr, "Сохранить",    "Ctrl+S",     &TSheetCommands::SaveClick},
};

} // namespace

TMenuItems TForm1::AddMenu(QMenu* root, std::span<const TMenuRow<TRun>> rows)
{
    const TMenuItems items = BuildMenu<TRun>(root, rows, [this](QAction* action, const TRun& run) {
        std::visit(
            [&](auto row) {
                if constexpr (std::is_pointer_v<decltype(row)>)
                    rowItems_.insert(row, action);
                if constexpr (std::is_same_v<decltype(row), TCellDigits>) {
                    // One of the digit counts is chosen at a time.
                    action->setCheckable(true);
                    action->setData(row.Digits);
                    if (!digitItems_)
                        digitItems_ = new QActionGroup(this);
                    digitItems_->addAction(action);
                }
            },
            run);
        OnItem(action, [this, action, run] { commands_.Run(action->text(), run); });
    });
    for (auto it = items.begin(); it != items.end(); ++it)
        menuItems_.insert(it.key(), it.value());
    for (const auto& row : rows)
        if (row.Parent)
            parentItems_.insert(items.value(QString::fromUtf8(row.Name)), items.value(QString::fromUtf8(row.Parent)));
    return items;
}

void TForm1::OnItem(QAction* item, std::function<void()> command)
{
    connect(item, &QAction::triggered, this, [this, item, command = std::move(command)] {
        if (!ItemReachable(item))
            return;
        // A menu opened by a right-click says where the command's tiles go;
        // a shortcut leaves that to the mouse.
        const std::optional<QPoint> outer = std::exchange(commandPlace_, menuPlace_);
        // A failure names the command.
        platform_.Guard(command, item->text());
        commandPlace_ = outer;
    });
}

void TForm1::NoteMenuPlace(QPoint global)
{
    menuPlace_ = surface_->mapFromGlobal(global);
}

QList<QAction*> TForm1::ShortcutsOf(QMenu* menu)
{
    // Every item with a shortcut acts while the widget that carries it, or a
    // widget inside that one, has the focus: the one place shortcut contexts are set.
    QList<QMenu*> menus = menu->findChildren<QMenu*>();
    menus << menu;
    QList<QAction*> shortcuts;
    for (QMenu* m : menus)
        for (QAction* action : m->actions())
            if (!action->shortcut().isEmpty()) {
                action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                shortcuts << action;
            }
    return shortcuts;
}

void TForm1::BuildMenus()
{
    BuildTileMenu();

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    AddMenu(PopupMenu3, kPopupMenu3);
    // A menu's place lasts while its command runs, prompts included, and no longer.
    for (QMenu* menu : {PopupMenu1, PopupMenu3})
        connect(menu, &QMenu::aboutToHide, this,
                [this] { QMetaObject::invokeMethod(this, [this] { menuPlace_.reset(); }, Qt::QueuedConnection); });
    // "Повторить" answers both of the usual keys.
    MenuItem(QStringLiteral("Redo"))->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // "&": Alt and the letter open it from the keyboard; the caption shows "Файл".
    N36 = new QMenu(QStringLiteral("&Файл"), this);
    N36->setObjectName(QStringLiteral("N36"));
    N36->menuAction()->setObjectName(QStringLiteral("N36"));
    AddMenu(N36, kMainMenu1);
    // The files opened or saved last, read afresh whenever "Файл" opens:
    // the list is shared with every other worksheet, and an empty list keeps
    // its item disabled, so its own menu would never open to learn better.
    QMenu* recent = N36->addMenu(QStringLiteral("Последние файлы"));
    recent->setObjectName(QStringLiteral("RecentFiles"));
    recent->menuAction()->setObjectName(QStringLiteral("RecentFiles"));
    menuItems_.insert(QStringLiteral("RecentFiles"), recent->menuAction());
    connect(N36, &QMenu::aboutToShow, this, &TForm1::ShowRecentFiles);
    ShowRecentFiles();
}

void TForm1::ShowRecentFiles()
{
    QMenu* recent = MenuItem(QStringLiteral("RecentFiles"))->menu();
    recent->clear();
    const QStringList files = RecentFiles(platform_);
    int number = 0;
    for (const QString& path : files) {
        QAction* item = recent->addAction(QStringLiteral("&%1 %2").arg(++number).arg(FileNamePart(path)));
        item->setToolTip(path);
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { Guarded([&] { commands_.OpenRecent(path); }); });
    }
    recent->menuAction()->setEnabled(!files.isEmpty());
}

QAction* TForm1::MenuItem(const QString& name) const
{
    return menuItems_.value(name);
}

void TForm1::ShowCellDigits()
{
    // Every grid refits its columns to the texts; typed texts stay. Tiles
    // that grew into their neighbours move apart (one step of this worksheet).
    for (TTilePanel* tile : tiles_)
        if (tile)
            tile->FitCells();
    if (digitItems_ && !doc_.Sheet.IsEmpty())
        Guarded([this] { SpreadOverlapping(doc_.Context, QStringLiteral("Раздвинуть матрицы")); });
    for (QAction* item : digitItems_->actions())
        item->setChecked(item->data().toInt() == TCellFormat::Instance().Digits());
}
