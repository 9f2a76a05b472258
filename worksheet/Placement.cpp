#include "Placement.h"

#include <algorithm>
#include <cmath>

namespace {

bool Free(const QRect& box, const QList<QRect>& taken)
{
    return std::none_of(taken.begin(), taken.end(), [&](const QRect& other) { return box.intersects(other); });
}

} // namespace

QPoint FreeRoom(QPoint wanted, QSize size, QRect visible, const QList<QRect>& taken, int step)
{
    // Into view first: the box's right and bottom edges, then its top left corner.
    const int maxX = std::max(visible.left(), visible.left() + visible.width() - size.width());
    const int maxY = std::max(visible.top(), visible.top() + visible.height() - size.height());
    const QPoint start(std::clamp(wanted.x(), visible.left(), maxX), std::clamp(wanted.y(), visible.top(), maxY));
    if (Free(QRect(start, size), taken))
        return start;
    QPoint best = start;
    double bestDistance = -1;
    for (int dy = 0; start.y() + dy <= maxY; dy += step) {
        if (bestDistance >= 0 && dy >= bestDistance)
            break;
        for (int dx = 0; start.x() + dx <= maxX; dx += step) {
            const double distance = std::hypot(double(dx), double(dy));
            if (bestDistance >= 0 && distance >= bestDistance)
                break;
            const QPoint at = start + QPoint(dx, dy);
            if (Free(QRect(at, size), taken)) {
                best = at;
                bestDistance = distance;
                break;
            }
        }
    }
    if (bestDistance >= 0)
        return best;
    // No room in view: below it, row by row, where room is sure to be below
    // everything; the view scrolls there.
    int bottom = start.y();
    for (const QRect& other : taken)
        bottom = std::max(bottom, other.bottom() + 1);
    for (int y = maxY + step; y <= bottom; y += step)
        for (int x = visible.left(); x <= maxX; x += step)
            if (Free(QRect(QPoint(x, y), size), taken))
                return {x, y};
    return {visible.left(), bottom + step};
}
