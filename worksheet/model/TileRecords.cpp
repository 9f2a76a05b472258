/*
 * Moves a tile's name, comment and position between the record's own fields and the Name, Comment,
 * Left and Top of the matrix data. TileRecordOf clears those four on the matrix it takes in, so
 * the record alone holds them; FileRecordOf and MatrixWithTexts write them back on the way out,
 * each text passed through Limited.
 */
#include "TileRecords.h"

#include "Texts.h"

QString DefaultComment(const QString& name)
{
    return QStringLiteral("Матрица \"") + name + u'"';
}

namespace {

void DropTexts(TSimpMatrix& data)
{
    data.Name.clear();
    data.Comment.clear();
    data.Left = 0;
    data.Top = 0;
}

} // namespace

TTileRecord TileRecordOf(TMatrix&& matrix, const QString& name, const QString& comment, QPoint pos)
{
    TTileRecord tile;
    tile.Matrix = std::move(matrix);
    DropTexts(tile.Matrix.Data);
    tile.Matrix.ErrorText.clear();
    tile.Name = name;
    // An empty comment gives the default: a tile named A gets the comment Матрица "A".
    tile.Comment = comment.isEmpty() ? DefaultComment(name) : comment;
    tile.Pos = pos;
    return tile;
}

QString NameOf(const TMatrix& matrix)
{
    return QString::fromStdString(matrix.Data.Name);
}

QString CommentOf(const TMatrix& matrix)
{
    return QString::fromStdString(matrix.Data.Comment);
}

QPoint StoredPosOf(const TMatrix& matrix)
{
    return {matrix.Data.Left, matrix.Data.Top};
}

TMatrixRecordOut FileRecordOf(const TTileRecord& tile)
{
    return {&tile.Matrix.Data, Limited(tile.Name), Limited(tile.Comment), tile.Pos.x(), tile.Pos.y()};
}

TMatrix MatrixWithTexts(const TTileRecord& tile)
{
    TMatrix matrix = tile.Matrix;
    matrix.Data.Name = Limited(tile.Name);
    matrix.Data.Comment = Limited(tile.Comment);
    matrix.Data.Left = tile.Pos.x();
    matrix.Data.Top = tile.Pos.y();
    return matrix;
}
