#pragma once
// What a worksheet holds: one record per matrix tile and per text label.
// Widgets show these records and keep no data of their own.

#include <QFlags>
#include <QPoint>
#include <QString>

#include <cstdint>

#include "Matrix.h"

// A matrix tile: each of its data has this one place. The matrix holds the
// elements, the sizes and the exact fractions; its own texts and position are
// not read, since what the file and the engine call Name, Comment, Left and
// Top are the record's fields (RecordFiles.h maps them both ways).
struct TTileRecord {
    TMatrix Matrix;
    QString Name;         // above the grid, the MatrixList string; the file keeps its first 255 characters
    QString Comment;      // the grid's hint; the file keeps its first 255 characters
    QPoint Pos;           // where the panel stands, which the file stores
    uint64_t Layer = 0;   // stacking order on the surface: larger lies above
};

// A text label: its text (also its LabelList string) and where it stands.
struct TLabelRecord {
    QString Text;
    QPoint Pos;
    uint64_t Layer = 0;
};

// Which parts of a record a change touched, so that a view redoes only those.
enum class TPart {
    Items = 0x1,   // elements and sizes
    Texts = 0x2,   // name, title, list string, hint, comment, label text
    Place = 0x4,   // panel position and the stored position
};
Q_DECLARE_FLAGS(TParts, TPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(TParts)
constexpr TParts kAllParts = TParts(0x7);

// Elements and sizes, bit for bit (a NaN equals itself).
bool SameItems(const TSimpMatrix& a, const TSimpMatrix& b);

// Memory a record holds, for the undo history's budget; `withItems` false
// leaves the elements out.
int64_t RecordBytes(const TTileRecord& record, bool withItems);
int64_t RecordBytes(const TLabelRecord& record);
