#include "DragMove.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace {

int followers = 0;

// Lives on the target while it is being moved. The press holds the mouse for
// the widget that was pressed (the panel or its label), so the application
// filter sees every move and the release, whichever of them receives them.
class TMouseFollower : public QObject {
public:
    TMouseFollower(QWidget* target, QPointF globalPress, std::function<void()> done)
        : QObject(target), target_(target), start_(target->pos()), press_(globalPress), done_(std::move(done))
    {
        qApp->installEventFilter(this);
        ++followers;
    }
    ~TMouseFollower() override { Stop(); }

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
            Stop();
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
    void Stop()
    {
        if (stopped_)
            return;
        stopped_ = true;
        if (qApp)
            qApp->removeEventFilter(this);
        --followers;
    }

    QWidget* target_;
    QPoint start_;
    QPointF press_;
    std::function<void()> done_;
    bool stopped_ = false;
};

} // namespace

void FollowMouse(QWidget* target, QPointF globalPress, std::function<void()> done)
{
    new TMouseFollower(target, globalPress, std::move(done));
}

bool MouseFollowing()
{
    return followers > 0;
}
