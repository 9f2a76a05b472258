#pragma once
// The steps of a worksheet's history. A step finds its tile or label by its
// place in the document's lists: undo and redo restore every earlier state
// exactly, places included, so the place is right whenever the step is undone
// or redone. Each step holds only the state that is not in the document now
// and swaps it in and out; it never builds a widget and never calls a window.

#include <functional>
#include <variant>
#include <vector>

#include "Records.h"
#include "UndoHistory.h"
#include "Worksheet.h"

// A change to one tile or label that keeps it at its place. Without
// TPart::Items in `parts` the step holds no elements: the change left them
// alone (a rename, a comment, a drag) or, given `rerun`, it only moved them,
// so running it once more gives them back bit for bit.
template <class R> class TRecordChange : public TUndoAction {
public:
    using TRerun = std::function<void(TMatrix&)>;

    TRecordChange(TWorksheet& sheet, int index, R other, TParts parts, TRerun rerun = {})
        : sheet_(sheet), index_(index), other_(std::move(other)), parts_(parts), rerun_(std::move(rerun))
    {
    }
    int Index() const { return index_; }
    bool HoldsItems() const { return parts_.testFlag(TPart::Items); }

    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    qint64 Bytes() const override;

private:
    void Swap();

    TWorksheet& sheet_;
    int index_;
    R other_;
    TParts parts_;
    TRerun rerun_;
};

using TTileChange = TRecordChange<TTileRecord>;
using TLabelChange = TRecordChange<TLabelRecord>;

// A tile or a label off the worksheet, with the list place it had.
struct TItemSlot {
    int Index = 0;
    std::variant<TTileRecord, TLabelRecord> Record;

    bool IsLabel() const { return std::holds_alternative<TLabelRecord>(Record); }
    qint64 Bytes() const;
};

// Tiles and labels that came onto the worksheet or went off it together.
// Taking them off goes in the given order and putting them back in the
// reverse order, so every place is the one it had.
class TListChange : public TUndoAction {
public:
    // Slots already taken off, in the order they were taken.
    static std::unique_ptr<TListChange> Removed(TWorksheet& sheet, std::vector<TItemSlot> items);
    // Items on the worksheet now, named by their kind and index, in the order
    // to take them off.
    static std::unique_ptr<TListChange> Added(TWorksheet& sheet, std::vector<TItemSlot> items);

    void Undo() override { Toggle(); }
    void Redo() override { Toggle(); }
    qint64 Bytes() const override;
    bool KeepsPlaces() const override { return false; }

private:
    TListChange(TWorksheet& sheet, std::vector<TItemSlot> items, bool onSheet)
        : sheet_(sheet), slots_(std::move(items)), onSheet_(onSheet)
    {
    }
    void Toggle();

    TWorksheet& sheet_;
    std::vector<TItemSlot> slots_;
    bool onSheet_;
};

// Takes a tile or label off the worksheet into a slot, and puts one back.
TItemSlot TakeItem(TWorksheet& sheet, TItemKind kind, int index);
void PutItem(TWorksheet& sheet, TItemSlot& slot);
