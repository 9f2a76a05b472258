/*
 * Creates the temporary folder on construction, throws when it is not valid, and joins names onto
 * its path.
 */
#include "PrivateFolder.h"

#include <QDir>

#include "Errors.h"

TPrivateFolder::TPrivateFolder()
{
    if (!dir_.isValid())
        throw EInOutError::CannotCreate(QDir::tempPath().toStdString(), dir_.errorString().toStdString());
}

QString TPrivateFolder::File(const QString& name) const
{
    return dir_.filePath(name);
}
