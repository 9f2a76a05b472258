#pragma once
// Moving a tile or label with the mouse: the widget follows the mouse from
// the press until the button is released, then `done` runs.

#include <QPointF>

#include <functional>

class QWidget;

void FollowMouse(QWidget* target, QPointF globalPress, std::function<void()> done);
