#include "TilePanel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include "GridIO.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "NumberFormat.h"
#include "Surface.h"

namespace {
// The grid stands below the name strip, across the whole panel.
constexpr int kCellsTop = 16;
} // namespace

TTilePanel::TTilePanel(TSurface* surface) : QFrame(surface), surface_(surface)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // Tab reaches a light tile as it reaches a grid; a click on the name
    // strip moves the tile and leaves the focus alone.
    setFocusPolicy(Qt::TabFocus);
    // An upper tile hides what lies beneath it.
    setAutoFillBackground(true);
}

TMatrixGrid* TTilePanel::Grid()
{
    if (grid_)
        return grid_;
    grid_ = new TMatrixGrid(this);
    grid_->setGeometry(0, kCellsTop, 85, 49);
    grid_->setStatusTip(hint_);
    widths_.clear();
    emit GridMade(grid_);
    if (matrix_)
        ShowInGrid(*matrix_, grid_);
    // The grid takes the panel's place in the Tab order (the order is set
    // while the panel may still take the focus: Qt asks that of both).
    QWidget::setTabOrder(this, grid_);
    setFocusPolicy(Qt::NoFocus);
    if (keptCell_.x() >= 0 && keptCell_.x() < grid_->ColCount() && keptCell_.y() < grid_->RowCount())
        grid_->selectionModel()->setCurrentIndex(grid_->Cells()->index(keptCell_.y(), keptCell_.x()),
                                                 QItemSelectionModel::NoUpdate);
    grid_->show();
    return grid_;
}

void TTilePanel::DropGrid()
{
    if (!grid_ || grid_->Editing() || grid_->HoldsFocus()
        || grid_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
        || grid_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        return;
    keptCell_ = CurrentCell();
    // It may be in the middle of handing the focus on: it goes afterwards.
    TMatrixGrid* grid = grid_;
    grid_ = nullptr;
    grid->hide();
    grid->deleteLater();
    setFocusPolicy(Qt::TabFocus);
    FitLight();
}

void TTilePanel::ShowMatrix(const TMatrix* matrix)
{
    matrix_ = matrix;
    if (grid_) {
        if (matrix)
            ShowInGrid(*matrix, grid_);
        return;
    }
    FitLight();
}

void TTilePanel::FitCells()
{
    if (grid_)
        FitGrid(grid_);
    else
        FitLight();
}

void TTilePanel::FitLight()
{
    if (!matrix_)
        return;
    // The sizes are checked before anything changes, as for a grid.
    GridSize(matrix_->Data.ColCount, matrix_->Data.RowCount);
    const TMatrixGrid* stamp = Stamp();
    widths_ = ColumnWidths(*matrix_, stamp->font(), stamp->CellMargins());
    const QSize cells = FittedGridSize(widths_, matrix_->Data.RowCount);
    // A grid too large for a tile scrolls inside it: that takes the real one.
    if (cells.width() > kMaxTileExtent || cells.height() > kMaxTileExtent) {
        Grid();
        return;
    }
    cells_ = cells;
    resize(TilePanelSize(cells_));
    update();
}

QPoint TTilePanel::CurrentCell() const
{
    if (!grid_)
        return keptCell_;
    const QModelIndex cell = grid_->currentIndex();
    return cell.isValid() ? QPoint(cell.column(), cell.row()) : QPoint(-1, -1);
}

void TTilePanel::SetHint(const QString& hint)
{
    hint_ = hint;
    setStatusTip(hint);
    if (grid_)
        grid_->setStatusTip(hint);
}

QRect TTilePanel::CellsRect() const
{
    return {QPoint(0, kCellsTop), cells_};
}

QPoint TTilePanel::CellAt(QPoint at) const
{
    if (!matrix_ || grid_ || !CellsRect().contains(at))
        return {-1, -1};
    // Inside the one-pixel frame, columns by their widths, rows all alike.
    const int x = at.x() - 1;
    const int y = at.y() - kCellsTop - 1;
    const int row = y / (TMatrixGrid::kDefaultRowHeight + TMatrixGrid::kGridLineWidth);
    int left = 0;
    for (size_t col = 0; col < widths_.size(); ++col) {
        if (x >= left && x < left + widths_[col])
            return row >= 0 && row < matrix_->Data.RowCount ? QPoint(int(col), row) : QPoint(-1, -1);
        left += widths_[col];
    }
    return {-1, -1};
}

TMatrixGrid* TTilePanel::Stamp() const
{
    // Every light tile of a worksheet paints with the same one.
    return surface_->CellStamp();
}

QString TTilePanel::Title() const
{
    return label_ ? label_->text() : QString();
}

void TTilePanel::SetTitle(const QString& title)
{
    if (!label_)
        return;
    label_->setText(title);
    label_->adjustSize();
}

bool TTilePanel::event(QEvent* event)
{
    // A light tile's cells show their whole values, as the grid's do.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint cell = CellAt(help->pos());
        if (cell.x() >= 0) {
            QToolTip::showText(help->globalPos(), ElementToolTip(*matrix_, cell.x(), cell.y()), this);
            return true;
        }
    }
    return QFrame::event(event);
}

void TTilePanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The whole name strip is marked, not only the name's own box.
    if (current_)
        painter.fillRect(QRect(1, 1, width() - 2, 15), palette().brush(QPalette::Highlight));
    if (exact_) {
        QFont small = font();
        small.setPixelSize(9);
        small.setItalic(true);
        painter.setFont(small);
        painter.setPen(palette().color(current_ ? QPalette::HighlightedText : QPalette::WindowText));
        painter.drawText(QRect(1, 1, width() - 4, 15), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("p/q"));
    }
    if (grid_ || !matrix_)
        return;
    const QRect cells = CellsRect();
    const QRegion exposed = event->region().intersected(cells).translated(-cells.topLeft());
    if (exposed.isEmpty())
        return;
    // Drawn into a pixmap and from there onto the panel: a widget rendered
    // straight onto another's painter lands off place when that painter is
    // redirected (a grab of part of the tile).
    const QRect area = exposed.boundingRect();
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(area.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    TMatrixGrid* stamp = Stamp();
    stamp->ShowStamped(matrix_, widths_, cells_);
    stamp->render(&pixmap, QPoint(), QRegion(area));
    // The stamp holds no matrix between paints: a tile may go meanwhile.
    stamp->ShowStamped(nullptr, {}, cells_);
    painter.setClipRegion(exposed.translated(cells.topLeft()));
    painter.drawPixmap(cells.topLeft() + area.topLeft(), pixmap);
}

void TTilePanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (grid_ || !matrix_ || !CellsRect().contains(event->position().toPoint())) {
        emit Pressed(event);
        return;
    }
    // A press on a light tile's cells is the grid's: it is made and takes it.
    TMatrixGrid* grid = Grid();
    QWidget* viewport = grid->viewport();
    QMouseEvent forwarded(event->type(), viewport->mapFrom(this, event->position()), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                          event->pointingDevice());
    QApplication::sendEvent(viewport, &forwarded);
}

void TTilePanel::contextMenuEvent(QContextMenuEvent* event)
{
    // The name strip has no menu, and the worksheet's is not for it either.
    event->accept();
    if (!matrix_ || !CellsRect().contains(event->pos()))
        return;
    TMatrixGrid* grid = Grid();
    QWidget* viewport = grid->viewport();
    QContextMenuEvent forwarded(event->reason(), viewport->mapFrom(this, event->pos()), event->globalPos(),
                                event->modifiers());
    QApplication::sendEvent(viewport, &forwarded);
}

void TTilePanel::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    // Tab reached a light tile: its grid takes the focus, once this focus
    // change is over.
    if (!grid_ && matrix_)
        QMetaObject::invokeMethod(this, [this, reason = event->reason()] {
            if (hasFocus())
                Grid()->setFocus(reason);
        }, Qt::QueuedConnection);
}

void TTilePanel::SetExact(bool exact)
{
    if (exact == exact_)
        return;
    exact_ = exact;
    setToolTip(exact ? QStringLiteral("Точные дроби") : QString());
    update();
}

void TTilePanel::SetCurrent(bool current)
{
    if (current == current_)
        return;
    current_ = current;
    update();
    if (!label_)
        return;
    label_->setBackgroundRole(current ? QPalette::Highlight : QPalette::Window);
    label_->setForegroundRole(current ? QPalette::HighlightedText : QPalette::WindowText);
}
