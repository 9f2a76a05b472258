#pragma once
// The worksheets the save children write, made the same way in the children
// and in the tests that watch them.

#include <string>

#include "Matrix.h"
#include "Worksheet.h"
#include "WorksheetFile.h"

// A tile of one n x n matrix whose elements depend on `seed`.
inline TTileRecord SaveKillTile(int n, int seed)
{
    TTileRecord tile;
    tile.Matrix.SetSize(n, n);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            tile.Matrix.Data.Items[size_t(c)][size_t(r)] = seed * 1000003.0 + c * 7.0 + r;
    tile.Name = QStringLiteral("K%1").arg(seed);
    tile.Pos = QPoint(10, 10);
    return tile;
}

// The file of a worksheet holding that one tile.
inline std::string SaveKillContent(int n, int seed)
{
    TWorksheet sheet;
    sheet.Insert(0, SaveKillTile(n, seed));
    return EncodeWorksheet(sheet);
}
