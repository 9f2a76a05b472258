#include "DragMove.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

// Lives on the target while it is being moved; the target holds the mouse
// grab so every move and the release come here, whichever child was pressed.
class TMouseFollower : public QObject {
public:
    TMouseFollower(QWidget* target, QPointF globalPress, std::function<void()> done)
        : QObject(target), target_(target), start_(target->pos()), press_(globalPress), done_(std::move(done))
    {
        target_->installEventFilter(this);
        target_->grabMouse();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            target_->move(start_ + (static_cast<QMouseEvent*>(event)->globalPosition() - press_).toPoint());
            return true;
        case QEvent::MouseButtonRelease: {
            target_->releaseMouse();
            target_->removeEventFilter(this);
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
