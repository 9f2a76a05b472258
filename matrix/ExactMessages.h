#pragma once
// Refusals the exact commands (MatrixExact.cpp, ExactForms.cpp) and the
// step-by-step solutions share, so that all of them refuse the same input
// with the same words.

inline constexpr const char* kExactNotFinite =
    "Точное вычисление невозможно: среди элементов есть бесконечность или не-число!";
inline constexpr const char* kSolveRowCount = "Число строк правой части не совпадает с числом строк матрицы системы!";
