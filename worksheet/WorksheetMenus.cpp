// The worksheet window's menus, as tables.
#include "MainUnit.h"

#include <QAction>
#include <QMenu>

#include "Platform.h"

namespace {

using THandler = void (TForm1::*)();
using TRow = TMenuRow<THandler>;

// Worksheet menu (context menu of the surface).
const TRow kPopupMenu3[] = {
    {"N26", nullptr, "Добавить", "", nullptr},
    {"N28", "N26", "Матрицу...", "Ctrl+M", &TForm1::N28Click},
    {"N29", "N26", "Текст...", "Ctrl+T", &TForm1::N29Click},
    {"N27", nullptr, "Очистить", "", &TForm1::N27Click},
};

// MainMenu1, menu "Файл" (N36), merged into the frame's menu bar. Its
// document commands are connected where they are implemented.
const TRow kMainMenu1[] = {
    {"N42", nullptr, "Новый", "", nullptr},
    {"N38", nullptr, "Загрузить...", "Ctrl+O", nullptr},
    {"N41", nullptr, "Подгрузить...", "Ctrl+Alt+O", nullptr},
    {"N37", nullptr, "Сохранить...", "Ctrl+Alt+S", nullptr},
    {"N40", nullptr, "-", "", nullptr},
    {"N39", nullptr, "Выход", "", nullptr},
};

} // namespace

TMenuItems TForm1::AddMenu(QMenu* root, std::span<const TMenuRow<THandler>> rows)
{
    const TMenuItems items = BuildMenu<THandler>(root, rows, [this](QAction* action, const THandler& handler) {
        connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    });
    for (auto it = items.begin(); it != items.end(); ++it)
        menuItems_.insert(it.key(), it.value());
    return items;
}

void TForm1::BuildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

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
