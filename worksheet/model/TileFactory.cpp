#include "TileFactory.h"

#include "Matrix.h"
#include "Platform.h"
#include "Recording.h"
#include "Texts.h"
#include "UndoHistory.h"
#include "Worksheet.h"

namespace {

// Puts a record at the end of its list. A view that fails to show it (a size
// beyond its reach, no memory) leaves nothing half-made behind.
template <class R> int Append(TWorksheet& sheet, R record)
{
    const int index = sheet.Count<R>();
    try {
        sheet.Insert(index, std::move(record));
    } catch (...) {
        if (sheet.Count<R>() > index)
            sheet.Take<R>(index);
        throw;
    }
    return index;
}

} // namespace

namespace {

// The tile for `m`, the matrix given or (given false) none yet.
int AddTileOf(TSheetContext& context, TMatrix m, bool given, const QString& hint, bool forceName,
              const QString& command, TPlacement placement)
{
    TTileRecord tile;
    QString title;
    const bool askName = !given || m.Data.Name.empty() || forceName;
    if (given && !m.Data.Name.empty())
        title = QString::fromStdString(m.Data.Name);
    if (askName) {
        title = context.Platform.InputBox(QStringLiteral("Название матрицы"), QStringLiteral("Введите название матрицы"),
                                          QString());
        m.Data.Name = Limited(title);
    }
    if (!given) {
        m.SetSize(2, 2);
        m.Data.Name = Limited(title);
    }

    QString gridHint = hint;
    if (gridHint.isEmpty())
        gridHint = QString::fromStdString(m.Data.Comment);
    if (gridHint.isEmpty())
        gridHint = QStringLiteral("Матрица \"") + QString::fromStdString(m.Data.Name) + u'"';
    m.Data.Comment = Limited(gridHint);

    context.Sheet.CheckEmptyBudget(m);
    // The mouse is read after the prompt has closed.
    const QPoint cursor = context.Platform.CursorPos();
    if (m.Data.Left == 0 && m.Data.Top == 0 && placement != TPlacement::AsStored) {
        const QPoint place = placement == TPlacement::FindRoom ? context.Host.NewTilePlace(cursor, m)
                                                               : context.Host.CursorToClient(cursor);
        m.Data.Left = place.x();
        m.Data.Top = place.y();
    }
    tile.Title = title;
    tile.ListString = title;
    tile.Hint = gridHint;
    tile.Pos = QPoint(m.Data.Left, m.Data.Top);
    tile.Matrix = std::move(m);

    const int index = Append(context.Sheet, std::move(tile));
    context.Sheet.Modified = true;
    RecordAdded(context, index, context.Sheet.LabelCount(),
                StepName(command.isEmpty() ? QStringLiteral("Добавить") : command, title));
    return index;
}

} // namespace

int AddMatrixTile(TSheetContext& context, const TMatrix* matrix, const QString& hint, bool forceName,
                  const QString& command, TPlacement placement)
{
    TMatrix m;
    if (matrix)
        m.Assign(*matrix, false, false);
    return AddTileOf(context, std::move(m), matrix != nullptr, hint, forceName, command, placement);
}

int AddMatrixTile(TSheetContext& context, TMatrix&& matrix, TPlacement placement)
{
    return AddTileOf(context, std::move(matrix), true, QString(), false, QString(), placement);
}

void AddTextLabel(TSheetContext& context, bool atCursor, const QString& text)
{
    TLabelRecord label;
    label.Text = text;
    if (label.Text.isEmpty())
        label.Text = context.Platform.InputBox(QStringLiteral("Введите текст"), QStringLiteral("Введите текстовую метку"),
                                               QString());
    if (label.Text.isEmpty())
        return;
    label.Pos = atCursor ? context.Host.CursorToClient(context.Platform.CursorPos()) : QPoint(2, 2);
    const QString name = label.Text;
    const int index = Append(context.Sheet, std::move(label));
    context.Sheet.Modified = true;
    RecordAdded(context, context.Sheet.TileCount(), index, StepName(QStringLiteral("Добавить"), name));
}

void AddLabelRecord(TWorksheet& sheet, const TLabelRec& record)
{
    TLabelRecord label;
    label.Text = QString::fromStdString(record.Text);
    label.Pos = QPoint(record.Left, record.Top);
    Append(sheet, std::move(label));
}
