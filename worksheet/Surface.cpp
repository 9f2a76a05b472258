#include "Surface.h"

#include <QChildEvent>
#include <QScrollArea>

TSurface::TSurface(QScrollArea* area) : QWidget(area), area_(area)
{
    area_->setWidget(this);
    area_->setWidgetResizable(true);
}

QList<QWidget*> TSurface::Items() const
{
    QList<QWidget*> items = AllItems();
    items.removeIf([](QWidget* w) { return w->isHidden(); });
    return items;
}

QList<QWidget*> TSurface::AllItems() const
{
    return findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

bool TSurface::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
        break;
    case QEvent::ChildRemoved:
        Fit();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TSurface::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        Fit();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TSurface::Fit()
{
    const QRect items = childrenRect();
    const QSize needed(std::max(items.right() + 1, 0), std::max(items.bottom() + 1, 0));
    if (minimumSize() == needed)
        return;
    setMinimumSize(needed);
    // Let the scroll area take the new minimum into account now.
    area_->setWidgetResizable(true);
}
