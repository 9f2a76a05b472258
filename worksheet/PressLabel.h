#pragma once
// Name labels of tiles and text labels: they report their presses.

#include <QLabel>

class QMouseEvent;

// A label that reports every mouse press and double-click.
class TPressLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPressLabel(QWidget* parent);

signals:
    void Pressed(QMouseEvent* event);
    void DoubleClicked(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
