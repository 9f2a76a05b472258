// Files dropped on the frame. Matrix files dropped on a worksheet's surface
// are that worksheet's (DropMatrixFiles); every other drag ends here, and a
// matrix file among them is refused with where to drop it instead.
#include "MDIMain.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>

#include "DroppedFiles.h"
#include "MatrixFileKinds.h"
#include "Surface.h"

namespace {
void AnswerDrag(QDragMoveEvent* event)
{
    if (DroppedFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}
} // namespace

void TForm3::dragEnterEvent(QDragEnterEvent* event)
{
    AnswerDrag(event);
}

void TForm3::dragMoveEvent(QDragMoveEvent* event)
{
    AnswerDrag(event);
}

void TForm3::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Loading may ask and show boxes: it runs once the file manager has its answer.
    QMetaObject::invokeMethod(
        this, [frame = QPointer<TForm3>(this), files] {
            if (frame)
                frame->platform_.Guard([&] { frame->OpenDroppedFiles(files); });
        },
        Qt::QueuedConnection);
}

void TForm3::OpenDroppedFiles(const QStringList& paths)
{
    QStringList refused;
    bool first = true;
    for (const QString& path : paths) {
        if (!IsWorksheetFile(path)) {
            refused << QFileInfo(path).fileName();
            continue;
        }
        TForm1* active = ActiveWorksheet();
        if (first && active && !active->Modified && active->Document().IsEmpty()) {
            // As the start-up file, into the worksheet already there.
            active->Guarded([active, path] { active->LoadWorksheet(path); });
        } else {
            CreateChildForm(path);
        }
        first = false;
    }
    if (!refused.isEmpty())
        platform_.MessageBox(QStringLiteral("Не открыты: %1.\nВ окно программы перетаскивают рабочие листы (*.hws), "
                                            "а на рабочий лист — файлы матриц (%2).")
                                 .arg(refused.join(QStringLiteral(", ")), MatrixFilePatterns()),
                             QStringLiteral("Перетаскивание файлов"), TMsgIcon::Information);
}
