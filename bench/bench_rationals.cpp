// Exact matrices benchmark: what turning a large matrix exact, showing its
// fractions and the exact commands cost. Prints one line per case with its
// time and the time aimed at. Run: build/bench/bench_rationals
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ExactForms.h"
#include "Matrix.h"

namespace {

// Numbers k / divisor with whole k from -range to range, plain: decimals as
// typed into a grid (divisor 100), or whole numbers (divisor 1).
TMatrix Ratios(int n, unsigned seed, int range, double divisor)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> k(-range, range);
    TMatrix m;
    m.SetSize(n, n);
    for (auto& column : m.Data.Items)
        for (double& v : column)
            v = k(random) / divisor;
    return m;
}
TMatrix Decimals(int n, unsigned seed) { return Ratios(n, seed, 100000, 100.0); }
TMatrix SmallIntegers(int n, unsigned seed) { return Ratios(n, seed, 9, 1.0); }

void Report(const char* what, const char* size, double seconds, double target)
{
    std::printf("%-40s %-12s %10.4f s   target %.1f s%s\n", what, size, seconds, target,
                seconds <= target ? "" : "  (over)");
}

} // namespace

int main()
{
    std::printf("%-40s %-12s %12s\n", "case", "size", "time");

    TMatrix decimals = Decimals(1000, 1);
    const double makeExact = BestSeconds(
        [&] {
            decimals.MakePlain();
            decimals.MakeExact();
        },
        3);
    Report("MakeExact of decimals k/100", "1000 x 1000", makeExact, 0.5);

    // Full-precision doubles have long simplest fractions: the slower case.
    TMatrix random = RandomMatrix(1000, 1000, 5);
    const double makeExactRandom = BestSeconds(
        [&] {
            random.MakePlain();
            random.MakeExact();
        },
        1);
    std::printf("%-40s %-12s %10.4f s   (for comparison)\n", "MakeExact of random doubles", "1000 x 1000", makeExactRandom);

    size_t characters = 0;
    const double texts = BestSeconds(
        [&] {
            characters = 0;
            for (const std::string& t : decimals.ExactTexts())
                characters += t.size();
        },
        3);
    Report("ExactTexts (all fractions at once)", "1000 x 1000", texts, 0.5);
    const double cells = BestSeconds(
        [&] {
            for (int i = 0; i < 1000; ++i)
                for (int j = 0; j < 1000; ++j)
                    characters += FractionText(decimals.ExactElement(i, j)).size();
        },
        3);
    Report("FractionText(ExactElement) per cell", "1000 x 1000", cells, 0.5);

    TMatrix small = SmallFractions(50, 2);
    bool inverted = false;
    const double inverse = BestSeconds([&] { inverted = small.Inverse(false) != nullptr; }, 3);
    Report(inverted ? "exact inverse, small fractions" : "exact inverse (singular!)", "50 x 50", inverse, 0.5);

    TMatrix left = SmallFractions(200, 3);
    TMatrix right = SmallFractions(200, 4);
    const double product = BestSeconds([&] { left.Product(right, false); }, 3);
    Report("exact product, small fractions", "200 x 200", product, 1.0);

    TMatrix integers = SmallIntegers(100, 6);
    size_t degree = 0;
    const double charpoly = BestSeconds([&] { degree = CharacteristicPolynomial(integers)->size() - 1; }, 3);
    Report(degree == 100 ? "charpoly of integers -9..9" : "charpoly (wrong degree!)",
           "100 x 100", charpoly, 0.5);

    std::printf("(%zu characters of fraction text)\n", characters);
    return 0;
}
