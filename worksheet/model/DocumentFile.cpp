/*
 * Holds the worksheet's caption name and its disk stamp; each setter emits Changed so the caption
 * follows, and NoteSaved emits Saved after SetFile has updated both.
 */
#include "DocumentFile.h"

QString TDocumentFile::UntitledName()
{
    return QStringLiteral("Новый");
}

void TDocumentFile::SetName(const QString& name)
{
    name_ = name.isEmpty() ? UntitledName() : name;
    emit Changed();
}

void TDocumentFile::SetFile(const QString& name, const TDiskStamp& stamp)
{
    name_ = name;
    stamp_ = stamp;
    emit Changed();
}

void TDocumentFile::Forget()
{
    name_ = UntitledName();
    stamp_ = TDiskStamp();
    emit Changed();
}

void TDocumentFile::NoteSaved(const QString& name, const TDiskStamp& stamp)
{
    SetFile(name, stamp);
    emit Saved();
}
