#pragma once
// Putting a worksheet's tiles and labels in order, as document changes with
// their undo step: «Упорядочить матрицы», and moving tiles apart after a
// change of the digit count widened them.

#include <QString>

#include "SheetContext.h"

// «Упорядочить матрицы»: every tile and label in reading order, in rows at
// most `width` wide, none covering another; one step named `step`.
void ArrangeItems(TSheetContext& context, int width, const QString& step);

// After tiles grew (more digits in their cells), those that would now cover
// another move right or down just far enough; one step named `step` when
// anything moved. The digit count itself is a view setting of the program,
// kept for the next start, and no step: the moves are the worksheet's.
void SpreadOverlapping(TSheetContext& context, const QString& step);
