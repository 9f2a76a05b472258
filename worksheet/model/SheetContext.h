#pragma once
// What the worksheet's commands work with: the document, its history, the
// modal services, and the few things only the window that shows the document
// knows (where the mouse is on it, the picker, the chosen cell).

#include <QPoint>
#include <QString>

#include <optional>

class TMatrix;
class TPlatform;
class TUndoHistory;
class TWorksheet;

class TSheetHost {
public:
    virtual ~TSheetHost() = default;
    // A screen point in worksheet coordinates: where new tiles and labels go.
    virtual QPoint CursorToClient(QPoint screen) const = 0;
    // The matrix the user picks for `prompt`, or nullptr.
    virtual TMatrix* PickMatrix(const QString& prompt) = 0;
    // The chosen cell of a tile as (column, row) counted from 1; none when
    // no cell is chosen.
    virtual std::optional<QPoint> CurrentCell(int tile) const = 0;
};

struct TSheetContext {
    TWorksheet& Sheet;
    TUndoHistory& History;
    TPlatform& Platform;
    TSheetHost& Host;
};
