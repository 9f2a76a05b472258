#pragma once
// Where tiles and labels go when they are put in order: the rules alone, on
// rectangles, with no document and no widget.

#include <QList>
#include <QPoint>
#include <QRect>

#include <vector>

// The reading order of boxes: rows from top to bottom, each row left to
// right. A row is every box whose top lies above the middle of the row's
// first (topmost) box.
std::vector<int> ReadingOrder(const QList<QRect>& boxes);

// After boxes grew, the new top left corners that leave no two overlapping:
// each box, in reading order, moves right or down, whichever is shorter,
// just far enough to clear the boxes placed before it (`gap` between them).
// A box that overlaps nothing stays.
std::vector<QPoint> SpreadApart(const QList<QRect>& boxes, int gap);

// Every box in reading order, in rows from `origin` that are at most `width`
// wide (a wider box has a row of its own), `gap` apart.
std::vector<QPoint> Flow(const QList<QRect>& boxes, QPoint origin, int width, int gap);
