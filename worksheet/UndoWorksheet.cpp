// Undo and redo on the window: the two menu items and their captions. The
// history and its steps belong to the document (UndoHistory.h, UndoSteps.h).
#include "MainUnit.h"

#include <QAction>

#include "DragMove.h"

namespace {

const QString kUndoCaption = QStringLiteral("Отменить");
const QString kRedoCaption = QStringLiteral("Повторить");

} // namespace

void TForm1::UpdateUndoItems()
{
    QAction* undo = MenuItem(QStringLiteral("Undo"));
    QAction* redo = MenuItem(QStringLiteral("Redo"));
    const bool canUndo = history_.CanUndo();
    const bool canRedo = history_.CanRedo();
    undo->setEnabled(canUndo);
    undo->setText(canUndo ? kUndoCaption + QStringLiteral(": ") + history_.UndoText() : kUndoCaption);
    redo->setEnabled(canRedo);
    redo->setText(canRedo ? kRedoCaption + QStringLiteral(": ") + history_.RedoText() : kRedoCaption);
}

void TForm1::UndoClick()
{
    // A tile or label that follows the mouse is not to be taken away under it.
    if (!history_.CanUndo() || MouseFollowing())
        return;
    Modified = true;
    {
        const TWorksheet::TBatch batch(document_);
        history_.Undo();
    }
    KeepFocus();
}

void TForm1::RedoClick()
{
    if (!history_.CanRedo() || MouseFollowing())
        return;
    Modified = true;
    {
        const TWorksheet::TBatch batch(document_);
        history_.Redo();
    }
    KeepFocus();
}
