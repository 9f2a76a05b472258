#pragma once
// Turning what a command changed into a step of the worksheet's history. The
// shared command paths call these, so a new command is undoable with no code
// of its own.

#include <QString>

#include <functional>
#include <vector>

#include "Records.h"
#include "SheetContext.h"
#include "UndoSteps.h"

// A step's name: the command without its "..." and the name in «».
QString StepName(const QString& command, const QString& name);

// A tile's record as it is now; without items it leaves out the elements.
TTileRecord TileSnapshot(const TWorksheet& sheet, int index, bool withItems);

// Each records a step named `name` when the tile or label differs from
// `before`, and says whether it did. Unchanged elements are not kept; a
// snapshot taken without items says nothing of them.
bool RecordTileChange(TSheetContext& context, int index, TTileRecord before, const QString& name,
                      bool withItems = true);
// For a command that only moves elements: undo and redo run `rerun` again
// instead of keeping the elements.
bool RecordSelfUndoing(TSheetContext& context, int index, TTileRecord before, TTileChange::TRerun rerun,
                       const QString& name);
bool RecordLabelChange(TSheetContext& context, int index, const TLabelRecord& before, const QString& name);

// Runs `change` on tile `index` and records what it changed as one step,
// also when it ends in an error. Inside an edit, a change that follows a
// recorded change of the same tile's elements is covered by that one.
void RecordedTileChange(TSheetContext& context, int index, const QString& name, const std::function<void()>& change);

// While it lives, what is recorded is one step named `name` (inside an open
// edit it is part of that edit's step).
class TStepGroup {
public:
    TStepGroup(TUndoHistory& history, const QString& name);
    ~TStepGroup();
    TStepGroup(const TStepGroup&) = delete;
    TStepGroup& operator=(const TStepGroup&) = delete;

private:
    TUndoHistory& history_;
    bool owns_;
};

// Tiles from firstTile and labels from firstLabel on, all just added.
void RecordAdded(TSheetContext& context, int firstTile, int firstLabel, const QString& name);
// Slots already taken off, in the order they were taken.
void RecordRemoved(TSheetContext& context, std::vector<TItemSlot> items, const QString& name);
