// Template part of MenuTable.h.
#include <QAction>
#include <QMenu>

template <class Handler>
TMenuItems BuildMenu(QMenu* root, std::span<const TMenuRow<Handler>> rows,
                     const std::function<void(QAction*, const Handler&)>& connect)
{
    auto isParent = [&](const char* name) {
        for (const auto& row : rows)
            if (row.Parent && QString::fromUtf8(row.Parent) == QString::fromUtf8(name))
                return true;
        return false;
    };

    TMenuItems items;
    for (const auto& row : rows) {
        QMenu* host = root;
        if (row.Parent)
            host = items.value(QString::fromUtf8(row.Parent))->menu();
        QAction* action = AddMenuItem(host, QString::fromUtf8(row.Name), QString::fromUtf8(row.Caption),
                                      QString::fromUtf8(row.Shortcut), isParent(row.Name));
        items.insert(action->objectName(), action);
        action->setVisible(row.Shown);
        action->setEnabled(row.Shown);
        if (HasCommand(row.OnClick))
            connect(action, row.OnClick);
    }
    return items;
}
