// Matrix tiles on the window: their widgets, built and kept up to date from
// the document's records, placement, the accessors, and the tile's own
// mouse, key and focus handlers.
#include "MainUnit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStyle>

#include <memory>

#include "Checked.h"
#include "DragMove.h"
#include "GridIO.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "Layout.h"
#include "Placement.h"
#include "Platform.h"
#include "Recording.h"
#include "Surface.h"
#include "TileFactory.h"
#include "TilePanel.h"

TTilePanel* TForm1::Tile(int index) const
{
    if (index < 0 || size_t(index) >= tiles_.size())
        throw EListError(index);
    return tiles_[size_t(index)];
}

TTilePanel* TForm1::TileOf(const TMatrix* matrix) const
{
    const int index = doc_.Sheet.IndexOfMatrix(matrix);
    return index < 0 ? nullptr : Tile(index);
}

void TForm1::OnInserted(TItemKind kind, int index)
{
    if (kind == TItemKind::Label) {
        labels_.insert(labels_.begin() + index, nullptr);
        labels_[size_t(index)] = NewLabel(index);
        return;
    }
    // The slot is taken first, so that a tile that cannot be shown leaves the
    // lists in step with the document, which takes its record back.
    tiles_.insert(tiles_.begin() + index, nullptr);
    tiles_[size_t(index)] = NewTile(index);
}

void TForm1::OnRemoved(TItemKind kind, int index)
{
    if (kind == TItemKind::Label) {
        TPressLabel* label = labels_[size_t(index)];
        labels_.erase(labels_.begin() + index);
        if (label) {
            // A press may still be on its way to the label: it goes afterwards.
            label->hide();
            label->deleteLater();
        }
        return;
    }
    TTilePanel* tile = tiles_[size_t(index)];
    tiles_.erase(tiles_.begin() + index);
    delete tile;
}

void TForm1::OnChanged(TItemKind kind, int index, TParts parts)
{
    if (kind == TItemKind::Label) {
        ShowLabel(Label(index), doc_.Sheet.Label(index));
        return;
    }
    if (TTilePanel* tile = Tile(index))
        ShowTile(tile, doc_.Sheet.Tile(index), parts);
}

void TForm1::OnEditBegan(int tile)
{
    // Typing goes to the grid's cells; the edit group of the menu shows.
    TMatrixGrid* grid = Tile(tile)->Grid();
    grid->Cells()->ShowTyped(&doc_.Edit.Typed());
    grid->SetEditing(true);
    EnterEditState();
}

void TForm1::OnEditEnded(int tile)
{
    // The tile may have gone with its edit.
    if (tile >= 0 && size_t(tile) < tiles_.size() && doc_.Sheet.TileCount() == int(tiles_.size()))
        if (TMatrixGrid* grid = tiles_[size_t(tile)]->ShownGrid()) {
            grid->Cells()->ShowTyped(nullptr);
            grid->SetEditing(false);
        }
    EnterNormalState();
}

TTilePanel* TForm1::NewTile(int index)
{
    const TTileRecord& record = doc_.Sheet.Tile(index);
    // Until it is listed the tile is ours to take back if a step fails.
    auto panel = std::make_unique<TTilePanel>(surface_);
    panel->hide();
    panel->resize(86, 73);

    auto* label = new TPressLabel(panel.get());
    label->setGeometry(2, 2, 53, 17);
    panel->SetNameLabel(label);
    TTilePanel* tile = panel.get();
    connect(tile, &TTilePanel::Pressed, this,
            [this, tile](QMouseEvent* e) { Guarded([&] { OnlyMove(tile, e->globalPosition()); }); });
    connect(label, &TPressLabel::Pressed, this,
            [this, tile](QMouseEvent* e) { Guarded([&] { Label1MouseDown(tile, e->globalPosition()); }); });
    // The tile starts light: its grid is made when it is wanted.
    connect(tile, &TTilePanel::GridMade, this, [this, tile](TMatrixGrid* grid) { WireGrid(tile, grid); });

    ShowTile(tile, record, kAllParts);
    PlaceInStack(tile, record.Layer);
    panel->show();
    return panel.release();
}

