#pragma once
// A worksheet in its file: the matrix section and the label section in the
// container, built and taken apart in memory. A save replaces the file in one
// step or not at all; nothing is written anywhere else.

#include <QString>

#include <string>

#include "SheetContext.h"

class TWorksheet;

// The file's bytes for the document: its matrices and labels in list order.
// A tile's stored position is written, not its panel's.
std::string EncodeWorksheet(const TWorksheet& sheet);

// Writes the document to `path` in one step. Throws EInOutError ("Cannot
// create file") and leaves the file as it was on any failure.
void WriteWorksheetFile(const TWorksheet& sheet, const QString& path);

// Adds the file's labels and then its matrices to the context's document,
// through the tile factory: a matrix without a name has it asked, one without
// a position goes to the mouse. A tile stored at (0, 0) stays there when the
// extension section says it was placed so. Damage gives one error naming the
// file, after the records read before it were added.
void ReadWorksheetFile(TSheetContext& context, const QString& path);
