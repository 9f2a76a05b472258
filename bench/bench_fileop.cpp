// File-layer benchmark: the sections of a worksheet holding one 1000 x 1000
// matrix and 100 labels, written and packed, then unpacked and read, each
// against copying the same number of bytes with the standard library in the
// same run. Prints one line per case: what, size, time, ratio.
// Run: build/bench/bench_fileop
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "FileOp.h"
#include "Sections.h"
#include "Utf8Path.h"

namespace {

// The reference: the same bytes read whole and written whole with the standard library.
void PlainCopy(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::string bytes(size_t(std::filesystem::file_size(from)), '\0');
    std::ifstream in(from, std::ios::binary);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

void Line(const char* what, const std::string& size, double seconds, double reference)
{
    std::printf("%-34s %-22s %10.6f s   %.2fx the plain copy (%.6f s)\n", what, size.c_str(), seconds,
                seconds / reference, reference);
}

} // namespace

int main()
{
    // The folder name carries a random number so that separate runs never share files; remove_all
    // at the end deletes it with everything in it.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_fileop_" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    // A Cyrillic file name, so the sheet and its two section files, named from it by
    // ChangeFileExt, have non-ASCII paths; they are kept as strings and turned back into paths
    // with PathFromUtf8 before removal.
    const std::string sheet = (folder / "лист.hws").string();
    const std::string m = ChangeFileExt(sheet, ".tmpm");
    const std::string l = ChangeFileExt(sheet, ".tmpl");

    TMatrix big;
    big.SetSize(1000, 1000);
    // A fixed seed, so every run writes the same million values and its sizes and times can be
    // compared.
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    for (auto& column : big.Data.Items)
        for (double& v : column)
            v = value(random);
    big.Data.Name = "Большая";
    big.Data.Comment = "Матрица \"Большая\"";
    big.Data.Left = 10;
    big.Data.Top = 20;
    std::vector<TLabelRec> labels;
    for (int k = 0; k < 100; ++k)
        labels.push_back({"Надпись номер " + std::to_string(k), 5 * k, 7 * k});

    // The section files are removed after packing so that each repetition starts from the same
    // folder, holding only the container.
    const auto save = [&] {
        WriteMatrixSection(m, {&big.Data});
        WriteLabelSection(l, labels);
        PackFiles(m, l, sheet);
        std::filesystem::remove(PathFromUtf8(m));
        std::filesystem::remove(PathFromUtf8(l));
    };
    size_t matrices = 0;
    size_t labelCount = 0;
    // The counters are reset inside the lambda because BestSeconds runs it repeatedly; matrices
    // adds ColCount, so the one 1000 x 1000 matrix should give 1000.
    const auto load = [&] {
        UnpackFiles(sheet, m, l);
        labelCount = 0;
        ReadLabelSection(l, [&](const TLabelRec&) { ++labelCount; });
        matrices = 0;
        ReadMatrixSection(m, [&](TMatrix& read) { matrices += size_t(read.Data.ColCount); });
        std::filesystem::remove(PathFromUtf8(m));
        std::filesystem::remove(PathFromUtf8(l));
    };

    std::printf("%-34s %-22s %12s     %s\n", "case", "size", "time", "ratio");
    const int repeat = 5;
    const double saving = BestSeconds(save, repeat);
    const auto container = PathFromUtf8(sheet);
    // The size is read only after save has run, since the container exists only from then on.
    const std::string bytes = std::to_string(std::filesystem::file_size(container)) + " bytes";
    const auto copy = folder / "copy.hws";
    // The plain copy reads the packed container itself, so both cases are compared against copying
    // exactly its bytes.
    const double reference = BestSeconds([&] { PlainCopy(container, copy); }, repeat);
    Line("write sections + PackFiles", bytes, saving, reference);
    const double loading = BestSeconds(load, repeat);
    Line("UnpackFiles + read sections", bytes, loading, reference);
    // Checked after the timings, from the last load run; a mismatch is only printed, and the exit
    // code stays 0.
    if (matrices != 1000 || labelCount != 100)
        std::printf("read back %zu columns and %zu labels instead of 1000 and 100\n", matrices, labelCount);
    std::printf("targets: each under 0.5 s\n");

    std::filesystem::remove_all(folder);
    return 0;
}
