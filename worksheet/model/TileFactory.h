#pragma once
// The one way tiles and labels come onto a worksheet: every command that
// makes one, and loading, go through here.

#include <QString>

#include "LabelRec.h"
#include "SheetContext.h"

class TMatrix;
class TWorksheet;

// Where a new tile goes.
enum class TPlacement {
    // A position of (0, 0) means "not placed": the host finds room near the
    // mouse or the menu. Commands make their tiles so.
    FindRoom,
    // (0, 0) means "not placed": the tile goes to the mouse. Loading does so.
    AtMouse,
    // The stored position, (0, 0) included.
    AsStored,
    // Free room nearest the stored position (a drop's point).
    NearStored,
};

// A new tile for a copy of `matrix`, or a 2 x 2 tile of zeros for none. The
// name is asked when there is no matrix, the matrix has no name, or
// `forceName`. A non-empty hint becomes the comment; without one the
// matrix's comment stays, or "Матрица" and the name in quotes. `placement`
// says where it goes. The new tile is one step named after `command`
// ("Добавить" when empty), so the worksheet is modified. Returns the tile's index.
int AddMatrixTile(TSheetContext& context, const TMatrix* matrix, const QString& hint, bool forceName,
                  const QString& command = {}, TPlacement placement = TPlacement::FindRoom);
// The same for a matrix read from a file, named or not: its elements move into
// the tile rather than being copied, so that a large file's matrices are not
// held twice.
int AddMatrixTile(TSheetContext& context, TMatrix&& matrix, TPlacement placement);

// A name prompt's answer. A name another tile already has is asked about
// («Матрица «A» уже есть на листе. ...», No the default), and No asks for the
// name again; `renaming` is the tile being renamed (-1 for a new one), whose
// own name is no other tile's.
QString AskTileName(TSheetContext& context, const QString& caption, const QString& prompt, const QString& initial,
                    int renaming = -1);

// A label with `text`, or with the text the user types when it is empty; at
// the mouse or at (2, 2). An empty text adds nothing.
void AddTextLabel(TSheetContext& context, bool atCursor, const QString& text);

// A stored label, at its stored position; asks nothing and records no step.
void AddLabelRecord(TWorksheet& sheet, const TLabelRec& record);
