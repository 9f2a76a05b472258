// Decompositions benchmark: eigenvalues, SVD and QR of random matrices, each
// against GNU Octave on the same matrix in the same run, when octave-cli is
// installed (single-threaded, as the engine is, and with its own threads).
// Run: build/bench/bench_decompositions
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "BenchSupport.h"
#include "Decompositions.h"

namespace {

struct TCase {
    const char* What;
    int Size;
    std::function<bool(TMatrix&)> Run; // false when the engine gave no result
    const char* Octave;                // the same work as an Octave statement on A
    double Bound = 10.0;               // elements uniform in (-Bound, Bound)
};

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

// Octave's best of `runs` timings of `statement` on the n x n matrix stored in
// `file` (doubles, column-major, as the engine keeps them); negative when it
// failed. With `oneThread` its BLAS and LAPACK work on one thread.
double OctaveSeconds(const std::filesystem::path& file, int n, const char* statement, int runs, bool oneThread)
{
    const std::string script = "fid = fopen('" + file.string() + "', 'r'); A = fread(fid, [" + std::to_string(n) +
                               ", " + std::to_string(n) + "], 'double'); fclose(fid); best = Inf; for k = 1:" +
                               std::to_string(runs) + ", t = tic; " + statement +
                               "; best = min(best, toc(t)); end; printf('%.9f\\n', best);";
    const std::string threads = oneThread ? "OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 " : "";
    const std::string text = Output(threads + "octave-cli --no-init-file --quiet --eval \"" + script + "\" 2>/dev/null");
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    return end != text.c_str() ? seconds : -1.0;
}
#else
bool HaveOctave() { return false; }
double OctaveSeconds(const std::filesystem::path&, int, const char*, int, bool) { return -1.0; }
#endif

std::string Size(int n) { return std::to_string(n) + "x" + std::to_string(n); }

std::string Ratio(const char* label, double ours, double octave)
{
    if (octave <= 0.0)
        return std::string(label) + " failed";
    char text[96];
    std::snprintf(text, sizeof text, "%s %.4f s (%.2fx)", label, octave, ours / octave);
    return text;
}

} // namespace

int main()
{
    const int runs = 3;
    const TCase cases[] = {
        {"eigenvalues (general)", 500, [](TMatrix& a) { return Eigenvalues(a) != nullptr; }, "e = eig(A)"},
        {"SVD, U S V", 500, [](TMatrix& a) { return SvdFactors(a).has_value(); }, "[U, S, V] = svd(A)"},
        {"QR, Q R", 1000, [](TMatrix& a) { return QrFactors(a).has_value(); }, "[Q, R] = qr(A)"},
        // The engine's own commands above the expansion's limits: LU.
        // Small elements: the determinant of a random 1000 x 1000 matrix of
        // elements up to 10 lies far beyond the range of double.
        {"determinant by LU", 1000, [](TMatrix& a) { a.Determinant(); return !a.HasError(false); }, "d = det(A)", 0.1},
        {"inverse by LU", 500, [](TMatrix& a) { return a.Inverse(false) != nullptr; }, "X = inv(A)"},
    };
    const bool octave = HaveOctave();
    std::printf("%-24s %-10s %10s     %s\n", "case", "size", "time", octave ? "Octave, ratio ours / Octave" : "(octave-cli not found)");
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "bench_decompositions_matrix.bin";
    for (const TCase& c : cases) {
        TMatrix a = RandomMatrix(c.Size, c.Size, unsigned(c.Size) + 7, c.Bound);
        bool ok = true;
        const double ours = BestSeconds([&] { ok = c.Run(a) && ok; }, runs);
        std::string comparison = ok ? "" : "NO RESULT ";
        if (octave) {
            {
                std::ofstream out(file, std::ios::binary);
                for (const auto& column : a.Data.Items)
                    out.write(reinterpret_cast<const char*>(column.data()), std::streamsize(column.size() * sizeof(double)));
            }
            const double single = OctaveSeconds(file, c.Size, c.Octave, runs, true);
            const double threaded = OctaveSeconds(file, c.Size, c.Octave, runs, false);
            comparison += Ratio("1 thread", ours, single) + ", " + Ratio("all threads", ours, threaded);
        }
        std::printf("%-24s %-10s %10.4f s   %s\n", c.What, Size(c.Size).c_str(), ours, comparison.c_str());
        std::fflush(stdout);
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return 0;
}
