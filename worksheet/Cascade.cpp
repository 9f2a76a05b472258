/*
 * Moves the last position one step down and right, and returns to the top left when the step
 * leaves more than half the window outside the area or goes negative.
 */
#include "Cascade.h"

QPoint NextCascadePosition(QPoint last, int step, QSize window, QSize area)
{
    const QPoint next = last + QPoint(step, step);
    const bool halfOut = next.x() + window.width() / 2 > area.width() || next.y() + window.height() / 2 > area.height();
    return halfOut || next.x() < 0 || next.y() < 0 ? QPoint(0, 0) : next;
}
