#pragma once
// The NumPy peer of the benchmarks, and the line that compares with it.
//
// The peer is Debian's /usr/bin/python3 with its numpy: the python3 first on
// PATH may be another Python without it. It works on one
// thread, as the engine does (OPENBLAS_NUM_THREADS, OMP_NUM_THREADS and
// MKL_NUM_THREADS are 1 in its environment), and times itself by process CPU
// time, time.process_time(), the least of kPeerRuns runs; our side uses
// BestCpuSeconds (BenchSupport.h), the same clock.
//
// A comparison without its peer is no figure: when the peer is missing or
// fails, the benchmark says why and exits with status 2. The peer's standard
// error is left on ours, so its traceback is seen.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/wait.h>
#endif

#include "Matrix.h"

inline constexpr const char* kPeerPython = "/usr/bin/python3";
inline constexpr int kPeerRuns = 7;

// What every peer script can use: numpy as np, load() for the matrices that
// WritePeerMatrix wrote, best() for the least CPU time of kPeerRuns calls,
// report() for one figure.
inline const std::string kPeerPrelude = R"(import sys, time
import numpy as np
def load(path, rows, cols):
    # Column after column, as the engine keeps them; numpy gets its usual C order.
    return np.ascontiguousarray(np.fromfile(path, dtype=np.float64).reshape((cols, rows)).T)
def best(work, runs=)" + std::to_string(kPeerRuns) + R"():
    least = float('inf')
    for _ in range(runs):
        start = time.process_time()
        work()
        least = min(least, time.process_time() - start)
    return least
def report(key, seconds):
    print(key, repr(seconds), flush=True)
)";

// The folders of the TPeerFolder objects alive, removed by PeerFailed too:
// std::exit runs no destructors of local objects.
inline std::vector<std::filesystem::path>& LivePeerFolders()
{
    static std::vector<std::filesystem::path> folders;
    return folders;
}

[[noreturn]] inline void PeerFailed(const std::string& why)
{
    for (const std::filesystem::path& folder : LivePeerFolders()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::fflush(stdout);
    std::fprintf(stderr,
                 "\nFAILED: no NumPy peer: %s.\n"
                 "The comparisons need %s with numpy (on Debian: apt-get install python3-numpy).\n",
                 why.c_str(), kPeerPython);
    std::exit(2);
}

// A folder of its own in the temporary directory for the files shared with a
// peer, removed with everything in it at the end.
class TPeerFolder {
public:
    TPeerFolder()
    {
        std::random_device random;
        Path = std::filesystem::temp_directory_path() /
               ("matrices_bench_" + std::to_string(random()) + "_" + std::to_string(random()));
        std::filesystem::create_directory(Path);
        LivePeerFolders().push_back(Path);
    }
    ~TPeerFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
        std::erase(LivePeerFolders(), Path);
    }
    TPeerFolder(const TPeerFolder&) = delete;
    TPeerFolder& operator=(const TPeerFolder&) = delete;

    std::filesystem::path Path;
};

// The elements of `m`, column after column, as raw doubles; the peer reads them
// with load(path, rows, cols).
inline void WritePeerMatrix(const std::filesystem::path& path, const TMatrix& m)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& column : m.Data.Items)
        out.write(reinterpret_cast<const char*>(column.data()), std::streamsize(column.size() * sizeof(double)));
    if (!out)
        PeerFailed("cannot write " + path.string());
}

// A Python string literal for a path.
inline std::string PythonPath(const std::filesystem::path& path)
{
    std::string text = "r'";
    text += path.string();
    text += "'";
    return text;
}

// Runs the prelude and then `script` in the peer, on one thread, and returns
// the figures it reported: key -> seconds. Any failure ends the benchmark.
inline std::map<std::string, double> RunNumpyPeer(const TPeerFolder& folder, const std::string& script)
{
#if defined(__unix__) || defined(__APPLE__)
    if (!std::filesystem::exists(kPeerPython))
        PeerFailed(std::string(kPeerPython) + " does not exist");
    const std::filesystem::path file = folder.Path / "peer.py";
    {
        std::ofstream out(file, std::ios::binary);
        out << kPeerPrelude << script;
        if (!out)
            PeerFailed("cannot write " + file.string());
    }
    const std::string command = std::string("OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1 ") +
                                kPeerPython + " '" + file.string() + "'";
    std::fflush(stdout);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        PeerFailed(std::string("cannot start it: ") + std::strerror(errno));
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        PeerFailed("it stopped with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : status) +
                   " (its messages, if any, are above)");
    std::map<std::string, double> figures;
    std::istringstream lines(output);
    std::string key;
    double seconds = 0;
    while (lines >> key >> seconds)
        figures[key] = seconds;
    if (figures.empty())
        PeerFailed("it reported no figures");
    return figures;
#else
    (void)folder;
    (void)script;
    PeerFailed("this benchmark runs its peer on Unix only");
#endif
}

// A figure the peer must have reported.
inline double PeerFigure(const std::map<std::string, double>& figures, const std::string& key)
{
    const auto found = figures.find(key);
    if (found == figures.end() || !(found->second > 0.0))
        PeerFailed("it reported no figure for " + key);
    return found->second;
}

// The header of the comparison lines.
inline void PrintComparisonHeader(const char* peer = "numpy")
{
    std::printf("%-32s %-11s %11s %11s %8s %8s  %s\n", "case", "size", "ours", peer, "ratio", "target", "result");
}

// One comparison: what, size, our CPU time, the peer's, the ratio, the target
// (the largest ratio allowed) and PASS or FAIL against it. True when it passed.
inline bool PrintComparison(const std::string& what, const std::string& size, double ours, double peer, double target)
{
    const double ratio = ours / peer;
    const bool pass = ratio <= target;
    std::printf("%-32s %-11s %9.4f s %9.4f s %7.2fx %7.2fx  %s\n", what.c_str(), size.c_str(), ours, peer, ratio,
                target, pass ? "PASS" : "FAIL");
    std::fflush(stdout);
    return pass;
}
