#include "PressLabel.h"

#include <QMouseEvent>

TPressLabel::TPressLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // A press drags or deletes; no context menu of its own or of the surface.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Labels and name strips hide what lies beneath them.
    setAutoFillBackground(true);
}

void TPressLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit Pressed(event);
}

void TPressLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit DoubleClicked(event);
}
