#pragma once
// What the user makes of a matrix text or file read by the one reader
// (MatrixReading.h): paste, drops and "Загрузить из файла..." alike. A text
// that reads two ways asks which, naming both sizes; labels before the
// numbers are offered to be skipped; a refusal is one box naming the row and
// column. Nothing is ever taken by a guess.

#include <QString>

#include <optional>

#include "Matrix.h"
#include "MatrixReading.h"

class TPlatform;

// The reading's matrix, the one of two readings the user chose, or the
// numbers without their labels when the user skips them; none when the user
// cancels or the reading is refused (its box shown). `caption` heads the
// question and the box.
std::optional<TMatrix> AcceptedMatrix(TPlatform& platform, TMatrixReading reading, const QString& caption);

// "Чтение «m.csv»": the long work of reading a file, and the caption of what
// is asked about it.
QString ReadingCaption(const QString& path);

// A matrix file read as long work (ReadMatrixFile, with the user's decimal
// separator), then accepted as above; none when cancelled or refused.
std::optional<TMatrix> ReadMatrixFileAsked(TPlatform& platform, const QString& path);
