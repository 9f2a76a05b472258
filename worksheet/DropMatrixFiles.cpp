// Matrix text files dropped on the worksheet's surface: each becomes a tile
// through the text import, as "Загрузить из файла..." reads it, with its
// name asked and its corner at the drop point.
#include "SheetCommands.h"

#include "MainUnit.h"

#include "ComputePaths.h"
#include "Matrix.h"
#include "Platform.h"
#include "TileFactory.h"

namespace {
// Several files dropped at once do not hide one another.
constexpr int kDropStep = 24;
} // namespace

void TSheetCommands::DropMatrixFiles(const QStringList& paths, QPoint at)
{
    QPoint place = at;
    for (const QString& path : paths) {
        auto read = Computed(view_.Platform(), QStringLiteral("Чтение «%1»").arg(FileNamePart(path)), TMatrix(),
                             [file = path.toStdString()](TMatrix& m) {
                                 m.LoadFromText(file);
                                 return std::move(m.Data);
                             });
        if (!read)
            continue;
        TMatrix matrix;
        matrix.Data = std::move(*read);
        matrix.Data.Left = place.x();
        matrix.Data.Top = place.y();
        // The drop point wins, (0, 0) too, as for a tile dragged there.
        AddMatrixTile(doc_.Context, &matrix, QString(), false, QString(), TPlacement::AsStored);
        place += QPoint(kDropStep, kDropStep);
    }
}
