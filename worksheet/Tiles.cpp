// Matrix tiles: the factory, placement, the accessors and the tile's own
// mouse, key and focus handlers.
#include "MainUnit.h"

#include <QMdiSubWindow>
#include <QMouseEvent>

#include <memory>

#include "Checked.h"
#include "DragMove.h"
#include "GridIO.h"
#include "Matrix.h"
#include "MatrixGrid.h"
#include "Platform.h"
#include "Surface.h"
#include "TilePanel.h"
#include "UndoSteps.h"

namespace {
constexpr int kTextLimit = 255;

std::string Limited(const QString& text)
{
    return text.left(kTextLimit).toStdString();
}
} // namespace

void TForm1::AddMatrixTile(const TMatrix* matrix, const QString& hint, bool forceName, const QString& command)
{
    auto tileMatrix = std::make_unique<TMatrix>();
    QString title;
    const bool askName = !matrix || matrix->Data.Name.empty() || forceName;
    if (matrix) {
        tileMatrix->Assign(*matrix, false, false);
        if (!matrix->Data.Name.empty())
            title = QString::fromStdString(matrix->Data.Name);
    }
    if (askName) {
        title = platform_.InputBox(QStringLiteral("Название матрицы"), QStringLiteral("Введите название матрицы"),
                                   QString());
        tileMatrix->Data.Name = Limited(title);
    }
    if (!matrix) {
        tileMatrix->SetSize(2, 2);
        tileMatrix->Data.Name = Limited(title);
    }

    QString gridHint = hint;
    if (gridHint.isEmpty())
        gridHint = QString::fromStdString(tileMatrix->Data.Comment);
    if (gridHint.isEmpty())
        gridHint = QStringLiteral("Матрица \"") + QString::fromStdString(tileMatrix->Data.Name) + u'"';
    tileMatrix->Data.Comment = Limited(gridHint);

    // Until it is listed the tile is ours to take back if a step fails.
    std::unique_ptr<TTilePanel> panel = NewTile(tileMatrix.get(), title, gridHint);

    const QPoint cursor = platform_.CursorPos();
    if (tileMatrix->Data.Left == 0 && tileMatrix->Data.Top == 0) {
        const QPoint place = CursorToClient(cursor);
        tileMatrix->Data.Left = place.x();
        tileMatrix->Data.Top = place.y();
    }
    panel->move(tileMatrix->Data.Left, tileMatrix->Data.Top);
    panel->show();

    ShowInGrid(*tileMatrix, panel->Grid());

    MatrixList.Add(panel->Title(), tileMatrix.get());
    panel.release();
    tileMatrix.release();
    Modified = true;
    RecordAdded(MatrixList.Count() - 1, LabelList.Count(),
                StepName(command.isEmpty() ? QStringLiteral("Добавить") : command, title));
}

std::unique_ptr<TTilePanel> TForm1::NewTile(TMatrix* matrix, const QString& title, const QString& hint)
{
    auto panel = std::make_unique<TTilePanel>(surface_);
    panel->hide();
    panel->resize(86, 73);

    auto* label = new TPressLabel(panel.get());
    label->setGeometry(2, 2, 53, 17);
    panel->SetNameLabel(label);
    panel->SetTitle(title);
    TTilePanel* tile = panel.get();
    panel->OnMousePress = [this, tile](QMouseEvent* e) { Guarded([&] { OnlyMove(tile, e->globalPosition()); }); };
    label->OnMousePress = [this, tile](QMouseEvent* e) {
        Guarded([&] { Label1MouseDown(tile, e->globalPosition()); });
    };

    auto* grid = new TMatrixGrid(panel.get());
    grid->setGeometry(0, 16, 85, 49);
    grid->SetMenu(PopupMenu1);
    grid->addActions(tileShortcuts_);
    grid->OnKeyPress = [this](QChar& key) {
        if (!Guarded([&] { tKeyPress(key); }))
            key = QChar();
    };
    panel->SetGrid(grid);
    ClearSelection(grid);
    grid->setStatusTip(hint);
    grid->Matrix = matrix;
    return panel;
}

