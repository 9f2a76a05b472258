#include "DragMove.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Lives on the target while it is being moved. The press holds the mouse for
// the widget that was pressed (the panel or its label), so the application
// filter sees every move and the release, whichever of them receives them.
class TMouseFollower : public QObject {
public:
    TMouseFollower(QWidget* target, QPointF globalPress, std::function<void()> done)
        : QObject(target), target_(target), start_(target->pos()), press_(globalPress), done_(std::move(done))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseMove:
            target_->move(start_ + (static_cast<QMouseEvent*>(event)->globalPosition() - press_).toPoint());
            return true;
        case QEvent::MouseButtonRelease: {
            qApp->removeEventFilter(this);
            // Nothing scrolls to the left of or above the surface's origin.
            target_->move(std::max(target_->x(), 0), std::max(target_->y(), 0));
            auto done = std::move(done_);
            deleteLater();
            if (done)
                done();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;   // other buttons pressed during the move
        default:
            return false;
        }
    }

private:
    QWidget* target_;
    QPoint start_;
    QPointF press_;
    std::function<void()> done_;
};

} // namespace

void FollowMouse(QWidget* target, QPointF globalPress, std::function<void()> done)
{
    new TMouseFollower(target, globalPress, std::move(done));
}
