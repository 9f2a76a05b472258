// Writes the fuzzer's seed corpus: small worksheet files made by the real
// writers, and their sections on their own. Run once with the corpus folder:
//   build/tests/make_seed_corpus tests/fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FileOp.h"
#include "Sections.h"

namespace {

// Elements count up from 1.5 in steps of 0.5, column after column: a 2 x 3 matrix holds 1.5 to
// 4.0. Only the plain data is returned.
TSimpMatrix Matrix(int32_t cols, int32_t rows, const std::string& name, const std::string& comment, int32_t left,
                   int32_t top)
{
    TMatrix m;
    m.SetSize(cols, rows);
    double v = 1.0;
    for (auto& column : m.Data.Items)
        for (double& x : column)
            x = (v += 0.5);
    m.Data.Name = name;
    m.Data.Comment = comment;
    m.Data.Left = left;
    m.Data.Top = top;
    return m.Data;
}

void Sheet(const std::filesystem::path& folder, const std::string& name, const std::vector<TSimpMatrix>& matrices,
           const std::vector<TLabelRec>& labels)
{
    // Pointers into `matrices`, which outlives the writes below.
    std::vector<const TSimpMatrix*> list;
    for (const auto& m : matrices)
        list.push_back(&m);
    // Each sheet leaves three seeds: its matrix section, its label section and the container
    // packing both.
    const std::string base = (folder / name).string();
    const std::string m = base + ".matrices";
    const std::string l = base + ".labels";
    WriteMatrixSection(m, list);
    WriteLabelSection(l, labels);
    PackFiles(m, l, base + ".hws");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_corpus folder\n");
        return 1;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    // An empty sheet gives sections without records.
    Sheet(folder, "empty", {}, {});
    // One 1 x 1 matrix with a quoted comment, and one label.
    Sheet(folder, "one", {Matrix(1, 1, "A", "Матрица \"A\"", 10, 20)}, {{"Надпись", 5, 6}});
    // Among these are a matrix with no columns but four rows, a negative position, empty names and
    // texts, and Cyrillic texts.
    Sheet(folder, "several",
          {Matrix(2, 3, "B", "", 0, 0), Matrix(0, 4, "", "пусто", -1, 1), Matrix(3, 1, "Вектор", "строка", 100, 200)},
          {{"x", 1, 2}, {"", 0, 0}});
    Sheet(folder, "labels", {}, {{"первая", 1, 1}, {"вторая", 2, 2}, {"третья", 3, 3}});
    return 0;
}
