#pragma once
// What the application error box says: a run-time error's own text (the
// program's standard texts, "Range check error", "Out of memory" ... stay as
// they are) inside a Russian sentence that names the command or the file and
// says what to do. A full disk, a quota, a missing permission, a read-only
// disk and a name too long each have their own sentence with the file's name.

#include <QString>

class ERunError;

// `command` is the caption of the menu item that failed, or empty.
QString ExplainedError(const ERunError& error, const QString& command);

// A size for people: "11,9 МБ", "640 КБ", "17 байт" (with the regional separator).
QString ByteSize(qint64 bytes);
