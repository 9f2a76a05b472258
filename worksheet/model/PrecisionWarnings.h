#pragma once
// After the determinant, an algebraic complement or an inverse has been shown
// or stored, it is compared with the exact answer of the same stored doubles;
// when precision was lost, one more box says so and gives the exact value.
// Matrices too large for a quick exact answer are not checked.

class TMatrix;
class TPlatform;

// The exact answers are long work (TPlatform::RunLong): a cancelled one is no
// verdict.
void WarnIfDeterminantLost(TPlatform& platform, const TMatrix& matrix, double shown);
void WarnIfCofactorLost(TPlatform& platform, const TMatrix& matrix, int col, int row, double shown);
void WarnIfInverseLost(TPlatform& platform, const TMatrix& original, const TMatrix& computed);
