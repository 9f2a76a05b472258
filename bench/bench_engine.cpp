// Engine benchmark: prints one line per case (what, size, time, ratio against
// a reference measured in the same run), and for the product a comparison
// with numpy (NumpyPeer.h), PASS or FAIL against its target. Exit status: 0,
// 1 when the product missed its target, 2 when the peer is missing or failed.
// Run: build/bench/bench_engine
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "Matrix.h"
#include "NumpyPeer.h"
#include "PrecisionCheck.h"
#include "ProductKernel.h"

namespace {

using TColumns = std::vector<std::vector<double>>;

// The plain n! recursion along the first column, without allocations, as the reference.
double PlainDeterminant(const TColumns& a, int column, std::vector<int>& rows)
{
    const int m = int(rows.size());
    if (m == 1)
        return a[size_t(column)][size_t(rows[0])];
    double sum = 0.0;
    for (int p = 0; p < m; ++p) {
        const int row = rows[size_t(p)];
        rows.erase(rows.begin() + p);
        const double sign = p % 2 == 0 ? 1.0 : -1.0;
        sum = sum + sign * a[size_t(column)][size_t(row)] * PlainDeterminant(a, column + 1, rows);
        rows.insert(rows.begin() + p, row);
    }
    return sum;
}

// The product as it was before the blocked kernel: result column, then k,
// then rows, reading the whole left matrix once per result column.
TColumns OldProduct(const TColumns& a, const TColumns& b)
{
    const size_t rows = a.empty() ? 0 : a[0].size();
    TColumns result(b.size(), std::vector<double>(rows, 0.0));
    for (size_t c = 0; c < b.size(); ++c) {
        double* sum = result[c].data();
        for (size_t k = 0; k < a.size(); ++k) {
            const double factor = b[c][k];
            const double* left = a[k].data();
            for (size_t r = 0; r < rows; ++r)
                sum[r] = sum[r] + left[r] * factor;
        }
    }
    return result;
}

// Bit for bit, so that NaN and -0.0 count too.
bool SameBits(const TColumns& x, const TColumns& y)
{
    for (size_t c = 0; c < x.size(); ++c)
        if (std::memcmp(x[c].data(), y[c].data(), x[c].size() * sizeof(double)) != 0)
            return false;
    return x.size() == y.size();
}

template <class T, class Columns>
std::vector<T*> ColumnPointers(Columns& m)
{
    std::vector<T*> p;
    for (auto& column : m)
        p.push_back(column.data());
    return p;
}

// numpy's a @ b on the same n x n matrices, on one thread (NumpyPeer.h); the
// benchmark ends with a message when the peer is missing.
std::map<int, double> NumpyProductSeconds(const std::vector<std::pair<TMatrix, TMatrix>>& operands)
{
    const TPeerFolder folder;
    std::string script;
    for (const auto& [a, b] : operands) {
        const std::string n = std::to_string(a.Data.ColCount);
        WritePeerMatrix(folder.Path / (n + "_a.bin"), a);
        WritePeerMatrix(folder.Path / (n + "_b.bin"), b);
        script += "a = load(" + PythonPath(folder.Path / (n + "_a.bin")) + ", " + n + ", " + n + ")\n" +
                  "b = load(" + PythonPath(folder.Path / (n + "_b.bin")) + ", " + n + ", " + n + ")\n" +
                  "report('" + n + "', best(lambda: a @ b))\n";
    }
    const std::map<std::string, double> figures = RunNumpyPeer(folder, script);
    std::map<int, double> seconds;
    for (const auto& [a, b] : operands)
        seconds[a.Data.ColCount] = PeerFigure(figures, std::to_string(a.Data.ColCount));
    return seconds;
}

// The product's target against numpy's on one thread.
constexpr double kProductTarget = 1.1;

void Line(const char* what, const std::string& size, double seconds, const std::string& ratio)
{
    std::printf("%-34s %-12s %10.6f s   %s\n", what, size.c_str(), seconds, ratio.c_str());
}

std::string Size(int n) { return std::to_string(n) + "x" + std::to_string(n); }

} // namespace

