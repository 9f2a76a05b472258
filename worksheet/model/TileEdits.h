#pragma once
// The editing commands of the tile menu, on the document: what each asks,
// what it changes in the tile at `index`, and the undo step it records,
// named `step`. The window keeps the grid's edit mode and its typed texts.

#include <QHash>
#include <QString>

#include <optional>

#include "SheetContext.h"

class TMatrix;

// Texts typed into cells in edit mode, by cell: the key holds the column
// (high half) and the row (low half), both from 0.
using TTypedCells = QHash<qint64, QString>;
inline qint64 CellKey(int col, int row) { return (qint64(col) << 32) | quint32(row); }

// A typed text that is not a number, in its cell (both from 0).
struct TBadCell {
    int Col = 0;
    int Row = 0;
    QString Text;
};
// "Строка 2, столбец 3: «1-3» — не число."
QString BadCellMessage(const TBadCell& cell);

// Reads the typed texts into the matrix when every one of them is a number
// (with "." or "," before the decimals); every other element keeps its value
// bit for bit. Otherwise nothing changes, and the first bad cell in column
// order is returned.
std::optional<TBadCell> ReadTypedCells(TMatrix& matrix, const TTypedCells& typed);
// The same for the tile at `index`, announced as a change of its elements.
std::optional<TBadCell> ApplyTypedCells(TSheetContext& context, int index, const TTypedCells& typed);

// "Изменить размер": asks the column and then the row count (below 1 gives
// 1) and gives the matrix that size. A size whose storage can never be had
// is refused with "Out of memory" before anything changes.
void ResizeTile(TSheetContext& context, int index);
// "Заполнить...", "Единичная", "Нулевая", "Загрузить из файла..." (a text,
// CSV, TSV, NumPy or Matrix Market file, MatrixReadings.h).
void FillTile(TSheetContext& context, int index, const QString& step);
void MakeIdentityTile(TSheetContext& context, int index, const QString& step);
void MakeZeroTile(TSheetContext& context, int index, const QString& step);
void LoadTileFromText(TSheetContext& context, int index, const QString& step);
// "Точные дроби": a plain tile becomes exact (each element the simplest
// fraction that rounds to it, no double changed), an exact one plain (the
// doubles stay); one step. A tile holding an infinity or NaN stays plain,
// with the engine's box.
void ToggleExactTile(TSheetContext& context, int index, const QString& step);
// "Комментарий...", "Переименовать": both mark the worksheet modified.
void CommentTile(TSheetContext& context, int index, const QString& step);
void RenameTile(TSheetContext& context, int index, const QString& step);
// "Удалить": the tile goes, as one step.
void DeleteTile(TSheetContext& context, int index, const QString& step);
