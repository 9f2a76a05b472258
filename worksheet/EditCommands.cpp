// The editing commands of the tile menu: edit mode runs in the document's
// edit session (EditSession.h), what each command changes in TileEdits; here
// is what they find through the window, the focused tile and its grid.
#include "SheetCommands.h"

#include <algorithm>

#include "Arrangement.h"
#include "Errors.h"
#include "FileCommands.h"
#include "MainUnit.h"
#include "MatrixGrid.h"
#include "Platform.h"
#include "Recording.h"
#include "TileEdits.h"
#include "TileFactory.h"
#include "Surface.h"
#include "TilePanel.h"

QString TSheetCommands::ItemStepName(const char* item, const QString& name) const
{
    return StepName(view_.MenuItem(QString::fromLatin1(item))->text(), name);
}

QString TSheetCommands::ActiveStepName(const char* item) const
{
    return ItemStepName(item, view_.GetActiveTitle());
}

void TSheetCommands::N28Click()
{
    const int tiles = doc_.Sheet.TileCount();
    view_.AddMatrixTile(nullptr, QString(), false);
    view_.FocusMadeTile(tiles);
}

void TSheetCommands::N29Click()
{
    AddTextLabel(doc_.Context, true, QString());
}

void TSheetCommands::N2Click()
{
    TMatrixGrid* grid = view_.ActiveGrid();
    // Everything until "Cохранить" is one step, undone as a whole.
    doc_.Edit.Begin(view_.ActiveIndex(), ActiveStepName("N2"));
    // Ready for typing at once: the grid has the focus and a current cell.
    grid->setFocus(Qt::OtherFocusReason);
    if (!grid->currentIndex().isValid() && grid->ColCount() > 0 && grid->RowCount() > 0)
        grid->setCurrentIndex(grid->Cells()->index(0, 0));
}

void TSheetCommands::C1Click()
{
    // An open cell editor has the focus, not its grid: the typed text is not
    // in the cell yet.
    auto* grid = qobject_cast<TMatrixGrid*>(view_.focusWidget());
    if (!grid) {
        view_.Platform().MessageBox(
            QStringLiteral("Для сохранения матрицы  ее ячейки не должны быть в режиме редактирования"),
            QStringLiteral("Внимание!"), TMsgIcon::Information);
        return;
    }
    const int index = view_.ActiveIndex();
    // The "Cохранить" of a grid that is not the one being edited only ends
    // the other one's edit, as the menu's state is one for the worksheet.
    if (doc_.Edit.Tile() != index) {
        doc_.Edit.Cancel();
        return;
    }
    // A cell that is not a number keeps the edit going, with that cell current.
    if (const std::optional<TBadCell> bad = doc_.Edit.Save(ActiveStepName("C1")))
        ShowBadCell(grid, *bad);
}

void TSheetCommands::ShowBadCell(TMatrixGrid* grid, const TBadCell& bad)
{
    grid->setCurrentIndex(grid->Cells()->index(bad.Row, bad.Col));
    view_.Platform().MessageBox(BadCellMessage(bad), QStringLiteral("Редактирование"), TMsgIcon::Error);
}

void TSheetCommands::N1Click()
{
    TMatrixGrid* grid = view_.ActiveGrid();
    const int cols = grid->ColCount();
    const int rows = grid->RowCount();
    if (const std::optional<TBadCell> bad = doc_.Edit.Resize(ActiveStepName("N1"))) {
        ShowBadCell(grid, *bad);
        return;
    }
    // A new size is filled in from its first cell.
    if ((grid->ColCount() != cols || grid->RowCount() != rows) && grid->ColCount() > 0 && grid->RowCount() > 0)
        grid->setCurrentIndex(grid->Cells()->index(0, 0));
}

void TSheetCommands::NextTileClick()
{
    view_.FocusNextTile(+1);
}

void TSheetCommands::PreviousTileClick()
{
    view_.FocusNextTile(-1);
}

void TSheetCommands::ArrangeClick()
{
    // In rows as wide as the worksheet's window.
    ArrangeItems(doc_.Context, std::max(view_.Surface()->parentWidget()->width() - 16, 100),
                 QStringLiteral("Упорядочить матрицы"));
    view_.KeepFocus();
}

void TSheetCommands::N4Click()
{
    FillTile(doc_.Context, view_.ActiveIndex(), ActiveStepName("N4"));
}

void TSheetCommands::N24Click()
{
    MakeIdentityTile(doc_.Context, view_.ActiveIndex(), ActiveStepName("N24"));
}

void TSheetCommands::N25Click()
{
    MakeZeroTile(doc_.Context, view_.ActiveIndex(), ActiveStepName("N25"));
}

void TSheetCommands::N46Click()
{
    LoadTileFromText(doc_.Context, view_.ActiveIndex(), ActiveStepName("N46"));
}

void TSheetCommands::ExactFractionsClick()
{
    ToggleExactTile(doc_.Context, view_.ActiveIndex(), ActiveStepName("ExactFractions"));
}

void TSheetCommands::N43Click()
{
    CommentTile(doc_.Context, view_.ActiveIndex(), ActiveStepName("N43"));
}

void TSheetCommands::N12Click()
{
    RenameTile(doc_.Context, view_.ActiveIndex(), ActiveStepName("N12"));
}

void TSheetCommands::N11Click()
{
    const int index = view_.ActiveIndex();
    const QString step = ActiveStepName("N11");
    // Deleting the tile being edited ends its edit: the edit is one step,
    // the deletion another.
    if (doc_.Edit.Tile() == index)
        doc_.Edit.Cancel();
    DeleteTile(doc_.Context, index, step);
    view_.KeepFocus();
}
