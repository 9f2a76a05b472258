/*
 * Keeps recovery copies of modified worksheets in a folder belonging to this run, named by a
 * random UUID inside the state folder's recovery folder and held by a lock file. Each sheet gets a
 * numbered .hws copy and a .name file holding its file name, and sheets that are unmodified or
 * empty lose theirs. At start-up LeftBehind collects copies from folders whose lock it can take
 * and shares one claim among each folder's copies, which Discard or Keep then release. The
 * destructor removes this run's folder.
 */
#include "Autosave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "Errors.h"
#include "MainUnit.h"
#include "SafeFile.h"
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
    // A fresh UUID per run gives each running program a folder of its own.
    folder_ = QDir(RecoveryRoot(stateFolder)).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder_)) {
        trouble_ = QStringLiteral("папку «%1» нельзя создать").arg(QDir::toNativeSeparators(RecoveryRoot(stateFolder)));
        return;
    }
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(kLockName));
    lock_->setStaleLockTime(0);
    // If the lock cannot be taken, lock_ stays unlocked, every Write does nothing, and trouble_
    // holds the reason.
    if (!lock_->tryLock())
        trouble_ = QStringLiteral("в папку «%1» нельзя писать").arg(QDir::toNativeSeparators(folder_));
}

TAutosave::~TAutosave()
{
    if (lock_)
        lock_->unlock();
    // Removes this run's copies along with the folder.
    QDir(folder_).removeRecursively();
}

// Numbers are handed out once per sheet in order (1.hws, 2.hws, ...). A sheet keeps its name for
// the run, and a forgotten sheet's number is not reused.
QString TAutosave::CopyOf(const TForm1* sheet)
{
    auto found = copies_.find(sheet);
    if (found == copies_.end())
        found = copies_.insert(sheet, QDir(folder_).filePath(QStringLiteral("%1.hws").arg(++next_)));
    return *found;
}

void TAutosave::Write(TForm1* sheet)
{
    if (!lock_ || !lock_->isLocked())
        return;
    const QString path = CopyOf(sheet);
    try {
        WriteWorksheetFile(sheet->Document(), path);
        // The file name is stored as UTF-8 bytes from toStdString in a side file next to the copy;
        // LeftBehind reads it back with fromUtf8.
        ReplaceFileSafely(path + kNameSuffix, sheet->FileName.toStdString());
        // A successful copy clears any earlier trouble.
        trouble_.clear();
    } catch (const ERunError& error) {
        // A full disk must not interrupt the user; the next round tries again.
        trouble_ = QString::fromStdString(error.what());
    }
}

void TAutosave::CopyModified(const QList<TForm1*>& sheets)
{
    for (TForm1* sheet : sheets) {
        // A saved or empty sheet has nothing to recover, so its copy is removed.
        if (!sheet->Modified || sheet->Document().IsEmpty())
            Forget(sheet);
        else
            Write(sheet);
    }
}

void TAutosave::CopyNow(TForm1* sheet)
{
    Write(sheet);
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
    // Program folders and their copies are visited oldest first, by modification time.
    for (const QFileInfo& program : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed)) {
        // A folder whose lock can be taken belongs to no running program:
        // this one claims it, and keeps the lock while it offers its copies.
        auto claim = std::make_shared<QLockFile>(QDir(program.filePath()).filePath(kLockName));
        claim->setStaleLockTime(0);
        if (!claim->tryLock())
            continue;
        const QDir folder(program.filePath());
        const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.hws")}, QDir::Files, QDir::Time | QDir::Reversed);
        // A claimed folder without copies is released and removed at once.
        if (files.isEmpty()) {
            claim->unlock();
            QDir(program.filePath()).removeRecursively();
            continue;
        }
        for (const QFileInfo& file : files) {
            QFile name(file.filePath() + kNameSuffix);
            // A missing .name file gives an empty file name.
            const QString fileName = name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll()) : QString();
            // Every copy from one folder holds the same shared claim, so the folder stays locked
            // until the last of its copies lets go.
            copies << TRecoveryCopy{file.filePath(), fileName, file.lastModified(), claim};
        }
    }
    return copies;
}

void TAutosave::Discard(TRecoveryCopy& copy)
{
    QFile::remove(copy.Path);
    QFile::remove(copy.Path + kNameSuffix);
    const QDir folder = QFileInfo(copy.Path).dir();
    const bool empty = folder.entryList({QStringLiteral("*.hws")}, QDir::Files).isEmpty();
    // The last copy of the folder takes the folder, and its claim, with it.
    if (empty && copy.Claim.use_count() == 1) {
        copy.Claim->unlock();
        QDir(folder.path()).removeRecursively();
    }
    // As the last holder, dropping the claim destroys the QLockFile, which releases its lock.
    copy.Claim.reset();
}

void TAutosave::Keep(TRecoveryCopy& copy)
{
    // Only lets go of the claim and leaves the files in place. Once the last copy of a folder lets
    // go, its lock is free for a later run to take.
    copy.Claim.reset();
}
