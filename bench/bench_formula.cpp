// Formula benchmark: what the language costs on top of the engine calls it
// makes, each case against those calls made directly, in the same run.
// Times are process CPU time (every thread of the product counted), best of 7.
// - A 500 x 500 product through "C = A*B" against TMatrix::Product alone:
//   the formula copies A, as the menu does, and parses a short line.
//   Target: at most 1.5 times the product.
// - A chain of 100 formulas over 10 x 10 matrices, each reading the one
//   before, parsed and evaluated, against the same engine calls made
//   directly; and the evaluation alone of the parsed chain. Target: the
//   whole chain within 50 ms, the budget of a live recomputation.
// Run: build/bench/bench_formula
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "FormulaEvaluation.h"

namespace {

constexpr int kRuns = 7;

bool Line(const char* what, const char* size, double seconds, double peer, double limit, const char* target)
{
    const double ratio = seconds / peer;
    const bool met = limit > 0 ? ratio <= limit : seconds <= -limit;
    std::printf("%-44s %-9s %10.3f ms  peer %10.3f ms  ratio %6.2f  target %s: %s\n", what, size, seconds * 1e3,
                peer * 1e3, ratio, target, met ? "met" : "MISSED");
    return met;
}

TResolver ResolverOf(const std::map<std::string, TMatrix>& matrices)
{
    return [&matrices](const std::string& name) {
        const auto it = matrices.find(name);
        return it == matrices.end() ? TResolved{} : TResolved{&it->second, {}};
    };
}

bool Product()
{
    std::map<std::string, TMatrix> matrices;
    matrices["A"] = RandomMatrix(500, 500, 1);
    matrices["B"] = RandomMatrix(500, 500, 2);
    const TResolver resolve = ResolverOf(matrices);
    const auto formula = [&] { return EvaluateFormula(*ParseFormula("C = A*B", ',').Formula, resolve); };
    if (!formula().Matrix->IsEqual(*matrices["A"].Product(matrices["B"], false))) {
        std::printf("the formula's product differs from the product\n");
        return false;
    }
    // Each result goes as soon as it is made, so that both start from the
    // same heap; interleaved, so that both see the same machine.
    double alone = 1e300;
    double through = 1e300;
    for (int k = 0; k < kRuns; ++k) {
        alone = std::min(alone, BestCpuSeconds([&] { matrices["A"].Product(matrices["B"], false); }));
        through = std::min(through, BestCpuSeconds([&] { formula(); }));
    }
    return Line("product through a formula vs the product", "500x500", through, alone, 1.5, "<= 1.5x");
}

// X1 = A*B' - 2*A + B, and each next one the same with the one before for A.
std::string ChainFormula(int k)
{
    const std::string before = k == 1 ? "A" : "X" + std::to_string(k - 1);
    return "X" + std::to_string(k) + " = " + before + "*B' - 2*" + before + " + B/4";
}

bool Chain()
{
    constexpr int n = 100;
    std::map<std::string, TMatrix> matrices;
    matrices["A"] = RandomMatrix(10, 10, 3, 1.0);
    matrices["B"] = RandomMatrix(10, 10, 4, 0.1);
    std::vector<std::string> texts;
    for (int k = 1; k <= n; ++k)
        texts.push_back(ChainFormula(k));

    // The same engine calls, made directly.
    const auto direct = [&] {
        TMatrix previous = matrices["A"];
        for (int k = 1; k <= n; ++k) {
            auto transposed = TMatrix(matrices["B"]).Transpose(false);
            auto product = TMatrix(previous).Product(*transposed, false);
            auto twice = TMatrix(previous).MulNumber(false, 2.0);
            auto difference = product->Difference(*twice, false);
            TMatrix quarter = matrices["B"];
            for (auto& column : quarter.Data.Items)
                for (double& x : column)
                    x = x / 4.0;
            previous = std::move(*difference->Sum(quarter, false));
        }
        return previous;
    };
    const auto throughFormulas = [&](const std::vector<TFormula>* parsed) {
        std::map<std::string, TMatrix> all = matrices;
        const TResolver resolve = ResolverOf(all);
        for (int k = 0; k < n; ++k) {
            const TFormula formula = parsed ? (*parsed)[size_t(k)] : *ParseFormula(texts[size_t(k)], ',').Formula;
            TFormulaResult result = EvaluateFormula(formula, resolve);
            all["X" + std::to_string(k + 1)] = std::move(*result.Matrix);
        }
        return all["X" + std::to_string(n)];
    };
    std::vector<TFormula> parsed;
    for (const std::string& text : texts)
        parsed.push_back(*ParseFormula(text, ',').Formula);

    if (!throughFormulas(nullptr).IsEqual(direct())) {
        std::printf("the chain's formulas differ from the engine calls\n");
        return false;
    }
    double engine = 1e300;
    double whole = 1e300;
    double evaluation = 1e300;
    for (int k = 0; k < kRuns; ++k) {
        engine = std::min(engine, BestCpuSeconds([&] { direct(); }));
        whole = std::min(whole, BestCpuSeconds([&] { throughFormulas(nullptr); }));
        evaluation = std::min(evaluation, BestCpuSeconds([&] { throughFormulas(&parsed); }));
    }
    const bool a = Line("chain of 100 formulas, parsed and evaluated", "10x10", whole, engine, -0.050, "<= 50 ms");
    const bool b = Line("chain of 100 formulas, evaluated", "10x10", evaluation, engine, -0.050, "<= 50 ms");
    return a && b;
}

} // namespace

int main()
{
    const bool product = Product();
    const bool chain = Chain();
    return product && chain ? 0 : 1;
}
