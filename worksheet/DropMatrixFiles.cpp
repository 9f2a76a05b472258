// Matrix files dropped on the worksheet's surface: each becomes a tile
// through the one reader, as "Загрузить из файла..." reads it, with its name
// asked and its corner at the drop point.
#include "SheetCommands.h"

#include "MainUnit.h"

#include "Matrix.h"
#include "MatrixReadings.h"
#include "TileFactory.h"

namespace {
// Several files dropped at once do not hide one another.
constexpr int kDropStep = 24;
} // namespace

void TSheetCommands::DropMatrixFiles(const QStringList& paths, QPoint at)
{
    QPoint place = at;
    for (const QString& path : paths) {
        std::optional<TMatrix> matrix = ReadMatrixFileAsked(view_.Platform(), path);
        if (!matrix)
            continue;
        matrix->Data.Left = place.x();
        matrix->Data.Top = place.y();
        // The drop point wins, (0, 0) too, as for a tile dragged there.
        AddMatrixTile(doc_.Context, &*matrix, QString(), false, QString(), TPlacement::AsStored);
        place += QPoint(kDropStep, kDropStep);
    }
}
