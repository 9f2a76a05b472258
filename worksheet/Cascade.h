#pragma once
// Where a new worksheet window opens: one title-bar step down and to the
// right of the last one, back at the top left when that step would put more
// than half of the window outside the area.

#include <QPoint>
#include <QSize>

QPoint NextCascadePosition(QPoint last, int step, QSize window, QSize area);
