#pragma once
// Autosave: every few minutes each modified worksheet is copied to a
// recovery file in the user's state folder; the user's own files are never
// touched. A worksheet's copy goes only when it is no longer needed: the
// worksheet was saved, or closed without saving by the user's choice; a
// normal end of the program takes the rest. Copies a crashed or killed
// program left behind are offered back at the next start.
//
// Each running program keeps its copies in a folder of its own, locked while
// it runs. A folder whose program is gone is claimed by the one program that
// takes its lock first, so two copies of the program never offer the same
// copy; the claim lasts until the copy is restored, declined or kept.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QString>

#include <memory>

class TForm1;

// A copy a program left behind, claimed by this one.
struct TRecoveryCopy {
    QString Path;       // the recovery file
    QString FileName;   // the worksheet's name when it was copied
    QDateTime Written;
    std::shared_ptr<QLockFile> Claim;   // the lock of the folder it is in
};

class TAutosave {
public:
    // `stateFolder`: where the program keeps its state (TPlatform::StateFolder).
    explicit TAutosave(const QString& stateFolder);
    // A normal end: every copy goes.
    ~TAutosave();

    // Copies every modified, non-empty worksheet; a worksheet that is neither
    // loses its copy. A failure does not interrupt the user: it is kept for
    // Trouble(), and the next round tries again.
    void CopyModified(const QList<TForm1*>& sheets);
    // Copies one worksheet now (a restored one, so that a second crash finds it).
    void CopyNow(TForm1* sheet);
    // The worksheet's copy goes (it was saved, or closed on purpose).
    void Forget(const TForm1* sheet);
    // Why autosave cannot work, when it cannot: the folder cannot be made or
    // written. Empty while it works.
    const QString& Trouble() const { return trouble_; }

    // Copies of programs that are no longer running, oldest first, each
    // claimed by this program until it is discarded or kept.
    static QList<TRecoveryCopy> LeftBehind(const QString& stateFolder);
    // A copy restored or declined: gone.
    static void Discard(TRecoveryCopy& copy);
    // A copy the user wants to be asked about again: left where it is, unclaimed.
    static void Keep(TRecoveryCopy& copy);

    QString Folder() const { return folder_; }

private:
    QString CopyOf(const TForm1* sheet);
    void Write(TForm1* sheet);

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QHash<const TForm1*, QString> copies_;
    int next_ = 0;
    QString trouble_;
};
