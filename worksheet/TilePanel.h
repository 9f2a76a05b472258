#pragma once
// The widgets of a matrix tile: the panel, its name label (child 0) and its
// grid (child 1). They report presses; the worksheet decides what they do.

#include <QFrame>

#include "PressLabel.h"

class QMouseEvent;
class TMatrixGrid;

class TTilePanel : public QFrame {
    Q_OBJECT
public:
    explicit TTilePanel(QWidget* parent);

    TPressLabel* NameLabel() const { return label_; }
    TMatrixGrid* Grid() const { return grid_; }
    void SetNameLabel(TPressLabel* label) { label_ = label; }
    void SetGrid(TMatrixGrid* grid) { grid_ = grid; }

    // The name label's text; the label sizes itself to it.
    QString Title() const;
    void SetTitle(const QString& title);

    // The tile whose grid has the focus shows its name highlighted.
    void SetCurrent(bool current);
    bool IsCurrent() const { return current_; }

    // An exact tile carries a small "p/q" at the right of its name strip.
    void SetExact(bool exact);
    bool IsExact() const { return exact_; }

signals:
    void Pressed(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TPressLabel* label_ = nullptr;
    TMatrixGrid* grid_ = nullptr;
    bool current_ = false;
    bool exact_ = false;
};