void TForm1::WireGrid(TTilePanel* tile, TMatrixGrid* grid)
{
    grid->SetMenu(PopupMenu1);
    grid->addActions(tileShortcuts_);
    connect(grid, &TMatrixGrid::MenuOpening, this, &TForm1::NoteMenuPlace);
    // What is typed into a cell goes to the edit, which shows it back.
    connect(grid->Cells(), &TMatrixGridModel::CellTyped, this, [this, tile](int col, int row, const QString& text) {
        const auto found = std::find(tiles_.begin(), tiles_.end(), tile);
        if (found != tiles_.end() && doc_.Edit.Tile() == int(found - tiles_.begin()))
            doc_.Edit.Type(col, row, text);
    });
    const auto found = std::find(tiles_.begin(), tiles_.end(), tile);
    if (found != tiles_.end() && doc_.Edit.Tile() == int(found - tiles_.begin())) {
        grid->Cells()->ShowTyped(&doc_.Edit.Typed());
        grid->SetEditing(true);
    }
    ClearSelection(grid);
}

void TForm1::ShowTile(TTilePanel* tile, const TTileRecord& record, TParts parts)
{
    if (parts.testFlag(TPart::Items)) {
        tile->ShowMatrix(&record.Matrix);
        tile->SetExact(record.Matrix.IsExact());
    }
    if (parts.testFlag(TPart::Texts)) {
        tile->SetTitle(record.Name);
        tile->SetHint(record.Comment);
    }
    if (parts.testFlag(TPart::Place)) {
        tile->move(ShownPosition(record.Pos));
        PlaceInStack(tile, record.Layer);
    }
}

void TForm1::OnBatchStarted()
{
    surface_->HoldFit(true);
}

void TForm1::OnBatchFinished()
{
    if (restackPending_) {
        restackPending_ = false;
        // Every item once, from the lowest layer up.
        std::vector<std::pair<uint64_t, QWidget*>> items;
        for (int i = 0; i < doc_.Sheet.TileCount() && size_t(i) < tiles_.size(); ++i)
            items.emplace_back(doc_.Sheet.Tile(i).Layer, tiles_[size_t(i)]);
        for (int i = 0; i < doc_.Sheet.LabelCount() && size_t(i) < labels_.size(); ++i)
            items.emplace_back(doc_.Sheet.Label(i).Layer, labels_[size_t(i)]);
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [layer, item] : items)
            if (item)
                item->raise();
    }
    surface_->HoldFit(false);
}

void TForm1::PlaceInStack(QWidget* item, uint64_t layer)
{
    // In a batch every item is placed once, at its end.
    if (doc_.Sheet.InBatch()) {
        restackPending_ = true;
        return;
    }
    // Under the lowest item that lies above it, or on top of all.
    QWidget* above = nullptr;
    uint64_t aboveLayer = 0;
    const auto consider = [&](QWidget* other, uint64_t otherLayer) {
        if (other && other != item && otherLayer > layer && (!above || otherLayer < aboveLayer)) {
            above = other;
            aboveLayer = otherLayer;
        }
    };
    for (int i = 0; i < doc_.Sheet.TileCount() && size_t(i) < tiles_.size(); ++i)
        consider(tiles_[size_t(i)], doc_.Sheet.Tile(i).Layer);
    for (int i = 0; i < doc_.Sheet.LabelCount() && size_t(i) < labels_.size(); ++i)
        consider(labels_[size_t(i)], doc_.Sheet.Label(i).Layer);
    if (above)
        item->stackUnder(above);
    else
        item->raise();
}

void TForm1::AddMatrixTile(const TMatrix* matrix, const QString& hint, bool forceName, const QString& command)
{
    ::AddMatrixTile(doc_.Context, matrix, hint, forceName, command);
}

QPoint TForm1::CursorToClient(QPoint screen) const
{
    // The item goes onto this worksheet's surface, wherever it is scrolled to.
    const QPoint shift = surface_->mapFromGlobal(QPoint(0, 0));
    const int y = CheckedAdd(screen.y(), shift.y());
    const int x = CheckedAdd(screen.x(), shift.x());
    return {x, y};
}

