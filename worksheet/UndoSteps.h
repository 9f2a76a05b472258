#pragma once
// What a worksheet's undo steps record, and the steps themselves. A step
// finds its tile or label by the place in MatrixList or LabelList it had:
// undo and redo restore every earlier state exactly, places included, so
// the place is right whenever the step is undone or redone. Each step holds
// only the state that is not on the worksheet now and swaps it in and out.

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

#include "Matrix.h"
#include "UndoHistory.h"

class TForm1;

// A tile as undo restores it: its matrix, its MatrixList string, name label,
// grid hint and panel position. Without items, a state leaves the elements
// and the sizes alone (a rename, a comment or a drag does not change them).
struct TTileState {
    TSimpMatrix Data;
    bool HasItems = true;
    QString ListString;
    QString Title;
    QString Hint;
    QPoint Pos;

    qint64 Bytes() const;
};

// A text label: its LabelList string, caption and position.
struct TLabelState {
    QString ListString;
    QString Text;
    QPoint Pos;

    qint64 Bytes() const;
};

// Elements and sizes, bit for bit (a NaN equals itself).
bool SameItems(const TSimpMatrix& a, const TSimpMatrix& b);

// A tile or a label off the worksheet, with its list place and its place in
// the stacking order of the surface.
struct TItemSlot {
    bool IsLabel = false;
    int Index = 0;
    int Z = 0;
    TTileState Tile;
    TLabelState Label;

    qint64 Bytes() const
    {
        return qint64(sizeof(TItemSlot)) + (IsLabel ? Label.Bytes() - qint64(sizeof(Label))
                                                    : Tile.Bytes() - qint64(sizeof(Tile)));
    }
};

// A change to one tile that keeps it where it is in MatrixList. With
// `rerun`, the step keeps no elements: it belongs to an in-place command that
// is its own inverse (UndoesItself in its table row), and undo and redo run it
// once more, which gives the elements back bit for bit, and swap the rest of
// the tile's state.
class TTileChange : public TUndoAction {
public:
    TTileChange(TForm1& sheet, int index, TTileState other, std::function<void(TMatrix&)> rerun = {})
        : sheet_(sheet), index_(index), other_(std::move(other)), rerun_(std::move(rerun))
    {
    }
    int Index() const { return index_; }
    bool HasItems() const { return other_.HasItems; }

    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    qint64 Bytes() const override { return qint64(sizeof(*this)) + other_.Bytes() - qint64(sizeof(other_)); }

private:
    void Swap();

    TForm1& sheet_;
    int index_;
    TTileState other_;
    std::function<void(TMatrix&)> rerun_;
};

// A change to one text label that keeps it where it is in LabelList.
class TLabelChange : public TUndoAction {
public:
    TLabelChange(TForm1& sheet, int index, TLabelState other) : sheet_(sheet), index_(index), other_(std::move(other))
    {
    }

    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    qint64 Bytes() const override { return qint64(sizeof(*this)) + other_.Bytes() - qint64(sizeof(other_)); }

private:
    void Swap();

    TForm1& sheet_;
    int index_;
    TLabelState other_;
};

// Tiles and labels that came onto the worksheet or went off it together.
// Taking them off goes in the given order and putting them back in the
// reverse order, so every place is the one it had.
class TListChange : public TUndoAction {
public:
    // Slots already taken off, in the order they were taken.
    static std::unique_ptr<TListChange> Removed(TForm1& sheet, std::vector<TItemSlot> items);
    // Items on the worksheet now, named by IsLabel and Index, in the order to
    // take them off.
    static std::unique_ptr<TListChange> Added(TForm1& sheet, std::vector<TItemSlot> items);

    void Undo() override { Toggle(); }
    void Redo() override { Toggle(); }
    qint64 Bytes() const override;

private:
    TListChange(TForm1& sheet, std::vector<TItemSlot> items, bool onSheet)
        : sheet_(sheet), slots_(std::move(items)), onSheet_(onSheet)
    {
    }
    void Toggle();

    TForm1& sheet_;
    std::vector<TItemSlot> slots_;
    bool onSheet_;
};
