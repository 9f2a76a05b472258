#pragma once
// Files dragged from a file manager: which local files a drag carries, and
// which of them are worksheets. The worksheet's surface takes matrix files
// (IsMatrixFile, MatrixFileKinds.h); the frame takes worksheets and refuses
// the rest.

#include <QStringList>

class QMimeData;

// The local files a drag names, in its order; empty when it names none, or
// anything that is not a local file (a web address, a text snippet).
QStringList DroppedFiles(const QMimeData* data);

// A worksheet file: ".hws" in any case, where loading finds the file (it
// reads the name with ".hws" in lower case).
bool IsWorksheetFile(const QString& path);
