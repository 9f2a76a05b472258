// The editing commands of the tile menu, on the window's side: edit mode and
// the focused tile. What each changes in the document is in TileEdits.
#include "MainUnit.h"

#include "Errors.h"
#include "GridIO.h"
#include "MatrixGrid.h"
#include "Platform.h"
#include "Recording.h"
#include "TileEdits.h"
#include "TilePanel.h"

QString TForm1::ItemStepName(const char* item, const QString& name) const
{
    return StepName(MenuItem(QString::fromLatin1(item))->text(), name);
}

QString TForm1::ActiveStepName(const char* item) const
{
    return ItemStepName(item, GetActiveTitle());
}

void TForm1::N2Click()
{
    TMatrixGrid* grid = ActiveGrid();
    // Everything until "Cохранить" is one step, undone as a whole.
    history_.BeginEdit(ActiveStepName("N2"));
    grid->SetEditing(true);
    EnterEditState();
    Modified = true;
    // Ready for typing at once: the grid has the focus and a current cell.
    grid->setFocus(Qt::OtherFocusReason);
    if (!grid->currentIndex().isValid() && grid->ColCount() > 0 && grid->RowCount() > 0)
        grid->setCurrentIndex(grid->Cells()->index(0, 0));
}

void TForm1::C1Click()
{
    // An open cell editor has the focus, not its grid: the typed text is not
    // in the cell yet.
    auto* grid = qobject_cast<TMatrixGrid*>(focusWidget());
    if (!grid) {
        platform_.MessageBox(QStringLiteral("Для сохранения матрицы  ее ячейки не должны быть в режиме редактирования"),
                             QStringLiteral("Внимание!"), TMsgIcon::Information);
        return;
    }
    // A cell that is not a number keeps the edit going, with that cell current.
    const int index = ActiveIndex();
    std::optional<TBadCell> bad;
    RecordedTileChange(context_, index, ActiveStepName("C1"),
                       [&] { bad = ApplyTypedCells(context_, index, grid->Cells()->Typed()); });
    if (bad) {
        ShowBadCell(grid, *bad);
        return;
    }
    grid->SetEditing(false);
    EnterNormalState();
    ShowInGrid(*grid->Matrix(), grid);
    history_.EndEdit();
}

void TForm1::ShowBadCell(TMatrixGrid* grid, const TBadCell& bad)
{
    grid->setCurrentIndex(grid->Cells()->index(bad.Row, bad.Col));
    platform_.MessageBox(BadCellMessage(bad), QStringLiteral("Редактирование"), TMsgIcon::Error);
}

void TForm1::N1Click()
{
    TMatrixGrid* grid = ActiveGrid();
    const int index = ActiveIndex();
    // The typed values are taken first; a cell that is not a number stops
    // the command before anything changes.
    std::optional<TBadCell> bad;
    RecordedTileChange(context_, index, ActiveStepName("N1"), [&] {
        bad = ApplyTypedCells(context_, index, grid->Cells()->Typed());
        if (!bad)
            ResizeTile(context_, index);
    });
    if (bad)
        ShowBadCell(grid, *bad);
}

void TForm1::N4Click()
{
    FillTile(context_, ActiveIndex(), ActiveStepName("N4"));
}

void TForm1::N24Click()
{
    MakeIdentityTile(context_, ActiveIndex(), ActiveStepName("N24"));
}

void TForm1::N25Click()
{
    MakeZeroTile(context_, ActiveIndex(), ActiveStepName("N25"));
}

void TForm1::N46Click()
{
    LoadTileFromText(context_, ActiveIndex(), ActiveStepName("N46"));
}

void TForm1::ExactFractionsClick()
{
    ToggleExactTile(context_, ActiveIndex(), ActiveStepName("ExactFractions"));
}

void TForm1::N43Click()
{
    CommentTile(context_, ActiveIndex(), ActiveStepName("N43"));
}

void TForm1::N12Click()
{
    RenameTile(context_, ActiveIndex(), ActiveStepName("N12"));
}

void TForm1::N11Click()
{
    TTilePanel* tile = ActiveTile();
    const int index = ActiveIndex();
    const QString step = ActiveStepName("N11");
    // Deleting the tile being edited ends its edit: the edit is one step,
    // the deletion another.
    if (tile->ShownGrid() && tile->ShownGrid()->Editing())
        history_.EndEdit();
    DeleteTile(context_, index, step);
    KeepFocus();
}
