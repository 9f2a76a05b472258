// Matrix files dropped on the worksheet's surface: each becomes a tile
// through the one reader, as "Загрузить из файла..." reads it, with its name
// asked, on the free room nearest the drop point.
#include "SheetCommands.h"

#include <QScopeGuard>

#include "MainUnit.h"

#include "Matrix.h"
#include "MatrixReadings.h"
#include "TileFactory.h"

void TSheetCommands::DropMatrixFiles(const QStringList& paths, QPoint at)
{
    const int tiles = doc_.Sheet.TileCount();
    const auto focusLast = qScopeGuard([&] { view_.FocusMadeTile(tiles); });
    for (const QString& path : paths) {
        std::optional<TMatrix> matrix = ReadMatrixFileAsked(view_.Platform(), path);
        if (!matrix)
            continue;
        // Near the drop point, covering nothing: several files dropped at
        // once lie side by side.
        matrix->Data.Left = at.x();
        matrix->Data.Top = at.y();
        AddMatrixTile(doc_.Context, &*matrix, QString(), false, QString(), TPlacement::NearStored);
    }
}
