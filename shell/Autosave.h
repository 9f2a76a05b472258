#pragma once
// Autosave: every few minutes each modified worksheet is copied to a
// recovery file in the user's state folder; the user's own files are never
// touched. A worksheet saved or closed normally takes its copy away, and so
// does the frame when the program ends normally. Copies a crashed or killed
// program left behind are offered back at the next start.
//
// Each running program keeps its copies in a folder of its own, locked while
// it runs, so that a second copy of the program never offers the first one's.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QString>

#include <memory>

class TForm1;

// A copy a program left behind.
struct TRecoveryCopy {
    QString Path;       // the recovery file
    QString FileName;   // the worksheet's name when it was copied
    QDateTime Written;
};

class TAutosave {
public:
    // `stateFolder`: where the program keeps its state (TPlatform::StateFolder).
    explicit TAutosave(const QString& stateFolder);
    // A normal end: every copy goes.
    ~TAutosave();

    // Copies every modified, non-empty worksheet; a worksheet that is neither
    // loses its copy. Failures are kept quiet: this is no command of the user's.
    void CopyModified(const QList<TForm1*>& sheets);
    // The worksheet's copy goes (it was saved, or closed on purpose).
    void Forget(const TForm1* sheet);

    // Copies of programs that are no longer running, oldest first.
    static QList<TRecoveryCopy> LeftBehind(const QString& stateFolder);
    // A copy offered back: gone, once restored or declined.
    static void Discard(const TRecoveryCopy& copy);

    QString Folder() const { return folder_; }

private:
    QString CopyOf(const TForm1* sheet);

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QHash<const TForm1*, QString> copies_;
    int next_ = 0;
};
