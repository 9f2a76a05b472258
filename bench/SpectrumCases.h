#pragma once
// The matrices the spectrum benchmarks measure on, and their peer: SymPy in
// /usr/bin/python3, timed in its own process CPU time on one thread.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Matrix.h"

using TIntegerRows = std::vector<std::vector<long>>;

// An exact matrix from integer rows.
inline TMatrix ExactOfRows(const TIntegerRows& rows)
{
    TMatrix m;
    const int n = int(rows.size());
    m.SetSize(n, n);
    m.MakeExact();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m.SetExactElement(c, r, TFraction{std::to_string(rows[size_t(r)][size_t(c)]), "1"});
    return m;
}

inline TIntegerRows IntegerRowsOf(const TMatrix& m)
{
    TIntegerRows rows(size_t(m.Data.RowCount));
    for (int r = 0; r < m.Data.RowCount; ++r)
        for (int c = 0; c < m.Data.ColCount; ++c) {
            const TFraction f = m.ExactElement(c, r);
            if (f.Denominator != "1")
                std::abort();
            rows[size_t(r)].push_back(std::stol(f.Numerator));
        }
    return rows;
}

// U·B·U⁻¹ with a unimodular U made of 2n random row additions: an integer
// matrix with B's eigenvalues and Jordan structure, none of it visible.
inline TIntegerRows Hidden(const TIntegerRows& b, unsigned seed)
{
    const int n = int(b.size());
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> row(0, n - 1);
    TIntegerRows u(size_t(n), std::vector<long>(size_t(n), 0));
    for (int k = 0; k < n; ++k)
        u[size_t(k)][size_t(k)] = 1;
    for (int step = 0; step < 2 * n; ++step) {
        const int i = row(random), j = row(random);
        if (i == j)
            continue;
        const long sign = random() % 2 ? 1 : -1;
        for (int c = 0; c < n; ++c)
            u[size_t(i)][size_t(c)] += sign * u[size_t(j)][size_t(c)];
    }
    TMatrix um = ExactOfRows(u);
    TMatrix bm = ExactOfRows(b);
    const auto inverse = um.Inverse(false);
    const auto ub = um.Product(bm, false);
    const auto a = ub->Product(*inverse, false);
    return IntegerRowsOf(*a);
}

// n x n with integer eigenvalues -3 .. 4, several repeated, every one with a
// full eigenspace: the case of the exercises.
inline TIntegerRows IntegerSpectrum(int n)
{
    TIntegerRows b(size_t(n), std::vector<long>(size_t(n), 0));
    const long values[] = {-3, -2, -1, 1, 2, 3, 4};
    for (int k = 0; k < n; ++k)
        b[size_t(k)][size_t(k)] = values[k % 7];
    return Hidden(b, 1);
}

// 20 x 20 with every form at once: rational, repeated and defective (two
// Jordan blocks), quadratic surds (a pair twice), complex pairs and an
// irreducible cubic.
inline TIntegerRows MixedSpectrum()
{
    TIntegerRows b(20, std::vector<long>(20, 0));
    int at = 0;
    auto block = [&](const TIntegerRows& x) {
        for (size_t r = 0; r < x.size(); ++r)
            for (size_t c = 0; c < x.size(); ++c)
                b[size_t(at) + r][size_t(at) + c] = x[r][c];
        at += int(x.size());
    };
    block({{2, 1}, {0, 2}});                 // Jordan block of 2
    block({{2, 1, 0}, {0, 2, 1}, {0, 0, 2}}); // and of 3, same eigenvalue
    block({{1, 2}, {3, 4}});                 // (5 ± √33)/2
    block({{1, 2}, {3, 4}});                 // again
    block({{1, -2}, {2, 1}});                // 1 ± 2i
    block({{0, -1}, {1, -1}});               // (−1 ± i√3)/2
    block({{0, 1, 0}, {0, 0, 1}, {1, 1, 0}}); // λ³ − λ − 1
    block({{-1}});
    block({{5}});
    block({{5}});
    return Hidden(b, 2);
}

// A random 20 x 20 integer matrix, elements -9 .. 9: its characteristic
// polynomial is irreducible of degree 20, all its eigenvalues approximate.
inline TIntegerRows RandomIntegers()
{
    std::mt19937_64 random(3);
    std::uniform_int_distribution<long> value(-9, 9);
    TIntegerRows a(20, std::vector<long>(20));
    for (auto& row : a)
        for (long& x : row)
            x = value(random);
    return a;
}

inline std::string PythonRows(const TIntegerRows& rows)
{
    std::string out = "[";
    for (const auto& row : rows) {
        out += "[";
        for (long x : row)
            out += std::to_string(x) + ",";
        out += "],";
    }
    return out + "]";
}

// SymPy's best process CPU time over `runs` for `work` (Python text using the
// Matrix `a`), or a negative number when the peer cannot run.
inline double SympySeconds(const TIntegerRows& rows, const std::string& work, int runs)
{
    const auto path = std::filesystem::temp_directory_path()
        / ("bench_spectra_" + std::to_string(std::random_device()()) + ".py");
    {
        std::ofstream script(path);
        script << "import os\n"
                  "os.environ.update(OPENBLAS_NUM_THREADS='1', OMP_NUM_THREADS='1')\n"
                  "import time, sympy\n"
                  "a = sympy.Matrix(" << PythonRows(rows) << ")\n"
                  "best = 1e300\n"
                  "for _ in range(" << runs << "):\n"
                  "    a = sympy.Matrix(a.tolist())\n"   // no cache between runs
                  "    sympy.core.cache.clear_cache()\n"
                  "    start = time.process_time()\n"
                  "    " << work << "\n"
                  "    best = min(best, time.process_time() - start)\n"
                  "print(best)\n";
    }
    const std::string command = "OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 /usr/bin/python3 " + path.string();
#ifdef _WIN32
    FILE* pipe = _popen(command.c_str(), "r");
#else
    FILE* pipe = popen(command.c_str(), "r");
#endif
    double seconds = -1;
    if (pipe) {
        if (std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = -1;
#ifdef _WIN32
        _pclose(pipe);
#else
        pclose(pipe);
#endif
    }
    std::filesystem::remove(path);
    return seconds;
}
