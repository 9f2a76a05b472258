#pragma once
// The widgets of a matrix tile: the panel on the worksheet's surface, its name
// label and, while it has one, its grid. They report presses; the worksheet
// decides what they do.
//
// A worksheet may hold thousands of tiles, and a table view costs a dozen
// widgets, timers and layout passes. So a tile that is neither focused nor
// being edited is light: the panel paints its cells itself, through the
// surface's one hidden stamp grid, so they look exactly as the grid would show
// them. The grid is made when it is asked for (a press on the cells, the
// focus, a command) and dropped when the focus goes to another item of the
// worksheet; its current cell is kept meanwhile.

#include <QFrame>

#include <vector>

#include "PressLabel.h"

class QMouseEvent;
class TMatrix;
class TMatrixGrid;
class TSurface;

class TTilePanel : public QFrame {
    Q_OBJECT
public:
    // On the surface, whose stamp paints the tile while it is light.
    explicit TTilePanel(TSurface* surface);

    TPressLabel* NameLabel() const { return label_; }
    void SetNameLabel(TPressLabel* label) { label_ = label; }

    // The grid, made now if the tile is light (GridMade tells the worksheet).
    TMatrixGrid* Grid();
    // The grid if there is one; nullptr while the tile is light.
    TMatrixGrid* ShownGrid() const { return grid_; }
    // Back to light: the grid goes and its current cell is kept. A grid in
    // editing mode, or one too large for a tile, stays.
    void DropGrid();

    // Shows the matrix (the tile's own, in the document), drops what was
    // typed, and takes its size.
    void ShowMatrix(const TMatrix* matrix);
    // Columns fitted again to the texts (after a change of the digit count);
    // typed texts stay.
    void FitCells();
    const TMatrix* Matrix() const { return matrix_; }
    // The grid's current cell (column, row from 0), or the one kept while the
    // tile is light; (-1, -1) when there is none.
    QPoint CurrentCell() const;

    // The hint shown in the status bar over the cells.
    void SetHint(const QString& hint);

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
    // A grid was made for this tile: the worksheet gives it its menu and keys.
    void GridMade(TMatrixGrid* grid);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the cells stand in the panel.
    QRect CellsRect() const;
    // The cell (column, row from 0) at a point of the panel, or (-1, -1).
    QPoint CellAt(QPoint at) const;
    TMatrixGrid* Stamp() const;

    TSurface* surface_;
    void FitLight();

    TPressLabel* label_ = nullptr;
    TMatrixGrid* grid_ = nullptr;
    const TMatrix* matrix_ = nullptr;
    std::vector<int> widths_;   // each column's, grid line included, while light
    QSize cells_;               // the grid's size
    QPoint keptCell_{-1, -1};
    QString hint_;
    bool current_ = false;
    bool exact_ = false;
};
