#pragma once
// A tile's grid: a table view over a model that keeps a copy of the matrix's
// elements as numbers and formats a cell only when it is asked for its text,
// so a large matrix costs no strings or widgets per cell. Texts typed in
// editing mode are kept beside the copy until the grid is read back.

#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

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

    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    void SetColCount(int cols);
    void SetRowCount(int rows);

    // Takes the matrix's size and a copy of its elements; typed texts are dropped.
    void ShowValues(const TMatrix& matrix);

    // The text of cell (col, row), both from 0; empty outside the copy.
    QString CellText(int col, int row) const;
    std::string CellTextUtf8(int col, int row) const;
    void SetCellText(int col, int row, const QString& text);

    void SetEditable(bool editable) { editable_ = editable; }
    bool Editable() const { return editable_; }

private:
    static qint64 Key(int col, int row) { return (qint64(col) << 32) | quint32(row); }
    bool HasValue(int col, int row) const { return col < valueCols_ && row < valueRows_; }
    double Value(int col, int row) const { return values_[size_t(col) * size_t(valueRows_) + size_t(row)]; }

    int cols_ = 2;
    int rows_ = 2;
    std::vector<double> values_;   // column after column
    int valueCols_ = 0;
    int valueRows_ = 0;
    QHash<qint64, QString> typed_;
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
    void SetColCount(int cols) { cells_->SetColCount(cols); }
    void SetRowCount(int rows) { cells_->SetRowCount(rows); }

    // Editing mode: cells open an editor when typed into or double-clicked.
    bool Editing() const { return cells_->Editable(); }
    void SetEditing(bool on);

    void SetMenu(QMenu* menu) { menu_ = menu; }

    void keyboardSearch(const QString& search) override;

    // The object slot of cell (0, 0): the tile's matrix.
    TMatrix* Matrix = nullptr;

    // Character filter for the grid and its cell editor; setting the
    // character to null discards it.
    std::function<void(QChar& key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TCellDelegate;
    // Runs the character filter; true when the key is to be discarded.
    bool Filtered(QKeyEvent* event);

    TMatrixGridModel* cells_;
    QMenu* menu_ = nullptr;
};

// The grid that `widget` belongs to (itself, its viewport or its cell
// editor), or nullptr.
TMatrixGrid* GridOf(QWidget* widget);
