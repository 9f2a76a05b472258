// Undo and redo on a worksheet: the two menu items, the history, and the
// worksheet's side of every step (taking tiles and labels off, putting them
// back, swapping a recorded state in). What each command records lives in
// its shared path; the helpers here turn what it changed into a step.
#include "ComputeTable.h"
#include "MainUnit.h"

#include <QAction>
#include <QKeySequence>

#include "DragMove.h"
#include "GridIO.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "PressLabel.h"
#include "Surface.h"
#include "TilePanel.h"
#include "UndoHistory.h"
#include "UndoSteps.h"

namespace {

const QString kUndoCaption = QStringLiteral("Отменить");
const QString kRedoCaption = QStringLiteral("Повторить");
// Longer names are cut in a step's name, so the menu stays narrow.
constexpr int kStepNameLength = 40;

TPressLabel* LabelPanel(QWidget* panel)
{
    auto* label = qobject_cast<TPressLabel*>(panel);
    if (!label)
        throw EInvalidCast();
    return label;
}

// Everything but the elements and the sizes.
void SwapSmallFields(TSimpMatrix& a, TSimpMatrix& b)
{
    std::swap(a.Name, b.Name);
    std::swap(a.Comment, b.Comment);
    std::swap(a.Left, b.Left);
    std::swap(a.Top, b.Top);
}

} // namespace

void TForm1::ConnectUndo()
{
    history_ = std::make_unique<TUndoHistory>();
    MenuItem(QStringLiteral("N63"))->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(history_.get(), &TUndoHistory::Changed, this, &TForm1::UpdateUndoItems);
    UpdateUndoItems();
}

void TForm1::UpdateUndoItems()
{
    QAction* undo = MenuItem(QStringLiteral("N62"));
    QAction* redo = MenuItem(QStringLiteral("N63"));
    const bool canUndo = history_->CanUndo();
    const bool canRedo = history_->CanRedo();
    undo->setEnabled(canUndo);
    undo->setText(canUndo ? kUndoCaption + QStringLiteral(": ") + history_->UndoText() : kUndoCaption);
    redo->setEnabled(canRedo);
    redo->setText(canRedo ? kRedoCaption + QStringLiteral(": ") + history_->RedoText() : kRedoCaption);
}

void TForm1::N62Click()
{
    // A tile or label that follows the mouse is not to be taken away under it.
    if (!history_->CanUndo() || MouseFollowing())
        return;
    Modified = true;
    history_->Undo();
    KeepFocus();
}

void TForm1::N63Click()
{
    if (!history_->CanRedo() || MouseFollowing())
        return;
    Modified = true;
    history_->Redo();
    KeepFocus();
}

QString TForm1::StepName(const QString& command, const QString& name)
{
    QString verb = command;
    if (verb.endsWith(QStringLiteral("...")))
        verb.chop(3);
    const QString shown = name.size() > kStepNameLength ? name.left(kStepNameLength - 1) + QChar(0x2026) : name;
    return verb + QStringLiteral(" «") + shown + QStringLiteral("»");
}

QString TForm1::ItemStepName(const char* item, const QString& name) const
{
    return StepName(MenuItem(QString::fromLatin1(item))->text(), name);
}

TTilePanel* TForm1::TileOf(const TMatrix* matrix) const
{
    for (QWidget* item : surface_->AllItems())
        if (auto* tile = qobject_cast<TTilePanel*>(item); tile && tile->Grid() && tile->Grid()->Matrix == matrix)
            return tile;
    throw EInvalidCast();
}

TTileState TForm1::TileState(int index, bool withItems) const
{
    const auto& entry = MatrixList[index];
    const TTilePanel* tile = TileOf(entry.Object);
    TTileState state;
    state.HasItems = withItems;
    if (withItems) {
        state.Data = entry.Object->Data;
    } else {
        const TSimpMatrix& data = entry.Object->Data;
        state.Data.Name = data.Name;
        state.Data.Comment = data.Comment;
        state.Data.Left = data.Left;
        state.Data.Top = data.Top;
    }
    state.ListString = entry.String;
    state.Title = tile->Title();
    state.Hint = tile->Grid()->statusTip();
    state.Pos = tile->pos();
    return state;
}

