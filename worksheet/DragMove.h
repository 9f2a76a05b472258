#pragma once
// Moving a tile or label with the mouse: the widget follows the mouse from
// the press until the button is released, then `done` runs. A widget let go
// past the surface's top or left edge stops at it.

#include <QPointF>

#include <functional>

class QWidget;

void FollowMouse(QWidget* target, QPointF globalPress, std::function<void()> done);

// Whether a widget follows the mouse now (from the press until the release).
bool MouseFollowing();
