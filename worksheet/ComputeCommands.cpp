// The one computation of the tile menu that is no row of the computation
// tables: "Cравнение с матрицей...", which answers with one of two boxes.
#include "MainUnit.h"

#include "ComputePaths.h"

void TForm1::C3Click()
{
    RunComparison(context_, ActiveIndex());
}
