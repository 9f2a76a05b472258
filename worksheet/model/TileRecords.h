#pragma once
// Between a tile's record and the matrices of the engine and the file: the one
// place where a record's name, comment and position become the Name,
// Comment, Left and Top of a matrix record, and back.

#include <QPoint>
#include <QString>

#include "MatrixSection.h"
#include "Records.h"

// The comment of a tile that was given none: «Матрица "A"».
QString DefaultComment(const QString& name);

// A record for `matrix`, whose elements move in; it is called `name` and
// carries `comment`, or the default comment when that is empty, and stands at
// `pos`. The matrix's own texts and position are dropped: the record has its own.
TTileRecord TileRecordOf(TMatrix&& matrix, const QString& name, const QString& comment, QPoint pos);

// The name, comment and stored position that a matrix of the engine or the
// file carries.
QString NameOf(const TMatrix& matrix);
QString CommentOf(const TMatrix& matrix);
QPoint StoredPosOf(const TMatrix& matrix);

// The tile as the matrix section stores it: its elements (not copied), its
// texts cut to what the file holds, its position.
TMatrixRecordOut FileRecordOf(const TTileRecord& tile);

// A copy of the tile's matrix with the record's name, comment and position,
// as the engine's commands that read them expect.
TMatrix MatrixWithTexts(const TTileRecord& tile);
