#pragma once
// Where a new tile goes: near the wanted point, fully in view, on free room.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The top left corner nearest `wanted`, reached by moving right or down only
// in steps of `step`, where a box of `size` lies inside `visible` and overlaps
// none of `taken`. When no such place exists in view, the first free place
// below it, row by row, which is never short of room below everything taken:
// the caller scrolls it into view.
QPoint FreeRoom(QPoint wanted, QSize size, QRect visible, const QList<QRect>& taken, int step = 8);
