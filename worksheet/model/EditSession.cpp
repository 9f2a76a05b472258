#include "EditSession.h"

#include "Recording.h"
#include "UndoHistory.h"
#include "Worksheet.h"

TEditSession::TEditSession(TSheetContext& context) : context_(context)
{
    connect(&context_.Sheet, &TWorksheet::Inserted, this, &TEditSession::OnInserted);
    connect(&context_.Sheet, &TWorksheet::Removed, this, &TEditSession::OnRemoved);
    connect(&context_.Sheet, &TWorksheet::Changed, this, &TEditSession::OnChanged);
}

void TEditSession::Begin(int index, const QString& step)
{
    if (IsOpen())
        Cancel();
    context_.Sheet.Tile(index);   // an index outside the list throws here
    context_.History.BeginEdit(step);
    context_.History.MarkTouched();
    tile_ = index;
    typed_.clear();
    emit Began(tile_);
}

void TEditSession::Type(int col, int row, const QString& text)
{
    if (!IsOpen())
        return;
    typed_.insert(CellKey(col, row), text);
    emit TypedChanged(tile_, col, row);
}

std::optional<TBadCell> TEditSession::Save(const QString& step)
{
    if (!IsOpen())
        return std::nullopt;
    std::optional<TBadCell> bad;
    RecordedTileChange(context_, tile_, step,
                       [&] { bad = ApplyTypedCells(context_, tile_, typed_); });
    if (bad)
        return bad;
    End();
    return std::nullopt;
}

std::optional<TBadCell> TEditSession::Resize(const QString& step)
{
    if (!IsOpen())
        return std::nullopt;
    // The typed values are taken first; a cell that is not a number stops
    // the command before anything changes.
    std::optional<TBadCell> bad;
    const int index = tile_;
    RecordedTileChange(context_, index, step, [&] {
        bad = ApplyTypedCells(context_, index, typed_);
        if (!bad)
            ResizeTile(context_, index);
    });
    return bad;
}

void TEditSession::Cancel()
{
    End();
}

void TEditSession::End()
{
    if (!IsOpen())
        return;
    const int tile = tile_;
    tile_ = -1;
    typed_.clear();
    context_.History.EndEdit();
    emit Ended(tile);
}

void TEditSession::OnInserted(TItemKind kind, int index)
{
    if (kind == TItemKind::Tile && IsOpen() && index <= tile_)
        ++tile_;
}

void TEditSession::OnRemoved(TItemKind kind, int index)
{
    if (kind != TItemKind::Tile || !IsOpen())
        return;
    if (index == tile_) {
        // The tile went with its edit: what was typed in it goes too.
        End();
        return;
    }
    if (index < tile_)
        --tile_;
}

void TEditSession::OnChanged(TItemKind kind, int index, TParts parts)
{
    // New elements are shown anew: what was typed over the old ones is gone.
    if (kind == TItemKind::Tile && index == tile_ && parts.testFlag(TPart::Items) && !typed_.isEmpty()) {
        typed_.clear();
        emit TypedChanged(tile_, -1, -1);
    }
}
