// Decompositions benchmark: each decomposition of a random matrix against
// NumPy on the same matrix in the same run (NumpyPeer.h: /usr/bin/python3,
// one thread each, process CPU time, the least of 3 x 7 runs), and the LU and QR
// figures against GNU Octave too when octave-cli is installed.
//
// One line per case: what, size, our time, the peer's, the ratio and the
// target it must not exceed, PASS or FAIL. Exit status: 0 when every case met
// its target, 1 when one did not, 2 when a peer is missing or failed (Octave
// is optional: its absence is said on every line that would compare with it).
// Run: build/bench/bench_decompositions
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Decompositions.h"
#include "NumpyPeer.h"

namespace {

// The targets: the decompositions are LAPACK's, as NumPy's are, on the same
// OpenBLAS; what remains is copying in and out and the engine's own checks.
constexpr double kTarget = 1.1;

// Turns each side takes at each case, each turn the least of kPeerRuns runs.
constexpr int kRounds = 3;

struct TCase {
    std::string Key; // the peer's name for the case
    std::string What;
    TMatrix A;
    TMatrix B;                                           // the right side of least squares, else empty
    std::function<bool(TMatrix&, const TMatrix&)> Run;  // false when the engine gave no result
    std::string Numpy;                                   // the same work in numpy, on A (and b)
    std::string Octave;                                  // the same in Octave, or "" when not compared
};

std::string Size(const TMatrix& a)
{
    return std::to_string(a.Data.RowCount) + "x" + std::to_string(a.Data.ColCount);
}

TMatrix Symmetric(int n, unsigned seed)
{
    TMatrix a = RandomMatrix(n, n, seed);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < c; ++r) {
            const double mean = 0.5 * (a.Data.Items[size_t(c)][size_t(r)] + a.Data.Items[size_t(r)][size_t(c)]);
            a.Data.Items[size_t(c)][size_t(r)] = mean;
            a.Data.Items[size_t(r)][size_t(c)] = mean;
        }
    return a;
}

#if defined(__unix__) || defined(__APPLE__)
// The command's standard output; empty when it could not run.
std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    return text;
}

bool HaveOctave() { return Output("octave-cli --version 2>/dev/null").rfind("GNU Octave", 0) == 0; }

// Octave's least CPU time of kPeerRuns runs of `statement` on the matrix in
// `file`, on one thread; negative when it failed (its messages go to our
// standard error).
double OctaveSeconds(const std::filesystem::path& file, const TMatrix& a, const std::string& statement)
{
    const std::string script = "fid = fopen('" + file.string() + "', 'r'); A = fread(fid, [" +
                               std::to_string(a.Data.RowCount) + ", " + std::to_string(a.Data.ColCount) +
                               "], 'double'); fclose(fid); best = Inf; for k = 1:" + std::to_string(kPeerRuns) +
                               ", t = cputime; " + statement + "; best = min(best, cputime - t); end; " +
                               "printf('%.9f\\n', best);";
    const std::string text = Output("OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 octave-cli --no-init-file --quiet "
                                    "--eval \"" + script + "\"");
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    return end != text.c_str() && seconds > 0.0 ? seconds : -1.0;
}
#else
bool HaveOctave() { return false; }
double OctaveSeconds(const std::filesystem::path&, const TMatrix&, const std::string&) { return -1.0; }
#endif

} // namespace

