#pragma once
// What every benchmark uses: the timer, and the matrices it measures on.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <string>
#include <functional>
#include <random>

#include "Matrix.h"

// The shortest of `runs` runs: the figure least disturbed by other work.
inline double BestSeconds(const std::function<void()>& work, int runs = 1)
{
    double best = 1e300;
    for (int k = 0; k < runs; ++k) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The CPU time of the whole process (all its threads) so far, in seconds: what
// a comparison with a peer measures, since a busy machine stretches the wall
// clock of both sides unevenly but leaves their CPU time alone. The peer's
// side, Python's time.process_time(), reads the same clock.
inline double ProcessCpuSeconds()
{
#if defined(__unix__) || defined(__APPLE__)
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
#else
    return double(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// The least CPU time of `runs` runs (at least 7 for a comparison with a peer).
inline double BestCpuSeconds(const std::function<void()>& work, int runs = 7)
{
    double best = 1e300;
    for (int k = 0; k < runs; ++k) {
        const double start = ProcessCpuSeconds();
        work();
        best = std::min(best, ProcessCpuSeconds() - start);
    }
    return best;
}

// The process's resident and peak resident memory in MiB, where the system
// tells them (0 elsewhere).
struct TProcessMemory {
    double Resident = 0;
    double Peak = 0;
};
inline TProcessMemory ProcessMemory()
{
    TProcessMemory m;
#ifdef __linux__
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            m.Resident = std::stod(line.substr(6)) / 1024;
        else if (line.rfind("VmHWM:", 0) == 0)
            m.Peak = std::stod(line.substr(6)) / 1024;
    }
#endif
    return m;
}

// Uniform elements in (-bound, bound), the same for the same seed.
inline TMatrix RandomMatrix(int cols, int rows, unsigned seed, double bound = 10.0)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-bound, bound);
    TMatrix m;
    m.SetSize(cols, rows);
    for (auto& column : m.Data.Items)
        for (double& v : column)
            v = value(random);
    return m;
}

// Magnitudes spread over 2^-30 .. 2^30: longer integers for the exact arithmetic.
inline TMatrix WideMatrix(int n, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    TMatrix m;
    m.SetSize(n, n);
    for (auto& column : m.Data.Items)
        for (double& v : column)
            v = std::ldexp(mantissa(random), exponent(random));
    return m;
}

// An exact n x n matrix of fractions p/q with one-digit p and q.
inline TMatrix SmallFractions(int n, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> p(-9, 9);
    std::uniform_int_distribution<int> q(1, 9);
    TMatrix m;
    m.SetSize(n, n);
    m.MakeExact();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.SetExactElement(i, j, *ParseFraction(std::to_string(p(random)) + "/" + std::to_string(q(random))));
    return m;
}

// The large tile of the GUI figures: n x n distinct values, named "Big", at (10, 10).
inline TMatrix LargeTestMatrix(int n)
{
    TMatrix m;
    m.SetSize(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.Data.Items[i][j] = (i + 1) * 1.001 + (j + 1) / 7.0;
    m.Data.Name = "Big";
    m.Data.Left = 10;
    m.Data.Top = 10;
    return m;
}