QSize TForm1::TileExtent(const TMatrix& matrix) const
{
    const std::vector<int> widths = ColumnWidths(matrix, TMatrixGrid::CellFont(font()),
                                                 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1));
    return TilePanelSize(FittedGridSize(widths, matrix.Data.RowCount));
}

QSize TForm1::LabelExtent(const QString& text) const
{
    return LabelSize(text);
}

QPoint TForm1::NewTilePlace(QPoint screen, const TMatrix& matrix)
{
    return RoomNear(commandPlace_ ? *commandPlace_ : CursorToClient(screen), matrix);
}

void TForm1::FocusMadeTile(int firstNew)
{
    // A tile being edited keeps the keyboard until its edit ends.
    if (!doc_.Edit.IsOpen() && doc_.Sheet.TileCount() > firstNew)
        FocusTile(doc_.Sheet.TileCount() - 1, true);
}

void TForm1::FocusTile(int index, bool firstCell)
{
    TTilePanel* tile = Tile(index);
    TMatrixGrid* grid = tile->Grid();
    scroll_->ensureWidgetVisible(tile, 8, 8);
    grid->setFocus(Qt::OtherFocusReason);
    if ((firstCell || !grid->currentIndex().isValid()) && grid->ColCount() > 0 && grid->RowCount() > 0)
        grid->setCurrentIndex(grid->Cells()->index(0, 0));
}

void TForm1::FocusNextTile(int direction)
{
    QList<QRect> boxes;
    for (const TTilePanel* tile : tiles_)
        boxes << tile->geometry();
    const std::vector<int> order = ReadingOrder(boxes);
    if (order.empty())
        return;
    QWidget* focused = focusWidget();
    TMatrixGrid* grid = focused ? GridOf(focused) : nullptr;
    const auto at = std::find(order.begin(), order.end(),
                              grid ? int(std::find(tiles_.begin(), tiles_.end(), grid->parentWidget()) - tiles_.begin())
                                   : -1);
    int next = 0;
    if (at == order.end())
        next = direction > 0 ? 0 : int(order.size()) - 1;
    else
        next = (int(at - order.begin()) + direction + int(order.size())) % int(order.size());
    FocusTile(order[size_t(next)], false);
}

