#pragma once
// A tile's grid: a table view over a model that reads the tile's matrix in the
// document and formats a cell only when it is asked for its text, so a large
// matrix costs no strings or widgets per cell. Texts typed in editing mode
// belong to the document's edit session (EditSession.h): the grid shows them
// and hands each new one on.

#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>

#include <vector>

#include "TileEdits.h"

class QMenu;
class TMatrix;

class TMatrixGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int ColCount() const;
    int RowCount() const;

    // The matrix shown: the tile's own, in the document.
    void Show(const TMatrix* matrix);
    const TMatrix* Matrix() const { return matrix_; }

    // The texts typed in the edit of this tile (the edit session's), shown
    // over the elements; none when the tile is not being edited.
    void ShowTyped(const TTypedCells* typed);
    // A typed text came or went (col -1: all of them).
    void TypedChanged(int col, int row);
    // The typed texts shown; none when the tile is not being edited.
    const TTypedCells& Typed() const;

    // The text of cell (col, row), both from 0: the typed text, or the
    // element's; empty outside the matrix.
    QString CellText(int col, int row) const;
    // A text the user typed into a cell: handed on (CellTyped), not kept.
    void SetCellText(int col, int row, const QString& text);

    void SetEditable(bool editable) { editable_ = editable; }
    bool Editable() const { return editable_; }

signals:
    void CellTyped(int col, int row, const QString& text);

private:
    const TMatrix* matrix_ = nullptr;
    const TTypedCells* typed_ = nullptr;
    bool editable_ = false;
};

class TMatrixGrid : public QTableView {
    Q_OBJECT
public:
    // Cell size without the grid line; each cell takes one pixel more.
    static constexpr int kDefaultColWidth = 40;
    static constexpr int kDefaultRowHeight = 22;
    static constexpr int kGridLineWidth = 1;

    explicit TMatrixGrid(QWidget* parent);

    TMatrixGridModel* Cells() const { return cells_; }
    int ColCount() const { return cells_->ColCount(); }
    int RowCount() const { return cells_->RowCount(); }

    // Editing mode: cells open an editor when typed into or double-clicked.
    bool Editing() const { return cells_->Editable(); }
    void SetEditing(bool on);

    void SetMenu(QMenu* menu) { menu_ = menu; }

    void keyboardSearch(const QString& search) override;

    // Whether the grid or its open cell editor has the keyboard focus.
    bool HoldsFocus() const;
    // Each column as wide as its widest cell text with the cell margins, never
    // narrower than the default; and the grid's size that shows them all.
    void FitColumns();
    QSize FittedSize() const;
    int CellMargins() const;

    // As a stamp that paints light tiles: shows `matrix` with these column
    // widths (ColumnWidths) at this size, and no more.
    void ShowStamped(const TMatrix* matrix, const std::vector<int>& widths, QSize size);

    // The object slot of cell (0, 0): the tile's matrix.
    const TMatrix* Matrix() const { return cells_->Matrix(); }

    // The cells' font: the window's, 12 pixels high.
    static QFont CellFont(const QFont& windowFont);

    // Every character typed into the grid or its cell editor passes here
    // first: Enter walks to the next cell (row by row, back to the first
    // after the last), and what a number is not typed with is set to null,
    // which discards it.
    void FilterKey(QChar& key);

signals:
    // The tile menu is about to open at this screen point.
    void MenuOpening(QPoint global);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TCellDelegate;
    // Runs the character filter; true when the key is to be discarded.
    bool Filtered(QKeyEvent* event);

    TMatrixGridModel* cells_;
    QMenu* menu_ = nullptr;
    std::vector<int> widths_;   // of every column of the matrix, grid line included
    QPoint keptCell_{-1, -1};   // (column, row) current while the matrix is shown anew
};

// The width of each column of `matrix` as a grid in `font` shows it, with
// `margins` beside the widest text and the grid line: never narrower than
// the default.
std::vector<int> ColumnWidths(const TMatrix& matrix, const QFont& font, int margins);

// The grid that `widget` belongs to (itself, its viewport or its cell
// editor), or nullptr.
TMatrixGrid* GridOf(QWidget* widget);
