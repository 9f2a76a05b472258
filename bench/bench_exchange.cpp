// Matrices in and out against NumPy in the same run: a 3000 x 3000 CSV read
// (target: at most 1.5x numpy.loadtxt of the same file) and written (1.5x
// numpy.savetxt), a 3000 x 3000 .npy read and written (2x numpy.load and
// numpy.save). Process CPU time, one thread each, best of 7. NumPy runs in
// /usr/bin/python3; without it the benchmark fails.
//
// Fresh memory costs a page fault per page on its first touch, and NumPy
// asks for transparent huge pages for its arrays; the matrix's columns come
// from malloc in 4 KiB pages. Where that dominates (a .npy read), run it
// again with glibc's huge pages for malloc to see the rest of the work:
//   GLIBC_TUNABLES=glibc.malloc.hugetlb=1 build/bench/bench_exchange
// Run: build/bench/bench_exchange
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "BenchSupport.h"
#include "MatrixReading.h"
#include "MatrixWriting.h"

namespace {

constexpr int kSize = 3000;
constexpr int kRuns = 7;

void WriteFile(const std::filesystem::path& path, const TMatrix& m, TFileFormat format)
{
    std::ofstream file(path, std::ios::binary);
    WriteMatrixFile(m, format, '.', [&file](const char* bytes, size_t count) { file.write(bytes, std::streamsize(count)); });
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

// NumPy's best times for the same work, in the order loadtxt, savetxt, load, save.
bool NumpySeconds(const std::filesystem::path& folder, double (&seconds)[4])
{
    const std::string script = R"(
import sys, time, os
import numpy as np
folder = sys.argv[1]
n = int(sys.argv[2])
runs = int(sys.argv[3])
a = np.fromfile(os.path.join(folder, 'matrix.raw'), dtype='<f8').reshape((n, n), order='F')
a = np.ascontiguousarray(a)
def best(work):
    b = 1e300
    for _ in range(runs):
        start = time.process_time()
        work()
        b = min(b, time.process_time() - start)
    return b
csv = os.path.join(folder, 'ours.csv')
npy = os.path.join(folder, 'numpy.npy')
np.save(npy, a)
print(best(lambda: np.loadtxt(csv, delimiter=',')))
print(best(lambda: np.savetxt(os.path.join(folder, 'numpy.csv'), a, delimiter=',')))
print(best(lambda: np.load(npy)))
print(best(lambda: np.save(os.path.join(folder, 'numpy_saved.npy'), a)))
)";
    std::ofstream(folder / "peer.py") << script;
    const std::string command = "OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 /usr/bin/python3 '" + (folder / "peer.py").string()
                                + "' '" + folder.string() + "' " + std::to_string(kSize) + " " + std::to_string(kRuns);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    if (pclose(pipe) != 0)
        return false;
    std::istringstream lines(text);
    for (double& s : seconds)
        if (!(lines >> s))
            return false;
    return true;
}

bool Line(const char* what, double ours, double peer, const char* peerName, double target)
{
    const double ratio = ours / peer;
    std::printf("%-10s %dx%d  %.3f s  %s %.3f s  ratio %.2f  target <= %.1f  %s\n", what, kSize, kSize, ours, peerName,
                peer, ratio, target, ratio <= target ? "ok" : "MISSED");
    return ratio <= target;
}

} // namespace

int main()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_exchange";
    std::filesystem::create_directories(folder);
    // Full-precision doubles of every magnitude NumPy's text writes.
    const TMatrix m = WideMatrix(kSize, 28);
    {
        std::ofstream raw(folder / "matrix.raw", std::ios::binary);
        for (const auto& column : m.Data.Items)
            raw.write(reinterpret_cast<const char*>(column.data()), std::streamsize(column.size() * sizeof(double)));
    }
    WriteFile(folder / "ours.csv", m, TFileFormat::Csv);

    double numpy[4];
    if (!NumpySeconds(folder, numpy)) {
        std::fprintf(stderr, "bench_exchange: /usr/bin/python3 with NumPy did not run; it is the peer of every case "
                             "(Debian: python3-numpy)\n");
        return 1;
    }
    const std::string csv = (folder / "ours.csv").string();
    const std::string npy = (folder / "numpy.npy").string();
    const double readCsv = BestCpuSeconds([&] {
        if (ReadMatrixFile(csv, '.').Kind != TReadingKind::Matrix)
            throw std::runtime_error("the CSV did not read");
    }, kRuns);
    const double writeCsv = BestCpuSeconds([&] { WriteFile(folder / "written.csv", m, TFileFormat::Csv); }, kRuns);
    const double readNpy = BestCpuSeconds([&] {
        if (ReadMatrixFile(npy, '.').Kind != TReadingKind::Matrix)
            throw std::runtime_error("the .npy did not read");
    }, kRuns);
    const double writeNpy = BestCpuSeconds([&] { WriteFile(folder / "written.npy", m, TFileFormat::Npy); }, kRuns);

    bool met = Line("read CSV", readCsv, numpy[0], "numpy.loadtxt", 1.5);
    met = Line("write CSV", writeCsv, numpy[1], "numpy.savetxt", 1.5) && met;
    met = Line("read npy", readNpy, numpy[2], "numpy.load", 2.0) && met;
    met = Line("write npy", writeNpy, numpy[3], "numpy.save", 2.0) && met;
    std::filesystem::remove_all(folder);
    if (!std::getenv("GLIBC_TUNABLES"))
        std::printf("(malloc in 4 KiB pages; NumPy's arrays in huge pages: see the note at the top of "
                    "bench_exchange.cpp)\n");
    return met ? 0 : 1;
}
