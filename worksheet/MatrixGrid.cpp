#include "MatrixGrid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

#include <optional>

#include "Matrix.h"
#include "GridIO.h"
#include "NumberFormat.h"
#include "NumberText.h"

int TMatrixGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int TMatrixGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColCount();
}

int TMatrixGridModel::ColCount() const
{
    // An empty matrix has no cells to show: its grid holds none, however
    // many rows or columns the other way it has, and costs no headers.
    return matrix_ && matrix_->Data.RowCount > 0 ? std::max(matrix_->Data.ColCount, 0) : 0;
}

int TMatrixGridModel::RowCount() const
{
    return matrix_ && matrix_->Data.ColCount > 0 ? std::max(matrix_->Data.RowCount, 0) : 0;
}

QVariant TMatrixGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return CellText(index.column(), index.row());
    case Qt::ToolTipRole:
        // The whole value, however few digits the cell shows.
        if (index.column() < ColCount() && index.row() < RowCount())
            return ElementToolTip(*matrix_, index.column(), index.row());
        return {};
    default:
        return {};
    }
}

bool TMatrixGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    SetCellText(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TMatrixGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

void TMatrixGridModel::Show(const TMatrix* matrix)
{
    beginResetModel();
    matrix_ = matrix;
    endResetModel();
}

void TMatrixGridModel::ShowTyped(const TTypedCells* typed)
{
    typed_ = typed;
    TypedChanged(-1, -1);
}

void TMatrixGridModel::TypedChanged(int col, int row)
{
    if (col < 0) {
        if (RowCount() > 0 && ColCount() > 0)
            emit dataChanged(index(0, 0), index(RowCount() - 1, ColCount() - 1));
        return;
    }
    const QModelIndex cell = index(row, col);
    emit dataChanged(cell, cell);
}

const TTypedCells& TMatrixGridModel::Typed() const
{
    static const TTypedCells none;
    return typed_ ? *typed_ : none;
}

QString TMatrixGridModel::CellText(int col, int row) const
{
    if (typed_) {
        const auto typed = typed_->constFind(CellKey(col, row));
        if (typed != typed_->constEnd())
            return *typed;
    }
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return QString();
    return ElementText(*matrix_, col, row);
}

void TMatrixGridModel::SetCellText(int col, int row, const QString& text)
{
    emit CellTyped(col, row, text);
}

// Hands the characters typed into a cell editor to the grid's filter first.
class TCellDelegate : public QStyledItemDelegate {
public:
    explicit TCellDelegate(TMatrixGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->installEventFilter(grid_);
        return editor;
    }

protected:
    // Enter in a cell editor is the grid's: it puts the text into its cell,
    // closes the editor and walks on, at once. The delegate would otherwise
    // commit the same editor again later, when the view has let it go (Qt's
    // «commitData called with an editor that does not belong to this view»).
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return false;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the current cell of the grid that has the focus is framed and
        // marked, so one tile at a time shows one; no cell lights up under the mouse.
        option->state &= ~QStyle::State_MouseOver;
        if (index != grid_->currentIndex())
            option->state &= ~QStyle::State_HasFocus;
        if (!grid_->HoldsFocus())
            option->state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
    }

private:
    TMatrixGrid* grid_;
};

TMatrixGrid::TMatrixGrid(QWidget* parent) : QTableView(parent), cells_(new TMatrixGridModel(this))
{
    setModel(cells_);
    setItemDelegate(new TCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth + kGridLineWidth);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight + kGridLineWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(false);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Columns are as wide as their widest text: nothing is ever cut.
    setTextElideMode(Qt::ElideNone);
    setFont(CellFont(font()));
    // A new showing of the matrix keeps the current cell, moved inside the
    // new size, as typing goes on after a resize or a fill.
    connect(cells_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        keptCell_ = currentIndex().isValid() ? QPoint(currentIndex().column(), currentIndex().row()) : QPoint(-1, -1);
    });
    connect(cells_, &QAbstractItemModel::modelReset, this, [this] {
        if (keptCell_.x() < 0 || ColCount() <= 0 || RowCount() <= 0)
            return;
        setCurrentIndex(cells_->index(std::min(keptCell_.y(), RowCount() - 1), std::min(keptCell_.x(), ColCount() - 1)));
    });
}

QFont TMatrixGrid::CellFont(const QFont& windowFont)
{
    QFont cellFont = windowFont;
    cellFont.setPixelSize(12);
    return cellFont;
}

bool TMatrixGrid::HoldsFocus() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

int TMatrixGrid::CellMargins() const
{
    // The item delegate keeps this much room on either side of a text.
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
}

void TMatrixGrid::FitColumns()
{
    if (!Matrix())
        return;
    widths_ = ColumnWidths(*Matrix(), font(), CellMargins());
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < ColCount(); ++c)
        header->resizeSection(c, widths_[size_t(c)]);
}

QSize TMatrixGrid::FittedSize() const
{
    return FittedGridSize(widths_, Matrix() ? Matrix()->Data.RowCount : 0);
}

