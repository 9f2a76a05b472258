#pragma once
// What the worksheet's commands work with: the records, their history, the
// modal services, the few things only the window that shows the document
// knows (where the mouse is on it, the picker, the chosen cell), and the
// worksheet's file.

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

class TDocumentFile;
class TMatrix;
class TPlatform;
class TUndoHistory;
class TWorksheet;

class TSheetHost {
public:
    virtual ~TSheetHost() = default;
    // A screen point in worksheet coordinates: where new labels go, and
    // tiles read from files without a position.
    virtual QPoint CursorToClient(QPoint screen) const = 0;
    // Where a tile a command made goes: where the menu that ran the command
    // opened, or else at the mouse, moved so that it lies fully in view and on
    // room no other tile or label takes.
    virtual QPoint NewTilePlace(QPoint screen, const TMatrix& matrix) = 0;
    // The same near `wanted`, a point of the worksheet (a drop's).
    virtual QPoint RoomNear(QPoint wanted, const TMatrix& matrix) = 0;
    // The matrix the user picks for `prompt`, or nullptr.
    virtual TMatrix* PickMatrix(const QString& prompt) = 0;
    // The chosen cell of a tile as (column, row) counted from 1; none when
    // no cell is chosen.
    virtual std::optional<QPoint> CurrentCell(int tile) const = 0;
    // The room a tile showing `matrix`, or a label showing `text`, takes.
    virtual QSize TileExtent(const TMatrix& matrix) const = 0;
    virtual QSize LabelExtent(const QString& text) const = 0;
};

struct TSheetContext {
    TWorksheet& Sheet;
    TUndoHistory& History;
    TPlatform& Platform;
    TSheetHost& Host;
    TDocumentFile& File;
};
