// The exact spectrum against SymPy on the same 20 x 20 integer matrices, in
// the same run: process CPU time, one thread each, the best of 7. Prints one
// line per case: what, size, our time, SymPy's, their ratio and the target.
// Fails (exit 1) when /usr/bin/python3 with SymPy is not there.
// Run: build/bench/bench_spectra
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "Matrix.h"
#include "Spectrum.h"

namespace {

constexpr int kRuns = 7;
constexpr int kSize = 20;
constexpr double kTarget = 0.2;

// An exact matrix from integer rows.
TMatrix Exact(const std::vector<std::vector<long>>& rows)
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

std::vector<std::vector<long>> RowsOf(const TMatrix& m)
{
    std::vector<std::vector<long>> rows(size_t(m.Data.RowCount));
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
std::vector<std::vector<long>> Hidden(const std::vector<std::vector<long>>& b, unsigned seed)
{
    const int n = int(b.size());
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> row(0, n - 1);
    std::vector<std::vector<long>> u(size_t(n), std::vector<long>(size_t(n), 0));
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
    TMatrix um = Exact(u);
    TMatrix bm = Exact(b);
    const auto inverse = um.Inverse(false);
    const auto ub = um.Product(bm, false);
    const auto a = ub->Product(*inverse, false);
    return RowsOf(*a);
}

// Integer eigenvalues -3 .. 4, several repeated, every one with a full
// eigenspace: the case of the exercises.
std::vector<std::vector<long>> IntegerSpectrum()
{
    std::vector<std::vector<long>> b(kSize, std::vector<long>(kSize, 0));
    const long values[] = {-3, -2, -1, 1, 2, 3, 4};
    for (int k = 0; k < kSize; ++k)
        b[size_t(k)][size_t(k)] = values[k % 7];
    return Hidden(b, 1);
}

// Every form at once: rational, repeated and defective (two Jordan blocks),
// quadratic surds (a pair twice), complex pairs and an irreducible cubic.
std::vector<std::vector<long>> MixedSpectrum()
{
    std::vector<std::vector<long>> b(kSize, std::vector<long>(kSize, 0));
    int at = 0;
    auto block = [&](const std::vector<std::vector<long>>& x) {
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

// A random integer matrix, elements -9 .. 9: its characteristic polynomial is
// irreducible of degree 20, all its eigenvalues approximate.
std::vector<std::vector<long>> RandomIntegers()
{
    std::mt19937_64 random(3);
    std::uniform_int_distribution<long> value(-9, 9);
    std::vector<std::vector<long>> a(kSize, std::vector<long>(kSize));
    for (auto& row : a)
        for (long& x : row)
            x = value(random);
    return a;
}

std::string PythonRows(const std::vector<std::vector<long>>& rows)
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

// SymPy's best process CPU time over kRuns for `work` (Python text using the
// Matrix `a`), or a negative number when the peer cannot run.
double SympySeconds(const std::vector<std::vector<long>>& rows, const std::string& work)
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
                  "for _ in range(" << kRuns << "):\n"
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

bool Case(const char* what, const std::vector<std::vector<long>>& rows, const std::string& peerWork,
          const char* peerWhat)
{
    TMatrix a = Exact(rows);
    size_t count = 0;
    const double ours = BestCpuSeconds(
        [&] {
            const auto s = ExactSpectrum(a);
            if (!s)
                std::abort();
            count = s->Eigenvalues.size();
        },
        kRuns);
    const double peer = SympySeconds(rows, peerWork);
    if (peer < 0) {
        std::fprintf(stderr, "bench_spectra: the peer /usr/bin/python3 with SymPy did not run (%s)\n", peerWhat);
        return false;
    }
    std::printf("%-44s %-7s %9.4f s %9.4f s %8.2f   target %.1f s%s   (%zu eigenvalues; peer: %s)\n", what,
                "20x20", ours, peer, ours / peer, kTarget, ours <= kTarget ? "" : "  (over)", count, peerWhat);
    return true;
}

} // namespace

int main()
{
    std::printf("%-44s %-7s %11s %11s %8s\n", "case (ours: ExactSpectrum, values and vectors)", "size", "ours",
                "SymPy", "ratio");
    bool ok = Case("integer eigenvalues, hidden by U*D*U^-1", IntegerSpectrum(), "a.eigenvects()",
                   "Matrix.eigenvects");
    ok = ok
        && Case("rational, defective, surds, complex, cubic", MixedSpectrum(), "a.eigenvects()",
                "Matrix.eigenvects, the cubic's roots in radicals");
    // SymPy's eigenvects gives up on a degree-20 irreducible polynomial; its
    // way to the same eigenvalues is the polynomial, its factors and nroots.
    ok = ok
        && Case("random integers -9..9 (irreducible)", RandomIntegers(),
                "p = a.charpoly(); f = sympy.factor_list(p.as_expr()); [sympy.Poly(g).nroots() for g, e in f[1]]",
                "charpoly, factor_list, nroots; no vectors");
    if (!ok)
        return 1;
    return 0;
}
