#pragma once
// The two worksheets the save child writes in turn, made the same way in the
// child and in the test that kills it.

#include <string>

#include "Matrix.h"
#include "Worksheet.h"
#include "WorksheetFile.h"

// A worksheet of one n x n matrix whose elements depend on `seed`.
inline std::string SaveKillContent(int n, int seed)
{
    TWorksheet sheet;
    TTileRecord tile;
    tile.Matrix.SetSize(n, n);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            tile.Matrix.Data.Items[size_t(c)][size_t(r)] = seed * 1000003.0 + c * 7.0 + r;
    tile.Name = QStringLiteral("K%1").arg(seed);
    tile.Pos = QPoint(10, 10);
    sheet.Insert(0, std::move(tile));
    return EncodeWorksheet(sheet);
}
