// The worksheet window's menus, as tables.
#include "MainUnit.h"

#include <QAction>
#include <QMenu>

#include "Platform.h"

namespace {

using THandler = void (TForm1::*)();
using TRow = TMenuRow<THandler>;

// Worksheet menu (context menu of the surface). Items after a separator
// (N59 on) are our additions to the designed menu.
const TRow kPopupMenu3[] = {
    {"N26", nullptr, "Добавить", "", nullptr},
    {"N28", "N26", "Матрицу...", "Ctrl+M", &TForm1::N28Click},
    {"N29", "N26", "Текст...", "Ctrl+T", &TForm1::N29Click},
    {"N59", "N26", "-", "", nullptr},
    {"N60", "N26", "Матрицу из буфера обмена", "Ctrl+V", &TForm1::N60Click},
    {"N27", nullptr, "Очистить", "", &TForm1::N27Click},
    {"N61", nullptr, "-", "", nullptr},
    {"N62", nullptr, "Отменить", "Ctrl+Z", &TForm1::N62Click},
    {"N63", nullptr, "Повторить", "Ctrl+Y", &TForm1::N63Click},
};

// MainMenu1, menu "Файл" (N36), merged into the frame's menu bar.
const TRow kMainMenu1[] = {
    {"N42", nullptr, "Новый", "", &TForm1::N42Click},
    {"N38", nullptr, "Загрузить...", "Ctrl+O", &TForm1::N38Click},
    {"N41", nullptr, "Подгрузить...", "Ctrl+Alt+O", &TForm1::N41Click},
    {"N37", nullptr, "Сохранить...", "Ctrl+Alt+S", &TForm1::N37Click},
    {"N40", nullptr, "-", "", nullptr},
    {"N39", nullptr, "Выход", "", &TForm1::N39Click},
};

} // namespace

TMenuItems TForm1::AddMenu(QMenu* root, std::span<const TMenuRow<THandler>> rows)
{
    const TMenuItems items = BuildMenu<THandler>(root, rows, [this](QAction* action, const THandler& handler) {
        OnItem(action, [this, handler] { (this->*handler)(); });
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
        if (ItemReachable(item))
            Guarded(command);
    });
}

void TForm1::BuildMenus()
{
    BuildTileMenu();

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    AddMenu(PopupMenu3, kPopupMenu3);

    N36 = new QMenu(QStringLiteral("Файл"), this);
    N36->setObjectName(QStringLiteral("N36"));
    N36->menuAction()->setObjectName(QStringLiteral("N36"));
    AddMenu(N36, kMainMenu1);
}

QAction* TForm1::MenuItem(const QString& name) const
{
    return menuItems_.value(name);
}
