#pragma once
// "Сохранить матрицу в файл...": a tile's matrix written as a file other
// programs read, in the format the user chooses.

#include <QString>

#include "SheetContext.h"

// The formats in the order the save dialog offers them: CSV, TSV, NumPy
// (.npy), Matrix Market (.mtx), LaTeX (.tex), Markdown (.md).
QString MatrixSaveFilter();

// Asks for the file; its format is the one its extension names, else the
// one chosen in the dialog. The tile's matrix (not the texts being typed
// into it) is written as long work through the safe file write, CSV with
// ';' and the decimal comma where the comma is the decimal separator; a
// cancel leaves the file as it was. The document does not change.
void SaveTileToFile(TSheetContext& context, int index);
