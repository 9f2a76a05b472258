#pragma once
// What the picker lists for a worksheet: each tile's name, in list order, so
// that two tiles of one name are two items; a name that two or more tiles
// share is told apart by the size and the place of each («A — 3 × 3, слева
// вверху»).

#include <QString>

#include <vector>

class TMatrix;
class TWorksheet;

struct TPickerItem {
    QString String;
    TMatrix* Object;
};

std::vector<TPickerItem> PickerItems(TWorksheet& sheet);
