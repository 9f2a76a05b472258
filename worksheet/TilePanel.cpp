#include "TilePanel.h"

#include <QMouseEvent>
#include <QPainter>

TTilePanel::TTilePanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // An upper tile hides what lies beneath it.
    setAutoFillBackground(true);
}

QString TTilePanel::Title() const
{
    return label_ ? label_->text() : QString();
}

void TTilePanel::SetTitle(const QString& title)
{
    if (!label_)
        return;
    label_->setText(title);
    label_->adjustSize();
}

void TTilePanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The whole name strip is marked, not only the name's own box.
    if (current_)
        painter.fillRect(QRect(1, 1, width() - 2, 15), palette().brush(QPalette::Highlight));
    if (exact_) {
        QFont small = font();
        small.setPixelSize(9);
        small.setItalic(true);
        painter.setFont(small);
        painter.setPen(palette().color(current_ ? QPalette::HighlightedText : QPalette::WindowText));
        painter.drawText(QRect(1, 1, width() - 4, 15), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("p/q"));
    }
}

void TTilePanel::SetExact(bool exact)
{
    if (exact == exact_)
        return;
    exact_ = exact;
    setToolTip(exact ? QStringLiteral("Точные дроби") : QString());
    update();
}

void TTilePanel::SetCurrent(bool current)
{
    current_ = current;
    update();
    if (!label_)
        return;
    label_->setBackgroundRole(current ? QPalette::Highlight : QPalette::Window);
    label_->setForegroundRole(current ? QPalette::HighlightedText : QPalette::WindowText);
}

void TTilePanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit Pressed(event);
}
