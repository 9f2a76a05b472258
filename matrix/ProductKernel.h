#pragma once
// The dense matrix product behind TMatrix::Product.
//
// Every result element is the sum of the plain triple loop,
//     s = 0.0;  for k = 0, 1, ..., inner - 1:  s = s + a(r, k) * b(k, c)
// with one rounded multiply and one rounded add per term (never fused), so the
// result is the same to the last bit - infinities, NaN, signed zeros and
// subnormals included - whatever vector unit, blocking or number of threads
// computes it. The speed comes only from computing many such sums side by
// side: a tile of result rows and columns stays in registers while k runs,
// with vectors across independent elements, so the left matrix is read once
// per tile of columns instead of once per column.

#include <cstddef>

// Vector units, narrowest first. Which ones the machine has is found at run
// time, so one x86-64 binary uses AVX-512 where it exists and SSE2 anywhere.
enum class TProductUnit {
    Scalar,    // plain C++, any compiler and machine
    Vector128, // SSE2 on x86-64; GCC and Clang vectors elsewhere
    Vector256, // AVX
    Vector512, // AVX-512F
    Widest,    // the widest one this machine has
};

// Whether this build can use `unit` on this machine (Widest: always).
bool ProductUnitAvailable(TProductUnit unit);

struct TProductSettings {
    // 0: every core for a large product, one thread for a small one, where
    // starting threads would cost more than it saves. Otherwise this many
    // threads, as far as there are blocks of result columns to share.
    int Threads = 0;
    // A unit this machine lacks is replaced by the widest narrower one it has.
    TProductUnit Unit = TProductUnit::Widest;
};

// c = a * b for matrices given by their columns (column-major, as
// TSimpMatrix::Items): a is rows x inner (a[k][r]), b inner x cols (b[c][k]),
// c rows x cols (c[col][r]). Every element of c is written; c must not overlap
// a or b.
void MultiplyColumns(const double* const* a, const double* const* b, double* const* c, std::size_t rows,
                     std::size_t inner, std::size_t cols, const TProductSettings& settings = {});
