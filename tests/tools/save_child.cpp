// Saves two worksheets in turn onto one file, for ever, through the program's
// own save: the kill test stops it at random moments.
// Usage: save_child <file> <matrix order>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include "SafeFile.h"
#include "SaveKillContent.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int n = std::atoi(argv[2]);
    const std::string contents[2] = {SaveKillContent(n, 1), SaveKillContent(n, 2)};
    for (unsigned k = 0;; ++k) {
        ReplaceFileSafely(path, contents[k % 2]);
        std::printf("saved %u\n", k);
        std::fflush(stdout);
    }
}
