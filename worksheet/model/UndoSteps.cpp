/*
 * Undo steps that exchange state with the worksheet by list index. A record change swaps its held
 * record with the one at its index, so undo and redo are one call; a list change takes its items
 * off into slots or puts them back, in mirrored orders, flipping which side holds them.
 */
#include "UndoSteps.h"

#include "Errors.h"

namespace {

qint64 BytesOf(const TTileRecord& record, TParts parts)
{
    return qint64(RecordBytes(record, parts.testFlag(TPart::Items)));
}

qint64 BytesOf(const TLabelRecord& record, TParts)
{
    return qint64(RecordBytes(record));
}

} // namespace

template <class R> qint64 TRecordChange<R>::Bytes() const
{
    // sizeof(*this) already counts other_ once inline; that is taken off so that RecordBytes
    // counts the held record instead.
    return qint64(sizeof(*this)) + BytesOf(other_, parts_) - qint64(sizeof(other_));
}

template <class R> void TRecordChange<R>::Swap()
{
    // With no elements held, running the command once more on the tile's current matrix brings its
    // elements to the other state; the swap that follows then exchanges only the other parts.
    if constexpr (std::is_same_v<R, TTileRecord>) {
        // The command moves the elements back; what else a tile has is the
        // recorded state's to set.
        if (rerun_)
            sheet_.Change<TTileRecord>(index_, TPart::Items, [this](TTileRecord& tile) { rerun_(tile.Matrix); });
    }
    sheet_.Swap(index_, other_, parts_);
}

template class TRecordChange<TTileRecord>;
template class TRecordChange<TLabelRecord>;

qint64 TItemSlot::Bytes() const
{
    const qint64 record = IsLabel() ? qint64(RecordBytes(std::get<TLabelRecord>(Record)))
                                    : qint64(RecordBytes(std::get<TTileRecord>(Record), true));
    return qint64(sizeof(TItemSlot)) + record;
}

TItemSlot TakeItem(TWorksheet& sheet, TItemKind kind, int index)
{
    TItemSlot slot;
    slot.Index = index;
    if (kind == TItemKind::Label)
        slot.Record = sheet.Take<TLabelRecord>(index);
    else
        slot.Record = sheet.Take<TTileRecord>(index);
    return slot;
}

void PutItem(TWorksheet& sheet, TItemSlot& slot)
{
    // A slot whose place is gone keeps its record.
    const int count = slot.IsLabel() ? sheet.LabelCount() : sheet.TileCount();
    if (slot.Index < 0 || slot.Index > count)
        throw EListError(slot.Index);
    std::visit([&](auto& record) { sheet.Insert(slot.Index, std::move(record)); }, slot.Record);
}

std::unique_ptr<TListChange> TListChange::Removed(TWorksheet& sheet, std::vector<TItemSlot> items)
{
    return std::unique_ptr<TListChange>(new TListChange(sheet, std::move(items), false));
}

std::unique_ptr<TListChange> TListChange::Added(TWorksheet& sheet, std::vector<TItemSlot> items)
{
    return std::unique_ptr<TListChange>(new TListChange(sheet, std::move(items), true));
}

qint64 TListChange::Bytes() const
{
    qint64 bytes = qint64(sizeof(*this));
    for (const TItemSlot& slot : slots_)
        bytes += slot.Bytes();
    return bytes;
}

void TListChange::Toggle()
{
    if (onSheet_) {
        for (TItemSlot& slot : slots_)
            slot = TakeItem(sheet_, slot.IsLabel() ? TItemKind::Label : TItemKind::Tile, slot.Index);
    } else {
        // Reverse order frees each earlier place again: slots taken at index 2 and then 2 (the
        // former 3) go back with the second at 2, then the first at 2, which pushes the second to
        // 3.
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
            PutItem(sheet_, *it);
    }
    onSheet_ = !onSheet_;
}
