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
    const TUndoHistory& history = doc_.History;
    const bool canUndo = history.CanUndo();
    const bool canRedo = history.CanRedo();
    undo->setEnabled(canUndo);
    undo->setText(canUndo ? kUndoCaption + QStringLiteral(": ") + history.UndoText() : kUndoCaption);
    redo->setEnabled(canRedo);
    redo->setText(canRedo ? kRedoCaption + QStringLiteral(": ") + history.RedoText() : kRedoCaption);
}

void TSheetCommands::UndoClick()
{
    // A tile or label that follows the mouse is not to be taken away under it.
    if (!doc_.History.CanUndo() || MouseFollowing())
        return;
    {
        const TWorksheet::TBatch batch(doc_.Sheet);
        doc_.History.Undo();
    }
    view_.KeepFocus();
}

void TSheetCommands::RedoClick()
{
    if (!doc_.History.CanRedo() || MouseFollowing())
        return;
    {
        const TWorksheet::TBatch batch(doc_.Sheet);
        doc_.History.Redo();
    }
    view_.KeepFocus();
}
