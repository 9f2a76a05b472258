// The exact spectrum against SymPy on the same 20 x 20 integer matrices, in
// the same run: process CPU time, one thread each, the best of 7. Prints one
// line per case: what, size, our time, SymPy's, their ratio and the target.
// Fails (exit 1) when /usr/bin/python3 with SymPy is not there.
// Run: build/bench/bench_spectra
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "Matrix.h"
#include "SpectrumCases.h"
#include "Spectrum.h"

namespace {

constexpr int kRuns = 7;
constexpr int kSize = 20;
constexpr double kTarget = 0.2;

bool Case(const char* what, const TIntegerRows& rows, const std::string& peerWork,
          const char* peerWhat)
{
    TMatrix a = ExactOfRows(rows);
    size_t count = 0;
    const double ours = BestCpuSeconds(
        [&] {
            const auto s = ExactSpectrum(a);
            if (!s)
                std::abort();
            count = s->Eigenvalues.size();
        },
        kRuns);
    const double peer = SympySeconds(rows, peerWork, kRuns);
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
    bool ok = Case("integer eigenvalues, hidden by U*D*U^-1", IntegerSpectrum(kSize), "a.eigenvects()",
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
