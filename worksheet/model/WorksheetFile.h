#pragma once
// A worksheet in its file: the matrix section and the label section in the
// container, built and taken apart in memory. A save replaces the file in one
// step or not at all; nothing is written anywhere else.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DocumentFile.h"
#include "LabelRec.h"
#include "Matrix.h"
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

// The document to `path` in one step (SafeFile.h).
void WriteWorksheetFile(const TWorksheet& sheet, const QString& path);

// A worksheet file taken apart, before any tile is made of it: safe to do on
// any thread, and cancellable.
struct TDecodedWorksheet {
    std::string Path;
    std::vector<TMatrix> Matrices;
    std::vector<TLabelRec> Labels;
    std::set<int32_t> PlacedAtOrigin;
    // A damaged matrix record: its message. The records before it are here.
    std::optional<std::string> Damage;
    // What a damaged extension section, or a record refused there, took from
    // which matrix (by index: the record types of ExtensionSection.h); and
    // whether a damaged section said nothing of what it held.
    std::map<int32_t, std::set<uint32_t>> Lost;
    bool LostUnknown = false;
};
// A fraction in the file has at most this many digits above and below its
// bar: beyond it the record is refused at once, not read for minutes.
inline constexpr size_t kMaxFractionDigits = 100000;
// Throws when the file cannot be read or its container is damaged.
TDecodedWorksheet DecodeWorksheetFile(const std::string& path);
// What a decoded file becomes on a worksheet: its label and tile records, in
// the file's order, and the message of a damaged record. Labels keep their
// stored positions; a tile stored at (0, 0) goes to `atMouse()` (asked once),
// unless the extension section says it was placed there. Nothing is asked: a
// tile without a name stays without one.
struct TLoadedRecords {
    std::vector<TLabelRecord> Labels;
    std::vector<TTileRecord> Tiles;
    std::optional<QString> Damage;
    // What the file could not give beside its two sections, said once:
    // «Часть сведений файла "x.hws" повреждена: матрицы A и B загружены без
    // точных дробей.»
    std::optional<QString> Notice;
};
TLoadedRecords LoadedRecords(TDecodedWorksheet& decoded, const std::function<QPoint()>& atMouse);
