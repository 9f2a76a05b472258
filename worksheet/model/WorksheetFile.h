#pragma once
// A worksheet in its file: the matrix section and the label section in the
// container, built and taken apart in memory. A save replaces the file in one
// step or not at all; nothing is written anywhere else.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

#include "SheetContext.h"

#include "Worksheet.h"

// The file's bytes for the document: its matrices and labels in list order.
// A tile's stored position is written, not its panel's.
std::string EncodeWorksheet(const TWorksheet& sheet);

// The stamp of the file at `path` now.
TDiskStamp StampOf(const QString& path);
// Whether `path` is the file of `stamp` and has changed since.
bool ChangedOnDisk(const TDiskStamp& stamp, const QString& path);

// The names, comments and label texts that the file cannot hold as they are
// (characters outside Windows-1251 become "?"), in list order.
QStringList TextsTheFileCannotHold(const TWorksheet& sheet);

// Writes the document to `path` in one step. Throws EInOutError ("Cannot
// create file") and leaves the file as it was on any failure.
void WriteWorksheetFile(const TWorksheet& sheet, const QString& path);

// Adds the file's labels and then its matrices to the context's document,
// through the tile factory: a matrix without a name has it asked, one without
// a position goes to the mouse. A tile stored at (0, 0) stays there when the
// extension section says it was placed so.
// A file that cannot be read, or whose container is damaged, throws, and
// nothing is added. A damaged matrix record loses itself and the records
// after it: the others are added and its message comes back.
std::optional<QString> ReadWorksheetFile(TSheetContext& context, const QString& path);