void TMatrixGrid::ShowStamped(const TMatrix* matrix, const std::vector<int>& widths, QSize size)
{
    cells_->Show(matrix);
    widths_ = widths;
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < ColCount() && size_t(c) < widths.size(); ++c)
        header->resizeSection(c, widths[size_t(c)]);
    resize(size);
}

void TMatrixGrid::SetEditing(bool on)
{
    cells_->SetEditable(on);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

namespace {
// The character a key press types, as a character handler sees it; null for
// keys that type none (arrows, Tab, Escape, Delete...) and for key
// combinations with Ctrl, which are commands: a cell editor keeps its own
// copy, cut and paste.
QChar TypedChar(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return QChar();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return QChar();
    default:
        break;
    }
    const QString text = event->text();
    return text.size() == 1 ? text[0] : QChar();
}
} // namespace

bool TMatrixGrid::Filtered(QKeyEvent* event)
{
    QChar key = TypedChar(event);
    if (key.isNull())
        return false;
    FilterKey(key);
    return key.isNull();
}

void TMatrixGrid::FilterKey(QChar& key)
{
    if (key == QChar(13)) {
        const QModelIndex current = currentIndex();
        int col = 0;
        int row = 0;
        if (current.isValid()) {
            col = current.column();
            row = current.row();
            if (col < ColCount() - 1) {
                ++col;
            } else if (row < RowCount() - 1) {
                ++row;
                col = 0;
            } else {
                row = 0;
                col = 0;
            }
        }
        setCurrentIndex(cells_->index(row, col));
    }
    if (!TypesIntoCell(key))
        key = QChar();
}

void TMatrixGrid::keyPressEvent(QKeyEvent* event)
{
    if (Filtered(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TMatrixGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in a cell editor: the text goes into its cell and the editor
        // closes here, before the Enter walk moves on, so that nothing is
        // handed to the view from an editor it has already let go.
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor && editor != viewport() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        if (Filtered(key))
            return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TMatrixGrid::mousePressEvent(QMouseEvent* event)
{
    // Any button focuses the grid before its menu opens, so the tile
    // commands find it; only the left one chooses a cell.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TMatrixGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // The current cell is kept, but shown only while the grid has the focus:
    // its selection goes and comes back with it.
    if (!HoldsFocus())
        selectionModel()->clearSelection();
    viewport()->update();
}

void TMatrixGrid::focusInEvent(QFocusEvent* event)
{
    if (currentIndex().isValid() && !selectionModel()->isSelected(currentIndex()))
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    viewport()->update();
    // Qt makes the first cell current when a view gains the focus by the
    // keyboard; a grid without a current cell keeps having none.
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid())
        selectionModel()->clear();
}

void TMatrixGrid::keyboardSearch(const QString&)
{
    // Typing never moves the current cell to a matching text.
}

void TMatrixGrid::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
    if (menu_ && !menu_->isEmpty()) {
        emit MenuOpening(event->globalPos());
        menu_->popup(event->globalPos());
    }
}

std::vector<int> ColumnWidths(const TMatrix& matrix, const QFont& font, int margins)
{
    const QFontMetrics metrics(font);
    // Cell texts are ASCII: their widths add up from the characters' own,
    // which is quick for a million cells; the widest text of each column is
    // then measured whole, so kerning cannot cut it. The characters' widths
    // are looked up once per font: thousands of small tiles ask in a row.
    struct TAdvances {
        QFont Font;
        int Width[128] = {};
    };
    thread_local std::optional<TAdvances> known;
    if (!known || known->Font != font) {
        known.emplace();
        known->Font = font;
        for (int c = 0; c < 128; ++c)
            known->Width[c] = metrics.horizontalAdvance(QChar(c));
    }
    const int* advance = known->Width;
    const int digits = TCellFormat::Instance().Digits();
    const char separator = DecimalSeparator();
    std::vector<int> widths(size_t(std::max(matrix.Data.ColCount, 0)));
    for (size_t c = 0; c < widths.size(); ++c) {
        int widest = 0;
        std::string widestText;
        for (size_t r = 0; r < matrix.Data.Items[c].size(); ++r) {
            // An exact matrix shows fractions, whatever the digit count.
            const std::string text = matrix.IsExact() ? FractionText(matrix.ExactElement(int(c), int(r)))
                                                      : FormatGeneral(matrix.Data.Items[c][r], digits, separator);
            int width = 0;
            for (const char ch : text)
                width += advance[static_cast<unsigned char>(ch) & 0x7F];
            if (width > widest) {
                widest = width;
                widestText = text;
            }
        }
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(widestText)));
        widths[c] = std::max(TMatrixGrid::kDefaultColWidth, widest + margins) + TMatrixGrid::kGridLineWidth;
    }
    return widths;
}

TMatrixGrid* GridOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<TMatrixGrid*>(w))
            return grid;
        if (w->isWindow())
            break;
    }
    return nullptr;
}
