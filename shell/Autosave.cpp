#include "Autosave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "Errors.h"
#include "MainUnit.h"
#include "WorksheetFile.h"

namespace {

const QString kRecovery = QStringLiteral("recovery");
const QString kLockName = QStringLiteral("running.lock");
const QString kNameSuffix = QStringLiteral(".name");

QString RecoveryRoot(const QString& stateFolder)
{
    return QDir(stateFolder).filePath(kRecovery);
}

} // namespace

TAutosave::TAutosave(const QString& stateFolder)
{
    folder_ = QDir(RecoveryRoot(stateFolder)).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder_))
        return;
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(kLockName));
    lock_->setStaleLockTime(0);
    lock_->tryLock();
}

TAutosave::~TAutosave()
{
    if (lock_)
        lock_->unlock();
    QDir(folder_).removeRecursively();
}

QString TAutosave::CopyOf(const TForm1* sheet)
{
    auto found = copies_.find(sheet);
    if (found == copies_.end())
        found = copies_.insert(sheet, QDir(folder_).filePath(QStringLiteral("%1.hws").arg(++next_)));
    return *found;
}

void TAutosave::CopyModified(const QList<TForm1*>& sheets)
{
    for (TForm1* sheet : sheets) {
        if (!sheet->Modified || sheet->Document().IsEmpty()) {
            Forget(sheet);
            continue;
        }
        const QString path = CopyOf(sheet);
        try {
            WriteWorksheetFile(sheet->Document(), path);
            QFile name(path + kNameSuffix);
            if (name.open(QIODevice::WriteOnly | QIODevice::Truncate))
                name.write(sheet->FileName.toUtf8());
        } catch (const ERunError&) {
            // A full disk must not interrupt the user; the next round tries again.
        }
    }
}

void TAutosave::Forget(const TForm1* sheet)
{
    const auto found = copies_.find(sheet);
    if (found == copies_.end())
        return;
    QFile::remove(*found);
    QFile::remove(*found + kNameSuffix);
    copies_.erase(found);
}

QList<TRecoveryCopy> TAutosave::LeftBehind(const QString& stateFolder)
{
    QList<TRecoveryCopy> copies;
    const QDir root(RecoveryRoot(stateFolder));
    for (const QFileInfo& program : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed)) {
        // A folder whose lock can be taken belongs to no running program.
        QLockFile lock(QDir(program.filePath()).filePath(kLockName));
        lock.setStaleLockTime(0);
        if (!lock.tryLock())
            continue;
        lock.unlock();
        const QDir folder(program.filePath());
        for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.hws")}, QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile name(file.filePath() + kNameSuffix);
            const QString fileName = name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll()) : QString();
            copies << TRecoveryCopy{file.filePath(), fileName, file.lastModified()};
        }
        if (folder.entryList({QStringLiteral("*.hws")}, QDir::Files).isEmpty())
            QDir(program.filePath()).removeRecursively();
    }
    return copies;
}

void TAutosave::Discard(const TRecoveryCopy& copy)
{
    QFile::remove(copy.Path);
    QFile::remove(copy.Path + kNameSuffix);
    const QDir folder = QFileInfo(copy.Path).dir();
    if (folder.entryList({QStringLiteral("*.hws")}, QDir::Files).isEmpty())
        QDir(folder.path()).removeRecursively();
}
