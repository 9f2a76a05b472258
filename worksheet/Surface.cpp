#include "Surface.h"

#include <QChildEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QScrollArea>

#include <algorithm>
#include <cstdint>

#include "DroppedFiles.h"
#include "MatrixFileKinds.h"
#include "MatrixGrid.h"

namespace {
// A drag the surface takes: local files, every one a matrix file.
bool TakesDrag(const QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    return !files.isEmpty() && std::all_of(files.begin(), files.end(), IsMatrixFile);
}

// Refused, a drag goes on to the widgets around: the frame takes worksheets.
void AnswerDrag(QDragMoveEvent* event)
{
    if (TakesDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}
} // namespace

QPoint ShownPosition(QPoint stored)
{
    const auto shown = [](int v) { return std::clamp(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); };
    return {shown(stored.x()), shown(stored.y())};
}

TSurface::TSurface(QScrollArea* area) : QWidget(area), area_(area)
{
    area_->setWidget(this);
    area_->setWidgetResizable(true);
    setAcceptDrops(true);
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

TMatrixGrid* TSurface::CellStamp()
{
    if (!stamp_) {
        // A child of the scroll area, not of the surface: it is no item, and
        // it has the fonts and colours the tiles' grids have.
        stamp_ = new TMatrixGrid(area_);
        stamp_->setObjectName(QStringLiteral("CellStamp"));
        stamp_->setAttribute(Qt::WA_DontShowOnScreen);
        stamp_->hide();
    }
    return stamp_;
}

void TSurface::HoldFit(bool hold)
{
    fitHeld_ = hold;
    if (!hold)
        Fit();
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
    if (fitHeld_)
        return;
    const QRect items = childrenRect();
    // A tile stored far out (a file may say anything) is reached no further
    // than a widget can grow.
    const auto reach = [](int start, int extent) {
        return int(std::clamp<int64_t>(int64_t(start) + extent, 0, QWIDGETSIZE_MAX));
    };
    const QSize needed(reach(items.x(), items.width()), reach(items.y(), items.height()));
    if (minimumSize() == needed)
        return;
    setMinimumSize(needed);
    // Let the scroll area take the new minimum into account now.
    area_->setWidgetResizable(true);
}

void TSurface::dragEnterEvent(QDragEnterEvent* event)
{
    AnswerDrag(event);
}

void TSurface::dragMoveEvent(QDragMoveEvent* event)
{
    AnswerDrag(event);
}

void TSurface::dropEvent(QDropEvent* event)
{
    if (!TakesDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit FilesDropped(DroppedFiles(event->mimeData()), event->position().toPoint());
}
