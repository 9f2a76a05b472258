/*
 * Adds one menu item of one of three kinds: a separator when the caption is "-", a named submenu,
 * or a plain action with an optional portable-text shortcut.
 */
#include "MenuTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                     const QString& shortcut, bool isSubmenu)
{
    QAction* action = nullptr;
    if (caption == QLatin1String("-")) {
        action = menu->addSeparator();
    } else if (isSubmenu) {
        QMenu* sub = menu->addMenu(caption);
        sub->setObjectName(name);
        action = sub->menuAction();
    } else {
        action = menu->addAction(caption);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
    }
    // The separator and submenu actions get the name as well, so each returned action can be
    // looked up by it.
    action->setObjectName(name);
    return action;
}
