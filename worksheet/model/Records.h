#pragma once
// What a worksheet holds: one record per matrix tile and per text label.
// Widgets show these records and keep no data of their own.

#include <QFlags>
#include <QPoint>
#include <QString>

#include <cstdint>

#include "Matrix.h"

// A matrix tile. The matrix carries the elements, the sizes, Name and Comment
// as the file stores them (cut to 255 characters) and the stored position
// Left/Top; the record adds what the tile shows.
struct TTileRecord {
    TMatrix Matrix;
    QString ListString;   // its MatrixList string
    QString Title;        // the name above the grid
    QString Hint;         // the grid's hint, which may be longer than Comment
    QPoint Pos;           // where the panel stands; Left/Top may say otherwise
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

// Keeps a matrix's stored position through an engine call that gives it up.
class TPositionKeeper {
public:
    explicit TPositionKeeper(TMatrix& matrix) : matrix_(matrix), left_(matrix.Data.Left), top_(matrix.Data.Top) {}
    ~TPositionKeeper()
    {
        matrix_.Data.Left = left_;
        matrix_.Data.Top = top_;
    }
    TPositionKeeper(const TPositionKeeper&) = delete;
    TPositionKeeper& operator=(const TPositionKeeper&) = delete;

private:
    TMatrix& matrix_;
    int32_t left_;
    int32_t top_;
};

// Elements and sizes, bit for bit (a NaN equals itself).
bool SameItems(const TSimpMatrix& a, const TSimpMatrix& b);

// Memory a record holds, for the undo history's budget; `withItems` false
// leaves the elements out.
int64_t RecordBytes(const TTileRecord& record, bool withItems);
int64_t RecordBytes(const TLabelRecord& record);
