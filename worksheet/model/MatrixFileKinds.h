#pragma once
// The matrix files a worksheet reads, dropped on it or chosen by
// "Загрузить из файла...": one list of their extensions for the file
// dialog, the drops and the words that name them.

#include <QString>

// A matrix file by its extension, in any case: .txt, .csv, .tsv, .npy, .mtx.
bool IsMatrixFile(const QString& path);

// The open dialog's filter: text files first, as the tile menu always had
// it, then every matrix file and each kind.
QString MatrixFileFilter();

// The kinds as the user reads them: "*.txt, *.csv, *.tsv, *.npy, *.mtx".
QString MatrixFilePatterns();
