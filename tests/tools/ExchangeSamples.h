#pragma once
// The matrices whose written files tests/make_exchange_data.py reads back
// with NumPy and SciPy: awkward doubles (a tenth, a third, 2^53, the
// smallest subnormal, -0, large and small exponents) and an exact matrix.

#include <string>
#include <utility>
#include <vector>

#include "Matrix.h"
#include "MatrixWriting.h"

inline TMatrix SamplePlainMatrix()
{
    const double rows[3][4] = {
        {0.1, 1.0 / 3.0, -1000000.0, 9007199254740992.0},
        {1e-300, -0.0, 1.5e20, 123.456},
        {5e-324, -2.5, 6.02214076e23, 0.000123},
    };
    TMatrix m;
    m.SetSize(4, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            m.Data.Items[size_t(i)][size_t(j)] = rows[j][i];
    return m;
}

inline TMatrix SampleExactMatrix()
{
    const char* const rows[2][3] = {{"1/3", "-13/9", "0,1"}, {"5", "-1/1000000", "22/7"}};
    TMatrix m;
    m.SetSize(3, 2);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            m.SetExactElement(i, j, *ParseFraction(rows[j][i]));
    return m;
}

struct TSampleFile {
    std::string Name;
    bool Exact;
    TFileFormat Format;
    char Separator;
};

// Each file the samples tool writes, and what it holds.
inline std::vector<TSampleFile> SampleFiles()
{
    return {
        {"written_comma.csv", false, TFileFormat::Csv, ','},
        {"written_period.csv", false, TFileFormat::Csv, '.'},
        {"written.tsv", false, TFileFormat::Tsv, '.'},
        {"written.npy", false, TFileFormat::Npy, ','},
        {"written.mtx", false, TFileFormat::MatrixMarket, ','},
        {"written_exact.csv", true, TFileFormat::Csv, ','},
        {"written_exact.npy", true, TFileFormat::Npy, ','},
    };
}