QPoint TForm1::CursorToClient(QPoint screen) const
{
    // The item goes onto this worksheet's surface, wherever it is scrolled to.
    const QPoint shift = surface_->mapFromGlobal(QPoint(0, 0));
    const int y = CheckedAdd(screen.y(), shift.y());
    const int x = CheckedAdd(screen.x(), shift.x());
    return {x, y};
}

TMatrixGrid* TForm1::ActiveGrid() const
{
    // An open cell editor stands for its grid.
    QWidget* focused = focusWidget();
    TMatrixGrid* grid = focused ? GridOf(focused) : nullptr;
    if (!grid)
        throw EInvalidCast();
    return grid;
}

TTilePanel* TForm1::ActiveTile() const
{
    auto* panel = qobject_cast<TTilePanel*>(ActiveGrid()->parentWidget());
    if (!panel)
        throw EInvalidCast();
    return panel;
}

TMatrix* TForm1::ActiveMatrix() const
{
    return ActiveGrid()->Matrix;
}

QString TForm1::GetActiveTitle() const
{
    return ActiveTile()->Title();
}

void TForm1::ClearSelection(TMatrixGrid* grid)
{
    grid->selectionModel()->clear();
}

void TForm1::N28Click()
{
    AddMatrixTile(nullptr, QString(), false);
}

void TForm1::OnlyMove(TTilePanel* panel, QPointF globalPress)
{
    // A drag is one step: the panel's place and the matrix's stored position.
    const int index = MatrixList.IndexOfObject(panel->Grid() ? panel->Grid()->Matrix : nullptr);
    std::optional<TTileState> before;
    if (index >= 0)
        before = TileState(index, false);
    FollowMouse(panel, globalPress, [this, panel, before] {
        Guarded([&] { EndTileMove(panel, before); });
    });
}

void TForm1::Label1MouseDown(TTilePanel* panel, QPointF globalPress)
{
    Modified = true;
    OnlyMove(panel, globalPress);
}

void TForm1::EndTileMove(TTilePanel* panel, const std::optional<TTileState>& before)
{
    TMatrix* matrix = panel->Grid() ? panel->Grid()->Matrix : nullptr;
    if (matrix) {
        matrix->Data.Left = panel->x();
        matrix->Data.Top = panel->y();
    }
    Modified = true;
    // A press that moves nothing is no step.
    if (before)
        RecordTileChange(MatrixList.IndexOfObject(matrix), *before,
                         StepName(QStringLiteral("Переместить"), panel->Title()));
}

void TForm1::tKeyPress(QChar& key)
{
    if (key == QChar(13)) {
        TMatrixGrid* grid = ActiveGrid();
        const QModelIndex current = grid->currentIndex();
        int col = 0;
        int row = 0;
        if (current.isValid()) {
            col = current.column();
            row = current.row();
            if (col < CheckedSub(grid->ColCount(), 1)) {
                col = CheckedAdd(col, 1);
            } else if (row < CheckedSub(grid->RowCount(), 1)) {
                row = CheckedAdd(row, 1);
                col = 0;
            } else {
                row = 0;
                col = 0;
            }
        }
        grid->setCurrentIndex(grid->Cells()->index(row, col));
    }
    const char16_t c = key.unicode();
    const bool passes = c == 8 || c == u',' || c == u'-' || (c >= u'0' && c <= u'9')
                        || c == char16_t(GridDecimalSeparator());
    if (!passes)
        key = QChar();
}

void TForm1::StringGrid1Exit(TMatrixGrid* grid)
{
    if (grid->Editing()) {
        platform_.MessageBox(QStringLiteral("Завершите редактирование и сохраните матрицу"),
                             QStringLiteral("Редактирование"), TMsgIcon::Information);
        grid->setFocus(Qt::OtherFocusReason);
    }
    ClearSelection(grid);
}

void TForm1::OnFocusChanged(QWidget* old, QWidget* now)
{
    // A grid is left when the focus goes elsewhere inside this worksheet;
    // its own cell editor and other windows (boxes, menus) do not count.
    if (inExitGuard_ || !old || !now || !isAncestorOf(now))
        return;
    TMatrixGrid* grid = GridOf(old);
    if (!grid || !isAncestorOf(grid) || GridOf(now) == grid)
        return;
    inExitGuard_ = true;
    Guarded([&] { StringGrid1Exit(grid); });
    inExitGuard_ = false;
}
