#pragma once
// Messages of the determinant family, shared by the expansion and the exact
// rational versions so that both refuse the same input with the same words.

inline constexpr const char* kDeterminantNotSquare = "Определитель вычисляется только для квадратных матриц!";
inline constexpr const char* kCofactorNotSquare = "Алгебраическое дополнение вычисляется только для квадратных матриц!";
inline constexpr const char* kCofactorMatrixNotSquare = "Матрица алг. дополнений создается только для квадратных матриц!";
inline constexpr const char* kInverseNotSquare = "Обратная матрица существует только для квадратных матриц!";
inline constexpr const char* kSingular = "Определитель матрицы равен 0; обратная матрица не существует!";