int main()
{
    std::printf("%-34s %-12s %12s     %s\n", "case", "size", "time", "ratio");

    for (int n : {8, 10, 11, 12, 16, 20}) {
        TMatrix m = RandomMatrix(n, n, unsigned(n));
        volatile double sink = 0;
        const double memo = BestSeconds([&] { sink = m.Determinant(); }, n <= 12 ? 20 : 3);
        std::string ratio = "(plain recursion not run)";
        if (n <= 11) {
            std::vector<int> rows(static_cast<size_t>(n));
            for (int r = 0; r < n; ++r)
                rows[size_t(r)] = r;
            double reference = 0;
            const double plain = BestSeconds([&] { reference = PlainDeterminant(m.Data.Items, 0, rows); });
            char text[128];
            std::snprintf(text, sizeof text, "plain recursion %.4f s, %.0fx faster, same bits: %s", plain,
                          plain / memo, reference == m.Determinant() ? "yes" : "NO");
            ratio = text;
        }
        Line("Determinant (memoised expansion)", Size(n), memo, ratio);
    }

    {
        // The exact answer beside the expansion must cost little.
        TMatrix m = RandomMatrix(20, 20, 20u);
        const double expansion = BestSeconds([&] { m.Determinant(); }, 3);
        const double exact = BestSeconds([&] { m.ExactDeterminant(); }, 5);
        char text[96];
        std::snprintf(text, sizeof text, "%.1f%% of the expansion (%.4f s)", 100.0 * exact / expansion, expansion);
        Line("ExactDeterminant", Size(20), exact, text);
    }

    {
        // Elements in [-1, 1], so that the determinant stays within range.
        TMatrix m = RandomMatrix(200, 200, 200u, 1.0);
        const double lu = BestSeconds([&] { m.Determinant(); }, 5);
        const double exact = BestSeconds([&] { m.ExactDeterminant(); }, 3);
        char text[96];
        std::snprintf(text, sizeof text, "%.0fx the LU determinant (%.5f s); %s", exact / lu, lu,
                      m.HasError(false) ? "FAILED" : "ok");
        Line("ExactDeterminant", Size(200), exact, text);
    }

    {
        TMatrix m = RandomMatrix(50, 50, 50u);
        const double lu = BestSeconds([&] { m.Inverse(false); }, 5);
        const double exact = BestSeconds([&] { m.ExactInverse(); }, 3);
        char text[96];
        std::snprintf(text, sizeof text, "%.0fx the LU inverse (%.5f s); %s", exact / lu, lu,
                      m.HasError(false) ? "FAILED" : "ok");
        Line("ExactInverse", Size(50), exact, text);
    }

    // The precision check stops at these orders: each should stay near 0.2 s.
    for (bool wide : {false, true}) {
        const int n = kPrecisionCheckDeterminantLimit;
        TMatrix m = wide ? WideMatrix(n, 7u) : RandomMatrix(n, n, 7u, 1.0);
        const double exact = BestSeconds([&] { m.ExactDeterminant(); }, 3);
        char text[96];
        std::snprintf(text, sizeof text, "check limit, %s elements: %.0f%% of 0.2 s", wide ? "wide" : "uniform",
                      100.0 * exact / 0.2);
        Line("ExactDeterminant", Size(n), exact, text);
    }
    for (bool wide : {false, true}) {
        const int n = kPrecisionCheckInverseLimit;
        TMatrix m = wide ? WideMatrix(n, 8u) : RandomMatrix(n, n, 8u);
        const double exact = BestSeconds([&] { m.ExactInverse(); }, 3);
        char text[96];
        std::snprintf(text, sizeof text, "check limit, %s elements: %.0f%% of 0.2 s", wide ? "wide" : "uniform",
                      100.0 * exact / 0.2);
        Line("ExactInverse", Size(n), exact, text);
    }

    for (int n : {8, 12, 16, 18}) {
        TMatrix m = RandomMatrix(n, n, unsigned(100 + n));
        const double inverse = BestSeconds([&] { m.Inverse(false); }, n <= 12 ? 10 : 2);
        const double determinant = BestSeconds([&] { m.Determinant(); }, 3);
        char text[96];
        std::snprintf(text, sizeof text, "%.1fx one determinant", inverse / determinant);
        Line("Inverse (memoised expansion)", Size(n), inverse, text);
    }

    bool productPassed = true;
    {
        // The product against its old loop and against numpy (OpenBLAS or
        // whatever BLAS it has), measured in the same run. Against numpy on one
        // thread each, by process CPU time; the threaded figure is wall-clock
        // time (CPU time would add the threads' times up), with no peer.
        const std::vector<int> sizes = {500, 1000};
        std::vector<std::pair<TMatrix, TMatrix>> operands;
        for (int n : sizes)
            operands.emplace_back(RandomMatrix(n, n, 1), RandomMatrix(n, n, 2));
        const std::map<int, double> numpy = NumpyProductSeconds(operands);
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (const auto& [a, b] : operands) {
            const int n = a.Data.ColCount;
            TColumns old;
            const double oldSeconds = BestSeconds([&] { old = OldProduct(a.Data.Items, b.Data.Items); }, 2);
            for (unsigned threads : {1u, cores}) {
                TColumns c(size_t(n), std::vector<double>(size_t(n), 0.0));
                const auto left = ColumnPointers<const double>(a.Data.Items);
                const auto right = ColumnPointers<const double>(b.Data.Items);
                const auto target = ColumnPointers<double>(c);
                const auto multiply = [&] {
                    MultiplyColumns(left.data(), right.data(), target.data(), size_t(n), size_t(n), size_t(n),
                                    TProductSettings{int(threads), TProductUnit::Widest});
                };
                const double seconds = threads == 1 ? BestCpuSeconds(multiply) : BestSeconds(multiply, 5);
                char text[192];
                std::snprintf(text, sizeof text, "%s; old loop %.4f s, %.1fx faster, same bits: %s",
                              threads == 1 ? "CPU time" : "wall clock", oldSeconds, oldSeconds / seconds,
                              SameBits(c, old) ? "yes" : "NO");
                const std::string what = threads == 1 ? "Product, 1 thread" : "Product, " + std::to_string(threads) + " threads";
                Line(what.c_str(), Size(n), seconds, text);
                if (threads == 1)
                    productPassed = PrintComparison("Product, 1 thread, vs numpy", Size(n), seconds, numpy.at(n),
                                                    kProductTarget) && productPassed;
            }
        }
    }

    {
        const auto path = std::filesystem::temp_directory_path() / "matrices_bench_import.txt";
        {
            std::mt19937_64 random(3);
            std::uniform_real_distribution<double> value(-1e6, 1e6);
            std::ofstream out(path, std::ios::binary);
            char number[64];
            for (int r = 0; r < 1000; ++r)
                for (int c = 0; c < 1000; ++c) {
                    std::snprintf(number, sizeof number, "%.17g%c", value(random), c == 999 ? '\n' : '\t');
                    out << number;
                }
        }
        const std::string file = path.string();
        const double bytes = BestSeconds([&] {
            std::ifstream in(file, std::ios::binary);
            std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }, 3);
        TMatrix m;
        const double import = BestSeconds([&] { m.LoadFromText(file); }, 3);
        char text[128];
        std::snprintf(text, sizeof text, "%.1f MB; reading the bytes %.4f s, %.1fx that; %s",
                      double(std::filesystem::file_size(path)) / 1e6, bytes, import / bytes,
                      m.HasError(false) ? "FAILED" : "ok");
        Line("LoadFromText", Size(1000), import, text);
        std::filesystem::remove(path);
    }
    return productPassed ? 0 : 1;
}
