#pragma once
// A folder of the program's own for the intermediate files of saving and
// loading, removed with everything in it when the object goes. Nothing is
// written beside the user's files: their own files of the same names stay
// untouched, and a worksheet on a read-only medium can still be loaded.

#include <QString>
#include <QTemporaryDir>

class TPrivateFolder {
public:
    // Throws EInOutError when no such folder can be made.
    TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    // The path of a file of that name inside the folder.
    QString File(const QString& name) const;

private:
    QTemporaryDir dir_;
};
