/*
 * Orders and places rectangles by index: ReadingOrder gives the order that SpreadApart and Flow
 * both walk, and each of those returns new top left corners indexed like its input.
 */
#include "Layout.h"

#include <algorithm>
#include <numeric>

std::vector<int> ReadingOrder(const QList<QRect>& boxes)
{
    std::vector<int> byTop(size_t(boxes.size()));
    std::iota(byTop.begin(), byTop.end(), 0);
    // Sorting by top, then left, makes each row's head the topmost of the boxes still left.
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) {
        return boxes[a].top() < boxes[b].top() || (boxes[a].top() == boxes[b].top() && boxes[a].left() < boxes[b].left());
    });
    std::vector<int> order;
    order.reserve(byTop.size());
    size_t first = 0;
    while (first < byTop.size()) {
        const QRect& head = boxes[byTop[first]];
        // A box joins the row when its top is at most this middle: a head at top 10 with height 20
        // gives 20, so a box at top 20 joins and one at 21 begins the next row.
        const int middle = head.top() + head.height() / 2;
        size_t end = first + 1;
        while (end < byTop.size() && boxes[byTop[end]].top() <= middle)
            ++end;
        std::vector<int> row(byTop.begin() + std::ptrdiff_t(first), byTop.begin() + std::ptrdiff_t(end));
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return boxes[a].left() < boxes[b].left(); });
        order.insert(order.end(), row.begin(), row.end());
        first = end;
    }
    return order;
}

std::vector<QPoint> SpreadApart(const QList<QRect>& boxes, int gap)
{
    std::vector<QPoint> corners(size_t(boxes.size()));
    QList<QRect> placed;
    for (const int k : ReadingOrder(boxes)) {
        QRect box = boxes[k];
        // Each move clears one box; a box placed further on may need another.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRect& other : placed) {
                // The other box is widened by gap to the right and down, so a box nearer than gap
                // counts as overlapping.
                if (!box.intersects(other.adjusted(0, 0, gap, gap)))
                    continue;
                // With the other box spanning 0 to 99, gap 10 and the box's left at 50, right is
                // 60 and the box moves to left 110; a tie moves it right.
                const int right = other.right() + 1 + gap - box.left();
                const int down = other.bottom() + 1 + gap - box.top();
                if (right <= down)
                    box.moveLeft(box.left() + right);
                else
                    box.moveTop(box.top() + down);
                moved = true;
                break;
            }
        }
        placed << box;
        corners[size_t(k)] = box.topLeft();
    }
    return corners;
}

std::vector<QPoint> Flow(const QList<QRect>& boxes, QPoint origin, int width, int gap)
{
    std::vector<QPoint> corners(size_t(boxes.size()));
    int x = origin.x();
    int y = origin.y();
    int rowHeight = 0;
    for (const int k : ReadingOrder(boxes)) {
        const QSize size = boxes[k].size();
        // Wrapping needs x past the origin, so a box wider than width starts a row alone rather
        // than leaving an empty row.
        if (x > origin.x() && x + size.width() > origin.x() + width) {
            x = origin.x();
            y += rowHeight + gap;
            rowHeight = 0;
        }
        corners[size_t(k)] = QPoint(x, y);
        x += size.width() + gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return corners;
}
