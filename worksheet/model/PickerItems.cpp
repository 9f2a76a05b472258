/*
 * Lists the worksheet's tiles for the picker, in tile order, each item pointing at its tile's
 * matrix. A first pass counts how often each name occurs and unites the tile positions into one
 * spread. The second pass adds rows × columns and a place word only to names that occur more than
 * once. PlaceWord places a position in thirds of that spread.
 */
#include "PickerItems.h"

#include <QHash>
#include <QPoint>
#include <QRect>

#include "Worksheet.h"

#include <algorithm>
#include <cstdint>

namespace {

// Where a point lies among the tiles: in thirds of their spread, across and down.
QString PlaceWord(QPoint pos, const QRect& spread)
{
    const auto third = [](int at, int from, int length) {
        // With an empty spread, every point counts as the middle.
        if (length <= 0)
            return 1;
        // Computes 3·(at−from)/(length+1), clamped to 0..2; 64-bit arithmetic keeps the product
        // from overflowing. With from 0 and length 300: at 0 gives 0, at 150 gives 450/301 = 1,
        // and at 299 gives 897/301 = 2.
        const int k = int(3 * int64_t(at - from) / (int64_t(length) + 1));
        return std::clamp(k, 0, 2);
    };
    static const char* const kAcross[] = {"слева", "в середине", "справа"};
    static const char* const kDown[] = {"вверху", "посередине", "внизу"};
    const int across = third(pos.x(), spread.left(), spread.width());
    const int down = third(pos.y(), spread.top(), spread.height());
    if (across == 1 && down == 1)
        return QStringLiteral("в центре");
    // In the middle column, only the vertical word is used.
    if (across == 1)
        return QString::fromUtf8(down == 0 ? "вверху" : "внизу");
    if (down == 1)
        return QString::fromUtf8(kAcross[across]);
    return QString::fromUtf8(kAcross[across]) + u' ' + QString::fromUtf8(kDown[down]);
}

} // namespace

std::vector<TPickerItem> PickerItems(TWorksheet& sheet)
{
    QHash<QString, int> uses;
    QRect spread;
    for (int i = 0; i < sheet.TileCount(); ++i) {
        ++uses[sheet.Tile(i).Name];
        // Each position is added as a 1×1 rectangle. Uniting with the initially null rect starts
        // the spread at the first tile.
        spread |= QRect(sheet.Tile(i).Pos, QSize(1, 1));
    }
    std::vector<TPickerItem> items;
    items.reserve(size_t(sheet.TileCount()));
    for (int i = 0; i < sheet.TileCount(); ++i) {
        const TTileRecord& tile = sheet.Tile(i);
        QString text = tile.Name;
        if (uses.value(tile.Name) > 1)
            text += QStringLiteral(" — %1 × %2, %3")
                        .arg(tile.Matrix.Data.RowCount)
                        .arg(tile.Matrix.Data.ColCount)
                        .arg(PlaceWord(tile.Pos, spread));
        items.push_back({text, &sheet.MatrixOf(i)});
    }
    return items;
}
