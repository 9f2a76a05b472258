/*
 * Undo steps for worksheet items: tile and label changes swap a stored state with the sheet's, and
 * list changes take items off the sheet or put them back. Each counts its bytes from capacities,
 * which the undo history sums against its byte limit.
 */
#include "UndoSteps.h"

#include <algorithm>
#include <cstring>

#include "MainUnit.h"

namespace {

qint64 TextBytes(const QString& text)
{
    return qint64(text.capacity()) * qint64(sizeof(QChar));
}

} // namespace

qint64 TTileState::Bytes() const
{
    qint64 bytes = qint64(sizeof(TTileState)) + qint64(Data.Name.capacity() + Data.Comment.capacity())
                   + TextBytes(ListString) + TextBytes(Title) + TextBytes(Hint);
    // The matrix items count only when the state holds them; a state without them adds nothing for
    // the matrix.
    if (HasItems) {
        bytes += qint64(Data.Items.capacity() * sizeof(Data.Items[0]));
        for (const auto& column : Data.Items)
            bytes += qint64(column.capacity() * sizeof(double));
    }
    return bytes;
}

qint64 TLabelState::Bytes() const
{
    return qint64(sizeof(TLabelState)) + TextBytes(ListString) + TextBytes(Text);
}

bool SameItems(const TSimpMatrix& a, const TSimpMatrix& b)
{
    if (a.ColCount != b.ColCount || a.RowCount != b.RowCount || a.Items.size() != b.Items.size())
        return false;
    // Columns are compared bit for bit, so 0.0 and -0.0 differ.
    for (size_t c = 0; c < a.Items.size(); ++c)
        if (a.Items[c].size() != b.Items[c].size()
            || std::memcmp(a.Items[c].data(), b.Items[c].data(), a.Items[c].size() * sizeof(double)) != 0)
            return false;
    return true;
}

void TTileChange::Swap()
{
    sheet_.SwapTileState(index_, other_, rerun_);
}

void TLabelChange::Swap()
{
    sheet_.SwapLabelState(index_, other_);
}

std::unique_ptr<TListChange> TListChange::Removed(TForm1& sheet, std::vector<TItemSlot> items)
{
    // Removed items start off the sheet, so the next Toggle puts them back.
    return std::unique_ptr<TListChange>(new TListChange(sheet, std::move(items), false));
}

std::unique_ptr<TListChange> TListChange::Added(TForm1& sheet, std::vector<TItemSlot> items)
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
            slot = slot.IsLabel ? sheet_.TakeLabel(slot.Index) : sheet_.TakeTile(slot.Index);
    } else {
        // Put back in the reverse of the taking order, so each slot's index holds again when its
        // item returns.
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
            it->IsLabel ? sheet_.PutLabel(*it) : sheet_.PutTile(*it);
    }
    onSheet_ = !onSheet_;
}
