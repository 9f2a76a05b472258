// Matrix text files dropped on the worksheet's surface: each becomes a tile
// through the text import, as "Загрузить из файла..." reads it, with its
// name asked and its corner at the drop point.
#include "MainUnit.h"

#include "Matrix.h"
#include "Platform.h"
#include "TilePanel.h"

namespace {
// Several files dropped at once do not hide one another.
constexpr int kDropStep = 24;
} // namespace

void TForm1::DropMatrixFiles(const QStringList& paths, QPoint at)
{
    QPoint place = at;
    for (const QString& path : paths) {
        TMatrix matrix;
        {
            TBusy busy(platform_);
            matrix.LoadFromText(path.toStdString());
        }
        if (matrix.HasError(false)) {
            matrix.ShowError();
            continue;
        }
        matrix.Data.Left = place.x();
        matrix.Data.Top = place.y();
        AddMatrixTile(&matrix, QString(), false);
        if (place == QPoint(0, 0)) {
            // To AddMatrixTile (0, 0) means "not placed yet" and it took the
            // mouse position; the drop point wins, as for a tile dragged there.
            TMatrix* added = MatrixList[MatrixList.Count() - 1].Object;
            if (TTilePanel* tile = TileOf(added))
                tile->move(0, 0);
            added->Data.Left = 0;
            added->Data.Top = 0;
        }
        place += QPoint(kDropStep, kDropStep);
    }
}
