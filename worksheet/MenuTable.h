#pragma once
// Menus built from tables that list each item as the design does: component
// name, the submenu it belongs to, caption, shortcut and handler.

#include <QHash>
#include <QString>

#include <functional>
#include <span>
#include <variant>

class QAction;
class QMenu;

template <class Handler> struct TMenuRow {
    const char* Name;
    const char* Parent;    // the submenu item it sits in; nullptr: top level
    const char* Caption;   // "-" makes a separator
    const char* Shortcut;  // portable key text, "" for none
    Handler OnClick;       // what the item runs; empty for submenus and separators
    bool Shown = true;     // initial state; a hidden item is also disabled
};

using TMenuItems = QHash<QString, QAction*>;

// Whether a row runs anything: a handler that is set, or a variant that holds
// more than its empty first alternative.
template <class Handler> bool HasCommand(const Handler& handler) { return bool(handler); }
template <class... T> bool HasCommand(const std::variant<T...>& run) { return run.index() != 0; }

// Adds one item to `menu`; a submenu item gets a QMenu of its own and the
// returned action is that menu's menuAction().
QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                     const QString& shortcut, bool isSubmenu);

// Builds the rows into `root` in table order and hands every item with a
// handler to `connect`. Returns the items by component name.
template <class Handler>
TMenuItems BuildMenu(QMenu* root, std::span<const TMenuRow<Handler>> rows,
                     const std::function<void(QAction*, const Handler&)>& connect);

#include "MenuTable.inl"
