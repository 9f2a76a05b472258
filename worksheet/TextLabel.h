#pragma once
// The size rule of text labels, apart from any font so it can be checked alone.

#include <QSize>

// A label box for a text measured w wide and h high: 2 (w + 5) - (w + 5) div 2
// by h + 4. Overflow-tested.
QSize LabelBoxSize(int textWidth, int textHeight);
