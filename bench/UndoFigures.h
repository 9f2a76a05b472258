#pragma once
// Undo and redo on a large tile: undoing and redoing a fill against the fill
// itself, and what recording adds to an in-place transpose, in the same run.

void UndoFigures();
