// Engine benchmark: prints one line per case (what, size, time, ratio against
// a reference measured in the same run). Run: build/bench/bench_engine
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Matrix.h"
#include "PrecisionCheck.h"

namespace {

using TColumns = std::vector<std::vector<double>>;

// Magnitudes spread over 2^-30 .. 2^30: longer integers for the exact arithmetic.
TMatrix WideMatrix(int n, unsigned seed)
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

    {
        TMatrix a = RandomMatrix(500, 500, 1);
        const TMatrix b = RandomMatrix(500, 500, 2);
        const double product = BestSeconds([&] { a.Product(b, false); }, 3);
        const double sum = BestSeconds([&] { a.Sum(b, false); }, 3);
        char text[96];
        std::snprintf(text, sizeof text, "%.0fx a sum of the same matrices", product / sum);
        Line("Product", Size(500), product, text);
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
    return 0;
}