QPoint TForm1::RoomNear(QPoint wanted, const TMatrix& matrix)
{
    const QSize size = TileExtent(matrix);
    const QWidget* viewport = scroll_->viewport();
    const QRect visible(surface_->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    QList<QRect> taken;
    for (const TTilePanel* tile : tiles_)
        if (tile)
            taken << tile->geometry();
    for (const TPressLabel* label : labels_)
        if (label)
            taken << label->geometry();
    return FreeRoom(wanted, size, visible, taken);
}

TMatrixGrid* TForm1::ActiveGrid() const
{
    // An open cell editor stands for its grid.
    QWidget* focused = focusWidget();
    TMatrixGrid* grid = focused ? GridOf(focused) : nullptr;
    if (!grid)
        throw EInvalidCast();
    return grid;
}

TTilePanel* TForm1::ActiveTile() const
{
    auto* panel = qobject_cast<TTilePanel*>(ActiveGrid()->parentWidget());
    if (!panel)
        throw EInvalidCast();
    return panel;
}

int TForm1::ActiveIndex() const
{
    const TTilePanel* panel = ActiveTile();
    const auto found = std::find(tiles_.begin(), tiles_.end(), panel);
    if (found == tiles_.end())
        throw EInvalidCast();
    return int(found - tiles_.begin());
}

TMatrix* TForm1::ActiveMatrix() const
{
    return &const_cast<TWorksheet&>(doc_.Sheet).MatrixOf(ActiveIndex());
}

QString TForm1::GetActiveTitle() const
{
    return ActiveTile()->Title();
}

void TForm1::ClearSelection(TMatrixGrid* grid)
{
    grid->selectionModel()->clear();
}

std::optional<QPoint> TForm1::CurrentCell(int tile) const
{
    const QPoint cell = Tile(tile)->CurrentCell();
    if (cell.x() < 0)
        return std::nullopt;
    return cell + QPoint(1, 1);
}

void TForm1::ReadFromGrid(TMatrixGrid* grid)
{
    const auto found = std::find_if(tiles_.begin(), tiles_.end(), [grid](const TTilePanel* t) { return t->ShownGrid() == grid; });
    if (found != tiles_.end() && doc_.Edit.Tile() == int(found - tiles_.begin()))
        ApplyTypedCells(doc_.Context, int(found - tiles_.begin()), doc_.Edit.Typed());
}

void TForm1::OnlyMove(TTilePanel* panel, QPointF globalPress)
{
    // A drag is one step: the panel's place and the matrix's stored position.
    const auto found = std::find(tiles_.begin(), tiles_.end(), panel);
    if (found == tiles_.end())
        return;
    TTileRecord before = TileSnapshot(doc_.Sheet, int(found - tiles_.begin()), false);
    FollowMouse(panel, globalPress, [this, panel, before = std::move(before)] {
        Guarded([&] { EndTileMove(panel, before); });
    });
}

void TForm1::Label1MouseDown(TTilePanel* panel, QPointF globalPress)
{
    OnlyMove(panel, globalPress);
}

void TForm1::EndTileMove(TTilePanel* panel, const TTileRecord& before)
{
    // A press counts as a change, also one that moves nothing.
    doc_.History.MarkTouched();
    const auto found = std::find(tiles_.begin(), tiles_.end(), panel);
    if (found == tiles_.end())
        return;
    const int index = int(found - tiles_.begin());
    const QPoint at = panel->pos();
    doc_.Sheet.Change<TTileRecord>(index, TPart::Place, [at](TTileRecord& tile) { tile.Pos = at; });
    // A press that moves nothing is no step.
    RecordTileChange(doc_.Context, index, before, StepName(QStringLiteral("Переместить"), before.Name), false);
}

void TForm1::tKeyPress(QChar& key)
{
    ActiveGrid()->FilterKey(key);
}

void TForm1::StringGrid1Exit(TMatrixGrid* grid)
{
    if (grid->Editing()) {
        platform_.MessageBox(QStringLiteral("Завершите редактирование и сохраните матрицу"),
                             QStringLiteral("Редактирование"), TMsgIcon::Information);
        grid->setFocus(Qt::OtherFocusReason);
    }
    // The current cell stays for the cofactor, unseen until the grid is back.
}

void TForm1::OnFocusChanged(QWidget*, QWidget* now)
{
    // Boxes, menus, the frame and other windows take the focus for a while:
    // no grid is left for them. Another worksheet of the same frame taking
    // it leaves none of this one's tiles current.
    if (!now || !isAncestorOf(now)) {
        if (now && now->window() == window() && GridOf(now))
            for (TTilePanel* tile : tiles_)
                if (tile)
                    tile->SetCurrent(false);
        return;
    }
    // The tile whose grid holds the focus is the current one: its name is marked.
    for (TTilePanel* tile : tiles_)
        if (tile)
            tile->SetCurrent(tile->ShownGrid() && tile->ShownGrid()->HoldsFocus());
    // A grid is left when the focus comes to something else inside this
    // worksheet, also when it passed through the windows around on its way
    // (a click on a light tile goes by the sub-window); its own cell editor
    // does not count.
    TMatrixGrid* left = lastGrid_;
    TMatrixGrid* reached = GridOf(now);
    lastGrid_ = reached;
    if (inExitGuard_ || !left || left == reached || !isAncestorOf(left))
        return;
    inExitGuard_ = true;
    Guarded([&] { StringGrid1Exit(left); });
    inExitGuard_ = false;
    // A grid left for another item goes back to a light tile; one in editing
    // mode has taken the focus back and stays, and the grid made for the
    // press that tried to take it goes again.
    for (TMatrixGrid* grid : {left, reached})
        if (auto* panel = grid ? qobject_cast<TTilePanel*>(grid->parentWidget()) : nullptr)
            panel->DropGrid();
}
