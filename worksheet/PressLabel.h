#pragma once
// Name labels of tiles and text labels: they report their presses.

#include <QLabel>

#include <functional>

class QMouseEvent;

// A label that reports every mouse press.
class TPressLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPressLabel(QWidget* parent);
    std::function<void(QMouseEvent*)> OnMousePress;
    std::function<void(QMouseEvent*)> OnDoubleClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
