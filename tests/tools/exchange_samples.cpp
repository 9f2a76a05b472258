// Writes the sample matrices in each format into a folder, for
// tests/make_exchange_data.py to read back with NumPy and SciPy, and the
// clipboard's HTML table for LibreOffice Calc to paste.
#include <cstdio>
#include <fstream>

#include "ExchangeSamples.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: exchange_samples FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const TSampleFile& file : SampleFiles()) {
        const TMatrix m = file.Exact ? SampleExactMatrix() : SamplePlainMatrix();
        std::ofstream(folder + "/" + file.Name, std::ios::binary) << WriteMatrixFile(m, file.Format, file.Separator);
    }
    std::ofstream(folder + "/written_comma.html", std::ios::binary) << MatrixHtml(SamplePlainMatrix(), ',');
    return 0;
}
