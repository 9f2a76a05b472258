// "Сохранить матрицу в файл...": the focused tile's matrix as a file other
// programs read (MatrixFileSave.h).
#include "SheetCommands.h"

#include "MainUnit.h"

#include "MatrixFileSave.h"

void TSheetCommands::SaveMatrixFileClick()
{
    SaveTileToFile(doc_.Context, view_.ActiveIndex());
}