bool TForm1::TileMatchesApartFromItems(int index, const TTileState& state) const
{
    const auto& entry = MatrixList[index];
    const TTilePanel* tile = TileOf(entry.Object);
    const TSimpMatrix& data = entry.Object->Data;
    return state.Data.Name == data.Name
           && state.Data.Comment == data.Comment && state.Data.Left == data.Left && state.Data.Top == data.Top
           && state.ListString == entry.String && state.Title == tile->Title()
           && state.Hint == tile->Grid()->statusTip() && state.Pos == tile->pos();
}

void TForm1::SwapTileState(int index, TTileState& state, const std::function<void(TMatrix&)>& elements)
{
    auto& entry = MatrixList[index];
    TMatrix& matrix = *entry.Object;
    TTilePanel* tile = TileOf(&matrix);
    TMatrixGrid* grid = tile->Grid();

    TTileState live;
    live.HasItems = state.HasItems;
    if (state.HasItems)
        std::swap(live.Data, matrix.Data);
    else
        SwapSmallFields(live.Data, matrix.Data);
    live.ListString = entry.String;
    live.Title = tile->Title();
    live.Hint = grid->statusTip();
    live.Pos = tile->pos();

    if (state.HasItems) {
        std::swap(matrix.Data, state.Data);
    } else {
        if (elements)
            elements(matrix);
        SwapSmallFields(matrix.Data, state.Data);
    }
    entry.String = state.ListString;
    grid->setStatusTip(state.Hint);
    tile->move(state.Pos);
    ShowInGrid(matrix, grid);
    tile->SetTitle(state.Title);
    state = std::move(live);
}

TLabelState TForm1::LabelState(int index) const
{
    const auto& entry = LabelList[index];
    return {entry.String, LabelPanel(entry.Object)->text(), entry.Object->pos()};
}

void TForm1::SwapLabelState(int index, TLabelState& state)
{
    auto& entry = LabelList[index];
    TPressLabel* label = LabelPanel(entry.Object);
    TLabelState live = LabelState(index);
    label->setText(state.Text);
    entry.String = state.ListString;
    label->resize(LabelSize(state.Text));
    label->move(state.Pos);
    state = std::move(live);
}

TItemSlot TForm1::TakeTile(int index)
{
    TMatrix* matrix = MatrixList[index].Object;
    TTilePanel* tile = TileOf(matrix);
    TItemSlot slot;
    slot.Index = index;
    slot.Z = int(surface_->Items().indexOf(tile));
    slot.Tile.ListString = MatrixList[index].String;
    slot.Tile.Title = tile->Title();
    slot.Tile.Hint = tile->Grid()->statusTip();
    slot.Tile.Pos = tile->pos();
    slot.Tile.Data = std::move(matrix->Data);
    MatrixList.Delete(index);
    delete matrix;
    delete tile;
    return slot;
}

void TForm1::PutTile(TItemSlot& slot)
{
    if (slot.Index < 0 || slot.Index > MatrixList.Count())
        throw EListError(slot.Index);
    auto matrix = std::make_unique<TMatrix>();
    std::swap(matrix->Data, slot.Tile.Data);
    std::unique_ptr<TTilePanel> tile;
    try {
        tile = NewTile(matrix.get(), slot.Tile.Title, slot.Tile.Hint);
        tile->move(slot.Tile.Pos);
        tile->show();
        ShowInGrid(*matrix, tile->Grid());
    } catch (...) {
        // The slot keeps what it held, so nothing is lost.
        std::swap(matrix->Data, slot.Tile.Data);
        throw;
    }
    tile->SetTitle(slot.Tile.Title);
    MatrixList.Insert(slot.Index, slot.Tile.ListString, matrix.get());
    PlaceInStack(tile.get(), slot.Z);
    tile.release();
    matrix.release();
    slot.Tile = TTileState();
}

TItemSlot TForm1::TakeLabel(int index)
{
    QWidget* panel = LabelList[index].Object;
    TItemSlot slot;
    slot.IsLabel = true;
    slot.Index = index;
    slot.Z = int(surface_->Items().indexOf(panel));
    slot.Label = LabelState(index);
    LabelList.Delete(index);
    // A press may still be on its way to the label: it goes afterwards.
    panel->hide();
    panel->deleteLater();
    return slot;
}

