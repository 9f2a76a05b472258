#include "ExpansionTable.h"

#include <bit>
#include <new>

#include "Cancel.h"
#include "Errors.h"

TExpansionTable::TExpansionTable(const std::vector<const double*>& columns, int rowCount)
{
    const int k = int(columns.size());
    const uint32_t count = uint32_t(1) << rowCount;
    try {
        Table.assign(count, 0.0);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    // Every subset is larger (as a number) than the subsets it is built from,
    // so ascending order has each dependency ready.
    for (uint32_t rows = 1; rows < count; ++rows) {
        if ((rows & 0xFFFF) == 0)
            CheckCancel();
        const int m = std::popcount(rows);
        if (m > k)
            continue;
        const double* column = columns[size_t(k - m)];
        if (m == 1) {
            Table[rows] = column[std::countr_zero(rows)];
            continue;
        }
        // sum := sum + SignPower(-1, p + 1) * element * minor, p = 1 .. m.
        double sum = 0.0;
        double sign = 1.0;
        for (uint32_t rest = rows; rest != 0; rest &= rest - 1) {
            const uint32_t bit = rest & (~rest + 1);
            const double term = sign * column[std::countr_zero(rest)] * Table[rows ^ bit];
            sum = sum + term;
            sign = -sign;
        }
        Table[rows] = sum;
    }
}
