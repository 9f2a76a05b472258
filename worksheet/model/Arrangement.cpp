#include "Arrangement.h"

#include <QList>
#include <QRect>

#include <vector>

#include "Layout.h"
#include "Recording.h"
#include "Worksheet.h"

namespace {

// Room left between items put in order.
constexpr int kGap = 8;
// Where the first item of an arranged worksheet stands.
const QPoint kOrigin(8, 8);

// Every tile, then every label, as the view shows it.
QList<QRect> Boxes(TSheetContext& context)
{
    const TWorksheet& sheet = context.Sheet;
    QList<QRect> boxes;
    for (int i = 0; i < sheet.TileCount(); ++i)
        boxes << QRect(sheet.Tile(i).Pos, context.Host.TileExtent(sheet.Tile(i).Matrix));
    for (int i = 0; i < sheet.LabelCount(); ++i)
        boxes << QRect(sheet.Label(i).Pos, context.Host.LabelExtent(sheet.Label(i).Text));
    return boxes;
}

// Puts every item at its corner, all of it one step.
void MoveTo(TSheetContext& context, const std::vector<QPoint>& corners, const QString& step)
{
    TWorksheet& sheet = context.Sheet;
    const TStepGroup group(context.History, step);
    const TWorksheet::TBatch batch(sheet);
    for (int i = 0; i < sheet.TileCount(); ++i) {
        const QPoint at = corners[size_t(i)];
        if (sheet.Tile(i).Pos == at)
            continue;
        TTileRecord before = TileSnapshot(sheet, i, false);
        sheet.Change<TTileRecord>(i, TPart::Place, [at](TTileRecord& tile) { tile.Pos = at; });
        RecordTileChange(context, i, std::move(before), step, false);
    }
    for (int i = 0; i < sheet.LabelCount(); ++i) {
        const QPoint at = corners[size_t(sheet.TileCount() + i)];
        if (sheet.Label(i).Pos == at)
            continue;
        const TLabelRecord before = sheet.Label(i);
        sheet.Change<TLabelRecord>(i, TPart::Place, [at](TLabelRecord& label) { label.Pos = at; });
        RecordLabelChange(context, i, before, step);
    }
}

} // namespace

void ArrangeItems(TSheetContext& context, int width, const QString& step)
{
    MoveTo(context, Flow(Boxes(context), kOrigin, width, kGap), step);
}

void SpreadOverlapping(TSheetContext& context, const QString& step)
{
    MoveTo(context, SpreadApart(Boxes(context), kGap), step);
}
