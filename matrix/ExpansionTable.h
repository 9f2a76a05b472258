#pragma once
// The cofactor expansion, bit for bit, in O(k * 2^n) instead of O(n!).
//
// Expanding along successive columns, every sub-determinant met in the
// recursion uses the last m of the k expansion columns and is fixed by the set
// of m rows it keeps. It is computed once per row set, by the same sums in the
// same order as the plain recursion, so every value is bit-for-bit the same.

#include <cstdint>
#include <vector>

class TExpansionTable {
public:
    // `columns` are the expansion columns in order (each points to `rowCount`
    // values); at most 30 rows. Fills the table for every row set of 1 to
    // columns.size() rows.
    TExpansionTable(const std::vector<const double*>& columns, int rowCount);

    // The determinant of the last popcount(rows) columns restricted to the rows
    // whose bits are set (bit r = row r, counted from 0).
    double At(uint32_t rows) const { return Table[rows]; }

private:
    std::vector<double> Table;
};
