/*
 * Turns what a command changed into undo steps. A caller snapshots the record with TileSnapshot,
 * runs the command, then calls a Record function. That function compares the snapshot with the
 * record now and records a change holding only the touched parts, or records nothing. Elements are
 * kept only when they changed; a self-undoing command keeps its rerun instead. TStepGroup wraps
 * BeginEdit and EndEdit so that several records become one step. RecordAdded and RecordRemoved
 * record list changes.
 */
#include "Recording.h"

#include "UndoHistory.h"
#include "Worksheet.h"

namespace {

// Longer names are cut in a step's name, so the menu stays narrow.
constexpr int kStepNameLength = 40;

// The matrix is left out here; its elements are compared separately with SameItems.
bool SameApartFromItems(const TTileRecord& a, const TTileRecord& b)
{
    return a.Name == b.Name && a.Comment == b.Comment && a.Pos == b.Pos && a.Layer == b.Layer;
}

TTileRecord WithoutItems(TTileRecord record)
{
    // An empty matrix, so the recorded step holds no elements.
    record.Matrix = TMatrix();
    return record;
}

} // namespace

QString StepName(const QString& command, const QString& name)
{
    QString verb = command;
    if (verb.endsWith(QStringLiteral("...")))
        verb.chop(3);
    // A name over 40 characters keeps 39 and gets an ellipsis, 40 in all. For example, "Rename..."
    // with name A gives "Rename «A»".
    const QString shown = name.size() > kStepNameLength ? name.left(kStepNameLength - 1) + QChar(0x2026) : name;
    return verb + QStringLiteral(" «") + shown + QStringLiteral("»");
}

TTileRecord TileSnapshot(const TWorksheet& sheet, int index, bool withItems)
{
    const TTileRecord& record = sheet.Tile(index);
    if (withItems)
        return record;
    // Everything but the matrix, which is what costs.
    TTileRecord snapshot;
    snapshot.Name = record.Name;
    snapshot.Comment = record.Comment;
    snapshot.Pos = record.Pos;
    snapshot.Layer = record.Layer;
    return snapshot;
}

bool RecordTileChange(TSheetContext& context, int index, TTileRecord before, const QString& name, bool withItems)
{
    if (index < 0 || index >= context.Sheet.TileCount())
        return false;
    const TTileRecord& now = context.Sheet.Tile(index);
    // When withItems is false, the snapshot holds no real elements, so they are not compared at
    // all.
    const bool itemsChanged = withItems && !SameItems(before.Matrix.Data, now.Matrix.Data);
    if (!itemsChanged && SameApartFromItems(before, now))
        return false;
    // Unchanged elements need not be kept.
    const TParts parts = itemsChanged ? kAllParts : kAllParts & ~TParts(TPart::Items);
    if (!itemsChanged)
        before = WithoutItems(std::move(before));
    context.History.Record(std::make_unique<TTileChange>(context.Sheet, index, std::move(before), parts), name);
    return true;
}

bool RecordSelfUndoing(TSheetContext& context, int index, TTileRecord before, TTileChange::TRerun rerun,
                       const QString& name)
{
    // A vanished tile, or unchanged elements, goes through RecordTileChange. That call checks the
    // index again and may record nothing.
    if (index < 0 || index >= context.Sheet.TileCount() || SameItems(before.Matrix.Data, context.Sheet.Tile(index).Matrix.Data))
        return RecordTileChange(context, index, std::move(before), name);
    // Done once more, the command gives the elements back: they need not be kept.
    context.History.Record(std::make_unique<TTileChange>(context.Sheet, index, WithoutItems(std::move(before)),
                                                         kAllParts & ~TParts(TPart::Items), std::move(rerun)),
                           name);
    return true;
}

bool RecordLabelChange(TSheetContext& context, int index, const TLabelRecord& before, const QString& name)
{
    if (index < 0 || index >= context.Sheet.LabelCount())
        return false;
    const TLabelRecord& now = context.Sheet.Label(index);
    if (now.Text == before.Text && now.Pos == before.Pos && now.Layer == before.Layer)
        return false;
    context.History.Record(std::make_unique<TLabelChange>(context.Sheet, index, before, kAllParts), name);
    return true;
}

void RecordedTileChange(TSheetContext& context, int index, const QString& name, const std::function<void()>& change)
{
    // The last step inside the current edit already holds this tile's elements from before. The
    // change runs without a new snapshot, and that step covers it.
    const auto* last = dynamic_cast<const TTileChange*>(context.History.LastOfEdit());
    if (last && last->Index() == index && last->HoldsItems()) {
        change();
        return;
    }
    TTileRecord before = TileSnapshot(context.Sheet, index, true);
    // If the change throws, whatever it did before failing is still recorded, and then the error
    // is rethrown.
    try {
        change();
    } catch (...) {
        RecordTileChange(context, index, std::move(before), name);
        throw;
    }
    RecordTileChange(context, index, std::move(before), name);
}

// Only a group opened with no edit in progress opens and closes one; a nested group joins the
// outer edit.
TStepGroup::TStepGroup(TUndoHistory& history, const QString& name) : history_(history), owns_(!history.InEdit())
{
    if (owns_)
        history_.BeginEdit(name);
}

TStepGroup::~TStepGroup()
{
    if (owns_)
        history_.EndEdit();
}

void RecordAdded(TSheetContext& context, int firstTile, int firstLabel, const QString& name)
{
    std::vector<TItemSlot> items;
    // The slots are listed highest index first, labels before tiles. For example, with 5 tiles and
    // firstTile 3, the tile slots are 4 then 3.
    for (int i = context.Sheet.LabelCount() - 1; i >= firstLabel; --i)
        items.push_back({i, TLabelRecord()});
    for (int i = context.Sheet.TileCount() - 1; i >= firstTile; --i)
        items.push_back({i, TTileRecord()});
    if (!items.empty())
        context.History.Record(TListChange::Added(context.Sheet, std::move(items)), name);
}

void RecordRemoved(TSheetContext& context, std::vector<TItemSlot> items, const QString& name)
{
    // An empty list records no step.
    if (!items.empty())
        context.History.Record(TListChange::Removed(context.Sheet, std::move(items)), name);
}