int main()
{
    std::vector<TCase> cases;
    const auto add = [&](std::string key, std::string what, TMatrix a, TMatrix b,
                         std::function<bool(TMatrix&, const TMatrix&)> run, std::string numpy,
                         std::string octave = "") {
        cases.push_back({std::move(key), std::move(what), std::move(a), std::move(b), std::move(run),
                         std::move(numpy), std::move(octave)});
    };
    add("svd", "SVD, U S V", RandomMatrix(500, 500, 507), {},
        [](TMatrix& a, const TMatrix&) { return SvdFactors(a).has_value(); }, "np.linalg.svd(A)");
    add("sv", "singular values", RandomMatrix(500, 500, 508), {},
        [](TMatrix& a, const TMatrix&) { return SingularValues(a) != nullptr; },
        "np.linalg.svd(A, compute_uv=False)");
    add("eigsym", "eigenvalues (symmetric)", Symmetric(500, 509), {},
        [](TMatrix& a, const TMatrix&) { return Eigenvalues(a) != nullptr; }, "np.linalg.eigvalsh(A)");
    add("eig", "eigenvalues (general)", RandomMatrix(500, 500, 510), {},
        [](TMatrix& a, const TMatrix&) { return Eigenvalues(a) != nullptr; }, "np.linalg.eigvals(A)");
    add("lstsq", "least squares, 1 right side", RandomMatrix(500, 1000, 511), RandomMatrix(1, 1000, 512),
        [](TMatrix& a, const TMatrix& b) { return LeastSquares(a, b) != nullptr; },
        "np.linalg.lstsq(A, b, rcond=None)");
    add("qr", "QR, Q R", RandomMatrix(1000, 1000, 513), {},
        [](TMatrix& a, const TMatrix&) { return QrFactors(a).has_value(); }, "np.linalg.qr(A, mode='complete')",
        "[Q, R] = qr(A)");
    // The engine's own commands above the expansion's limits: LU. Small
    // elements: the determinant of a random 1000 x 1000 matrix of elements up
    // to 10 lies far beyond the range of double.
    add("det", "determinant by LU", RandomMatrix(1000, 1000, 514, 0.1), {},
        [](TMatrix& a, const TMatrix&) { a.Determinant(); return !a.HasError(false); }, "np.linalg.det(A)",
        "d = det(A)");
    add("inv", "inverse by LU", RandomMatrix(500, 500, 515), {},
        [](TMatrix& a, const TMatrix&) { return a.Inverse(false) != nullptr; }, "np.linalg.inv(A)", "X = inv(A)");

    // The peer's script for each case, on the same matrices.
    const TPeerFolder folder;
    std::vector<std::string> scripts;
    for (const TCase& c : cases) {
        const std::filesystem::path a = folder.Path / (c.Key + "_A.bin");
        WritePeerMatrix(a, c.A);
        std::string script = "A = load(" + PythonPath(a) + ", " + std::to_string(c.A.Data.RowCount) + ", " +
                             std::to_string(c.A.Data.ColCount) + ")\n";
        if (c.B.Data.ColCount > 0) {
            const std::filesystem::path b = folder.Path / (c.Key + "_b.bin");
            WritePeerMatrix(b, c.B);
            script += "b = load(" + PythonPath(b) + ", " + std::to_string(c.B.Data.RowCount) + ", " +
                      std::to_string(c.B.Data.ColCount) + ")\n";
        }
        scripts.push_back(script + "report('" + c.Key + "', best(lambda: " + c.Numpy + "))\n");
    }
    // Each case on both sides in turn, kRounds times, and the least time of
    // each side: the two are measured seconds apart, so a change in the
    // machine's load does not fall on one side only.
    std::vector<double> numpy(cases.size(), 1e300);
    std::vector<double> ours(cases.size(), 1e300);
    std::vector<bool> ok(cases.size(), true);
    for (int round = 0; round < kRounds; ++round)
        for (size_t k = 0; k < cases.size(); ++k) {
            TCase& c = cases[k];
            numpy[k] = std::min(numpy[k], PeerFigure(RunNumpyPeer(folder, scripts[k]), c.Key));
            bool gave = true;
            ours[k] = std::min(ours[k], BestCpuSeconds([&] { gave = c.Run(c.A, c.B) && gave; }));
            ok[k] = ok[k] && gave;
        }

    bool allPassed = true;
    PrintComparisonHeader("numpy");
    for (size_t k = 0; k < cases.size(); ++k) {
        TCase& c = cases[k];
        const bool pass = PrintComparison(c.What, Size(c.A), ours[k], numpy[k], kTarget);
        if (!ok[k])
            std::printf("  FAILED: the engine gave no result: %s\n", c.A.ErrorText.c_str());
        allPassed = allPassed && pass && ok[k];
        c.A.HasError(true);
    }

    // The LU and QR figures against Octave as well, when it is there.
    bool octaveFailed = false;
    const bool octave = HaveOctave();
    std::printf("\n");
    PrintComparisonHeader("Octave");
    for (TCase& c : cases) {
        if (c.Octave.empty())
            continue;
        if (!octave) {
            std::printf("%-32s %-11s NOT COMPARED: octave-cli not found\n", c.What.c_str(), Size(c.A).c_str());
            continue;
        }
        const std::filesystem::path a = folder.Path / (c.Key + "_A.bin");
        const double peer = OctaveSeconds(a, c.A, c.Octave);
        const double ours = BestCpuSeconds([&] { c.Run(c.A, c.B); });
        if (peer <= 0.0) {
            std::printf("%-32s %-11s FAILED: Octave gave no figure\n", c.What.c_str(), Size(c.A).c_str());
            octaveFailed = true;
            continue;
        }
        allPassed = PrintComparison(c.What, Size(c.A), ours, peer, kTarget) && allPassed;
    }
    if (!octave)
        std::fprintf(stderr, "WARNING: octave-cli not found; the LU and QR figures above are compared with "
                             "NumPy only.\n");
    if (octaveFailed)
        return 2;
    return allPassed ? 0 : 1;
}
