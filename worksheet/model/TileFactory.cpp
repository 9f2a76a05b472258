#include "TileFactory.h"

#include "Matrix.h"
#include "Platform.h"
#include "Recording.h"
#include "Texts.h"
#include "TileRecords.h"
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
    QString name = NameOf(m);
    if (!given || name.isEmpty() || forceName)
        name = AskTileName(context, QStringLiteral("Название матрицы"), QStringLiteral("Введите название матрицы"),
                           QString());
    if (!given)
        m.SetSize(2, 2);
    // The hint given, else the matrix's own comment, else the default one; a
    // name longer than the file holds is quoted as the file holds it.
    QString comment = hint.isEmpty() ? CommentOf(m) : hint;
    if (comment.isEmpty())
        comment = DefaultComment(QString::fromStdString(Limited(name)));

    context.Sheet.CheckEmptyBudget(m);
    // The mouse is read after the prompt has closed.
    QPoint pos = StoredPosOf(m);
    if (placement == TPlacement::NearStored) {
        pos = context.Host.RoomNear(pos, m);
    } else if (pos.isNull() && placement != TPlacement::AsStored) {
        const QPoint cursor = context.Platform.CursorPos();
        pos = placement == TPlacement::FindRoom ? context.Host.NewTilePlace(cursor, m) : context.Host.CursorToClient(cursor);
    }
    const int index = Append(context.Sheet, TileRecordOf(std::move(m), name, comment, pos));
    RecordAdded(context, index, context.Sheet.LabelCount(),
                StepName(command.isEmpty() ? QStringLiteral("Добавить") : command, name));
    return index;
}

} // namespace

QString AskTileName(TSheetContext& context, const QString& caption, const QString& prompt, const QString& initial,
                    int renaming)
{
    QString name = context.Platform.InputBox(caption, prompt, initial);
    for (;;) {
        // An empty name is no name, and a tile keeping its own name takes none.
        bool taken = false;
        const bool kept = renaming >= 0 && context.Sheet.Tile(renaming).Name == name;
        for (int i = 0; i < context.Sheet.TileCount() && !name.isEmpty() && !kept && !taken; ++i)
            taken = i != renaming && context.Sheet.Tile(i).Name == name;
        if (!taken)
            return name;
        const QString question =
            renaming < 0 ? QStringLiteral("Матрица «%1» уже есть на листе. Дать новой матрице это же имя?")
                         : QStringLiteral("Матрица «%1» уже есть на листе. Дать этой матрице это же имя?");
        if (context.Platform.Question(question.arg(name), caption))
            return name;
        name = context.Platform.InputBox(caption, prompt, name);
    }
}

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
    RecordAdded(context, context.Sheet.TileCount(), index, StepName(QStringLiteral("Добавить"), name));
}

void AddLabelRecord(TWorksheet& sheet, const TLabelRec& record)
{
    TLabelRecord label;
    label.Text = QString::fromStdString(record.Text);
    label.Pos = QPoint(record.Left, record.Top);
    Append(sheet, std::move(label));
}
