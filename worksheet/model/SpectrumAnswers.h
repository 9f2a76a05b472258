#pragma once
// The exact spectrum and the forms made from it, as the worksheet's commands
// give them (their rows are in SpectrumRows.cpp): the messages «Собственные
// значения», «Собственные векторы» and «Критерий Сильвестра», the tile of
// eigenvectors, and the tiles of the diagonal and Jordan forms and of the
// orthogonalised columns. Each runs on the computation paths' copy of the
// tile's matrix, off the window's thread; a refusal leaves the engine's
// message on `a` and gives nothing, which the path shows.

#include <memory>
#include <vector>

#include "ComputeTable.h"
#include "Matrix.h"

// Where the exact spectrum applies (ExactSpectrumApplies), its message;
// otherwise the floating-point eigenvalues, at most kShownFloatingEigenvalues
// of them, with the note on those the computation cannot tell apart, and
// their tile offered.
TMessageValue EigenvaluesValue(TMatrix& a, char separator);
// The same for the eigenvectors: exactly, each eigenvalue with the basis of
// its eigenspace; otherwise the floating-point eigenvalues and their unit
// eigenvectors' tile offered.
TMessageValue EigenvectorsValue(TMatrix& a, char separator);
// The leading principal minors and the verdict.
TMessageValue SylvesterValue(TMatrix& a, char separator);

// The floating-point eigenvalues a message lists; a tile holds them all.
inline constexpr int kShownFloatingEigenvalues = 20;

// The eigenvectors as columns: exactly, scaled to coprime integers, when every
// eigenvalue is rational (each eigenvalue's basis in the order of the
// spectrum, ascending); the floating-point unit vectors otherwise.
std::unique_ptr<TMatrix> EigenvectorsTile(TMatrix& a);

// P and D with P⁻¹·A·P = D; P and J with P⁻¹·A·P = J; the orthogonal columns
// U and, offered when every length is rational, the normalised ones Q. All
// exact.
std::vector<TFactor> DiagonalFactors(TMatrix& a);
std::vector<TFactor> JordanFormFactors(TMatrix& a);
std::vector<TFactor> OrthogonalFactors(TMatrix& a);
