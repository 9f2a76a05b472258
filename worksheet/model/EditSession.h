#pragma once
// The edit of one tile ("Редактировать" to "Cохранить"): which tile is being
// edited, the texts typed or pasted into its cells, and the one undo step
// that everything done meanwhile joins. The grid shows the typed texts and
// hands each new one here; the window follows the session's signals into and
// out of its edit state. What "Cохранить" and "Изменить размер" do with the
// typed texts is here, so that an edit can be run and tested with no widget.

#include <QObject>
#include <QString>

#include <optional>

#include "SheetContext.h"
#include "TileEdits.h"
#include "Worksheet.h"

class TEditSession : public QObject {
    Q_OBJECT
public:
    explicit TEditSession(TSheetContext& context);

    bool IsOpen() const { return tile_ >= 0; }
    // The tile being edited, or -1.
    int Tile() const { return tile_; }

    // "Редактировать" on tile `index`: an edit already open ends first. What
    // the edit changes is one step named `step`, and the worksheet counts as
    // modified from now on, even when nothing is changed.
    void Begin(int index, const QString& step);
    // The text typed or pasted into cell (col, row), both from 0.
    void Type(int col, int row, const QString& text);
    const TTypedCells& Typed() const { return typed_; }

    // "Cохранить": every typed text into the matrix, or none: the first cell
    // that is not a number comes back and the edit goes on. Otherwise the
    // edit ends. `step` names the change when no edit step is open.
    std::optional<TBadCell> Save(const QString& step);
    // "Изменить размер": the typed texts into the matrix first (a bad cell
    // stops it as above), then the new size asked and given, as one part of
    // the edit's step.
    std::optional<TBadCell> Resize(const QString& step);
    // The edit ends without taking what was typed (its tile went, the
    // worksheet was cleared or loaded).
    void Cancel();

signals:
    void Began(int tile);
    void Ended(int tile);
    // The typed text of a cell came or went (col -1: all of them went).
    void TypedChanged(int tile, int col, int row);

private:
    void End();
    void OnInserted(TItemKind kind, int index);
    void OnRemoved(TItemKind kind, int index);
    void OnChanged(TItemKind kind, int index, TParts parts);

    TSheetContext& context_;
    int tile_ = -1;
    TTypedCells typed_;
};
