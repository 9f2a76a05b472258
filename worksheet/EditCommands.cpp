// The editing commands of the tile menu: edit mode, resizing, filling,
// standard matrices, text import, comment, renaming and deleting.
#include "MainUnit.h"

#include "Errors.h"
#include "GridIO.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "NumberText.h"
#include "Platform.h"
#include "TilePanel.h"
#include "UndoHistory.h"
#include "UndoSteps.h"

namespace {
constexpr int kTextLimit = 255;
const QString kDefaultCommentWord = QStringLiteral("Матрица ");

// A count answer: a decimal integer, below 1 taken as 1.
int32_t AskCount(TPlatform& platform, const QString& prompt, int current)
{
    const int32_t count = ReadInteger(
        platform.InputBox(QStringLiteral("Размер матрицы"), prompt, QString::number(current)).toStdString());
    return std::max(count, 1);
}
} // namespace

void TForm1::N2Click()
{
    TMatrixGrid* grid = ActiveGrid();
    // Everything until "Cохранить" is one step, undone as a whole.
    history_->BeginEdit(ItemStepName("N2", ActiveTile()->Title()));
    ChangeTile(grid, "N2", [&] {
        grid->SetEditing(true);
        EnterEditState();
        TMatrix& matrix = *grid->Matrix;
        matrix.SetSize(grid->ColCount(), grid->RowCount());
        ShowInGrid(matrix, grid);
    });
    Modified = true;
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
    // The edit ends here, also when a cell does not read back.
    try {
        ChangeTile(grid, "C1", [&] {
            grid->SetEditing(false);
            EnterNormalState();
            TMatrix& matrix = *grid->Matrix;
            ReadFromGrid(matrix, grid);
            ShowInGrid(matrix, grid);
        });
    } catch (...) {
        history_->EndEdit();
        throw;
    }
    history_->EndEdit();
}

void TForm1::N1Click()
{
    TMatrixGrid* grid = ActiveGrid();
    ChangeTile(grid, "N1", [&] { Resize(grid); });
}

void TForm1::Resize(TMatrixGrid* grid)
{
    TMatrix& matrix = *grid->Matrix;
    ReadFromGrid(matrix, grid);
    // The grid takes the new column count before the row prompt shows; a
    // count whose storage can never be had is refused before it does.
    const int32_t cols = AskCount(platform_, QStringLiteral("Введите количество столбцов"), grid->ColCount());
    if (int64_t(cols) * int64_t(sizeof(double)) > kMaxMatrixBytes)
        throw EOutOfMemory();
    grid->SetColCount(cols);
    try {
        const int32_t rows = AskCount(platform_, QStringLiteral("Введите количество строк"), grid->RowCount());
        if (int64_t(cols) * int64_t(rows) * int64_t(sizeof(double)) > kMaxMatrixBytes)
            throw EOutOfMemory();
        grid->SetRowCount(rows);
        matrix.SetSize(grid->ColCount(), grid->RowCount());
    } catch (const EOutOfMemory&) {
        // The matrix keeps its size; so does its tile.
        ShowInGrid(matrix, grid);
        throw;
    }
    ShowInGrid(matrix, grid);
}

void TForm1::N4Click()
{
    TMatrixGrid* grid = ActiveGrid();
    ChangeTile(grid, "N4", [&] {
        const QString answer = platform_.InputBox(QStringLiteral("Заполнение матрицы"), QStringLiteral("Элемент"),
                                                  QStringLiteral("0"));
        grid->Matrix->Fill(ReadReal(answer.toStdString(), GridDecimalSeparator()));
        ShowInGrid(*grid->Matrix, grid);
    });
}

void TForm1::N24Click()
{
    TMatrixGrid* grid = ActiveGrid();
    ChangeTile(grid, "N24", [&] {
        TMatrix& matrix = *grid->Matrix;
        matrix.MakeIdentity();
        if (matrix.HasError(false)) {
            matrix.ShowError();
            return;
        }
        ShowInGrid(matrix, grid);
    });
}

void TForm1::N25Click()
{
    TMatrixGrid* grid = ActiveGrid();
    ChangeTile(grid, "N25", [&] {
        grid->Matrix->Fill(0.0);
        ShowInGrid(*grid->Matrix, grid);
    });
}

void TForm1::N46Click()
{
    TMatrixGrid* grid = ActiveGrid();
    ChangeTile(grid, "N46", [&] {
        TMatrix& matrix = *grid->Matrix;
        if (const std::optional<QString> path = platform_.OpenFileName(QStringLiteral("Текстовые файлы|*.txt"))) {
            TBusy busy(platform_);
            matrix.LoadFromText(path->toStdString());
        }
        if (matrix.HasError(false))
            matrix.ShowError();
        ShowInGrid(matrix, grid);
    });
}

void TForm1::N43Click()
{
    TMatrixGrid* grid = ActiveGrid();
    ChangeTile(grid, "N43", [&] {
        TMatrix& matrix = *grid->Matrix;
        const QString comment = platform_.InputBox(QStringLiteral("Новый комментарий"),
                                                   QStringLiteral("Введите новый комментарий"),
                                                   QString::fromStdString(matrix.Data.Comment));
        matrix.Data.Comment = comment.left(kTextLimit).toStdString();
        grid->setStatusTip(comment);
        Modified = true;
    });
}

void TForm1::N12Click()
{
    TTilePanel* tile = ActiveTile();
    ChangeTile(tile->Grid(), "N12", [&] { Rename(tile); });
}

void TForm1::Rename(TTilePanel* tile)
{
    TMatrixGrid* grid = tile->Grid();
    TMatrix& matrix = *grid->Matrix;
    const QString name = platform_.InputBox(QStringLiteral("Переименование"), QStringLiteral("Введите новое название"),
                                            tile->Title());
    tile->SetTitle(name);
    MatrixList[MatrixList.IndexOfObject(&matrix)].String = name;
    matrix.Data.Name = name.left(kTextLimit).toStdString();
    // A comment that speaks of "Матрица " follows the new name.
    if (QString::fromStdString(matrix.Data.Comment).contains(kDefaultCommentWord)) {
        const QString comment = (kDefaultCommentWord + u'"' + tile->Title() + u'"').left(kTextLimit);
        matrix.Data.Comment = comment.toStdString();
        grid->setStatusTip(comment);
    }
    Modified = true;
}

void TForm1::N11Click()
{
    TTilePanel* tile = ActiveTile();
    const QString name = ItemStepName("N11", tile->Title());
    // Deleting the tile being edited ends its edit: the edit is one step,
    // the deletion another.
    if (tile->Grid()->Editing())
        history_->EndEdit();
    std::vector<TItemSlot> removed;
    removed.push_back(TakeTile(MatrixList.IndexOfObject(tile->Grid()->Matrix)));
    Modified = true;
    KeepFocus();
    RecordRemoved(std::move(removed), name);
}
