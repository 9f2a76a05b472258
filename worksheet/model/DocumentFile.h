#pragma once
// The file a worksheet belongs to: its name as the caption shows it
// (FileName, "Новый" for a new worksheet), and the file on disk that it was
// last loaded from or saved to, with what that file was then. A save onto a
// file that has changed since asks first (FileCommands.h).

#include <QObject>
#include <QString>

// What a file on disk was when this program last read or wrote it.
struct TDiskStamp {
    QString Path;
    qint64 Size = -1;
    qint64 ModifiedMs = -1;
    bool operator==(const TDiskStamp&) const = default;
};

class TDocumentFile : public QObject {
    Q_OBJECT
public:
    // The name of a worksheet that has no file.
    static QString UntitledName();

    // FileName: the start-up path, the file chosen last, or "Новый".
    const QString& Name() const { return name_; }
    // The file the worksheet was last loaded from or saved to; empty when it
    // has none yet, and then a plain save asks where to.
    const QString& Path() const { return stamp_.Path; }
    bool HasFile() const { return !stamp_.Path.isEmpty(); }
    const TDiskStamp& Stamp() const { return stamp_; }

    // The worksheet is called `name`; it has no file of its own yet.
    void SetName(const QString& name);
    // The worksheet was loaded from or saved to the file of `stamp`, and is
    // called `name` (the path the user gave).
    void SetFile(const QString& name, const TDiskStamp& stamp);
    // "Новый": no name and no file.
    void Forget();

    // The worksheet was written to its file now.
    void NoteSaved(const QString& name, const TDiskStamp& stamp);

signals:
    // The name or the file changed: the caption follows.
    void Changed();
    // The worksheet was saved: a copy of it kept aside is stale.
    void Saved();

private:
    QString name_ = UntitledName();
    TDiskStamp stamp_;
};