void TForm1::PutLabel(TItemSlot& slot)
{
    if (slot.Index < 0 || slot.Index > LabelList.Count())
        throw EListError(slot.Index);
    std::unique_ptr<TPressLabel> panel(NewLabelPanel());
    panel->move(slot.Label.Pos);
    panel->resize(LabelSize(slot.Label.Text));
    panel->setText(slot.Label.Text);
    panel->show();
    LabelList.Insert(slot.Index, slot.Label.ListString, panel.get());
    PlaceInStack(panel.get(), slot.Z);
    panel.release();
    slot.Label = TLabelState();
}

void TForm1::PlaceInStack(QWidget* item, int z)
{
    // Items come back in the reverse order they went, so those stacked below
    // this one are already in place.
    QList<QWidget*> items = surface_->Items();
    items.removeOne(item);
    if (z >= 0 && z < items.size())
        item->stackUnder(items[z]);
    else
        item->raise();
}

void TForm1::ChangeTile(TMatrixGrid* grid, const char* item, const std::function<void()>& change)
{
    const int index = MatrixList.IndexOfObject(grid->Matrix);
    const auto* last = dynamic_cast<const TTileChange*>(history_->LastOfEdit());
    if (index < 0 || (last && last->Index() == index && last->HasItems())) {
        change();
        return;
    }
    const QString name = ItemStepName(item, TileOf(grid->Matrix)->Title());
    TTileState before = TileState(index, true);
    try {
        change();
    } catch (...) {
        RecordTileChange(index, std::move(before), name);
        throw;
    }
    RecordTileChange(index, std::move(before), name);
}

bool TForm1::RecordTileChange(int index, TTileState before, const QString& name)
{
    if (index < 0 || index >= MatrixList.Count())
        return false;
    // Unchanged elements need not be kept.
    if (before.HasItems && SameItems(before.Data, MatrixList[index].Object->Data)) {
        before.HasItems = false;
        before.Data.Items = {};
    }
    if (!before.HasItems && TileMatchesApartFromItems(index, before))
        return false;
    history_->Record(std::make_unique<TTileChange>(*this, index, std::move(before)), name);
    return true;
}

bool TForm1::RecordInPlace(int index, TTileState before, const TInPlaceCommand& command, const TAnswers& answers,
                           const QString& name)
{
    if (index < 0 || index >= MatrixList.Count() || !command.UndoesItself
        || SameItems(before.Data, MatrixList[index].Object->Data))
        return RecordTileChange(index, std::move(before), name);
    // Done once more, the command gives the elements back: they need not be kept.
    before.HasItems = false;
    before.Data.Items = {};
    before.Data.ColCount = 0;
    before.Data.RowCount = 0;
    history_->Record(std::make_unique<TTileChange>(*this, index, std::move(before),
                                                   [&command, answers](TMatrix& matrix) { command.Run(matrix, answers); }),
                     name);
    return true;
}

void TForm1::RecordLabelChange(int index, const TLabelState& before, const QString& name)
{
    if (index < 0 || index >= LabelList.Count())
        return;
    const TLabelState now = LabelState(index);
    if (now.ListString == before.ListString && now.Text == before.Text && now.Pos == before.Pos)
        return;
    history_->Record(std::make_unique<TLabelChange>(*this, index, before), name);
}

void TForm1::RecordAdded(int firstTile, int firstLabel, const QString& name)
{
    std::vector<TItemSlot> items;
    for (int i = LabelList.Count() - 1; i >= firstLabel; --i) {
        items.emplace_back();
        items.back().IsLabel = true;
        items.back().Index = i;
    }
    for (int i = MatrixList.Count() - 1; i >= firstTile; --i) {
        items.emplace_back();
        items.back().Index = i;
    }
    if (!items.empty())
        history_->Record(TListChange::Added(*this, std::move(items)), name);
}

void TForm1::RecordRemoved(std::vector<TItemSlot> items, const QString& name)
{
    if (!items.empty())
        history_->Record(TListChange::Removed(*this, std::move(items)), name);
}
