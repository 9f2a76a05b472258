// Saves no one can steer or break. Killed at random moments, a save leaves
// the old file or the new one, byte for byte, and at most its own staging
// files, which the next whole save takes away. A link or a pipe someone put
// at a staging name is never opened, followed or removed; a link of someone
// else's at the file's own name steers nothing. Two copies of the program
// saving one file take turns. A full disk says so.

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include "ErrorTexts.h"
#include "Errors.h"
#include "SafeFile.h"
#include "WorksheetFile.h"
#include "tools/SaveKillContent.h"

#ifndef Q_OS_WIN
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestSaveKill : public QObject {
    Q_OBJECT

private slots:
    void killedSavesLeaveOldOrNew()
    {
        constexpr int kOrder = 700;   // about 4 MB a save
        const QByteArray old("the worksheet the user had");
        const std::string first = SaveKillContent(kOrder, 1);
        const std::string second = SaveKillContent(kOrder, 2);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.hws"));
        QVERIFY(Write(path, old));

        QRandomGenerator random(20261216);
        int saves = 0;
        for (int round = 0; round < 25; ++round) {
            QProcess child;
            child.start(QStringLiteral(SAVE_CHILD), {path, QString::number(kOrder)});
            QVERIFY(child.waitForStarted());
            QTest::qWait(int(random.bounded(20, 250)));
            child.kill();
            QVERIFY(child.waitForFinished());
            saves += int(child.readAllStandardOutput().count("saved"));

            const QByteArray bytes = ReadAll(path);
            const bool whole = bytes == old || bytes.toStdString() == first || bytes.toStdString() == second;
            QVERIFY2(whole, qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(bytes.size())));
            const QStringList entries = Entries(dir.path());
            QVERIFY(entries.contains(QStringLiteral("w.hws")));
            for (const QString& entry : entries)
                QVERIFY2(entry == QLatin1String("w.hws") || IsStagingName(entry, QStringLiteral("w.hws")),
                         qPrintable(entry));
        }
        // The kills came both during saves and between them.
        QVERIFY(saves > 0);
        // The next save that runs to its end leaves the file alone in its folder.
        ReplaceFileSafely(path, first);
        QCOMPARE(Entries(dir.path()), QStringList{"w.hws"});
    }

    // A save through the user's own link replaces the file it points to, and
    // the file keeps its permissions.
    void linkAndPermissionsKept()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("w.hws"));
        const QString link = dir.filePath(QStringLiteral("link.hws"));
        ReplaceFileSafely(file, "old");
        const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(file, permissions));
        QVERIFY(QFile::link(file, link));
        ReplaceFileSafely(link, "new");
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadAll(file), QByteArray("new"));
        QCOMPARE(QFile::permissions(file) & 0x7077, permissions);   // owner, group, others
    }

#ifndef Q_OS_WIN
    // What another user may plant beside the file: a link to one of ours, or
    // a pipe, at the staging name earlier versions used and at names of the
    // new form. The save neither writes through them nor waits on them, and
    // leaves them where they are: it did not make them.
    void plantedEntriesSteerNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pipe");
        QTest::newRow("link at the old fixed name") << ".w.hws.saving" << false;
        QTest::newRow("link at a name of the new form") << ".w.hws.0000000000000000.saving" << false;
        QTest::newRow("pipe at the old fixed name") << ".w.hws.saving" << true;
        QTest::newRow("pipe at a name of the new form") << ".w.hws.00000000deadbeef.saving" << true;
    }
    void plantedEntriesSteerNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, pipe);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString path = dir.filePath(QStringLiteral("w.hws"));
        const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
        QVERIFY(Write(path, "old worksheet"));
        QVERIFY(Write(victim, "the victim's own file"));
        QVERIFY(QFile::setPermissions(victim, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString planted = dir.filePath(name);
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0666), 0);
        else
            QVERIFY(QFile::link(victim, planted));

        ReplaceFileSafely(path, "new worksheet");
        QCOMPARE(ReadAll(path), QByteArray("new worksheet"));
        QCOMPARE(ReadAll(victim), QByteArray("the victim's own file"));
        QCOMPARE(QFile::permissions(victim) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);   // owner, group, others
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(planted).constData(), &info), 0);
        QVERIFY(pipe ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode));
        QVERIFY(!QFileInfo(path).isSymLink());
    }

    // A link at the file's own name that another user made is not followed:
    // the save is refused and the file it points to stays as it was.
    void someoneElsesLinkIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser can make a link that belongs to another user");
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        const QString path = dir.filePath(QStringLiteral("report.hws"));
        QVERIFY(Write(victim, "the victim's own file"));
        QVERIFY(QFile::link(victim, path));
        QCOMPARE(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QVERIFY_THROWS_EXCEPTION(EInOutError, ReplaceFileSafely(path, "worksheet"));
        QCOMPARE(ReadAll(victim), QByteArray("the victim's own file"));
        QVERIFY(QFileInfo(path).isSymLink());
    }

    // Two copies of the program save one file fifty times each: every time a
    // copy says it saved, the file holds its work and nothing else, and at
    // the end the file is the work of the copy that said so last.
    void twoCopiesTakeTurns()
    {
        constexpr int kOrder = 150;
        constexpr int kSaves = 50;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.hws"));
        const QString log = dir.filePath(QStringLiteral("log.txt"));
        QProcess copies[2];
        for (int id = 0; id < 2; ++id) {
            copies[id].start(QStringLiteral(TURN_CHILD), {path, log, QString::number(id + 1), QString::number(kSaves),
                                                         QString::number(kOrder)});
            QVERIFY(copies[id].waitForStarted());
        }
        for (QProcess& copy : copies) {
            QVERIFY(copy.waitForFinished(120000));
            const QByteArray out = copy.readAllStandardOutput();
            QVERIFY2(!out.contains("MIXED"), out.constData());
            QVERIFY2(out.contains(QByteArray("saved ") + QByteArray::number(kSaves) + " refused 0"), out.constData());
        }
        const QList<QByteArray> lines = ReadAll(log).trimmed().split('\n');
        QCOMPARE(lines.size(), 2 * kSaves);
        const int last = lines.last().split(' ').first().toInt();
        QCOMPARE(ReadAll(path).toStdString(), SaveKillContent(kOrder, last));
        // Nothing of theirs is left beside the file: no staging file, no lock.
        QCOMPARE(Entries(dir.path()), (QStringList{"log.txt", "shared.hws"}));
    }

    // A full disk: the save fails with the system's error, says how much it
    // needed, and leaves the old file; the box says so in Russian.
    void fullDisk()
    {
        QTemporaryDir dir;
        const QString mount = dir.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkdir(mount));
        if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=256k") != 0)
            QSKIP("no small file system can be mounted here (needs the superuser)");
        const QString path = QDir(mount).filePath(QStringLiteral("A.hws"));
        QVERIFY(Write(path, "the old worksheet"));
        const std::string big = SaveKillContent(200, 7);   // about 320 KB
        QString shown;
        try {
            ReplaceFileSafely(path, big);
        } catch (const EInOutError& error) {
            QCOMPARE(error.SystemError, ENOSPC);
            QCOMPARE(error.Bytes, qint64(big.size()));
            shown = ExplainedError(error, QString());
        }
        const QByteArray old = ReadAll(path);
        const QStringList left = Entries(mount);
        ::umount(QFile::encodeName(mount).constData());
        QVERIFY2(shown.startsWith(QStringLiteral("На диске нет места для \"A.hws\": нужно 313 КБ.")),
                 qPrintable(shown));
        QCOMPARE(old, QByteArray("the old worksheet"));
        QCOMPARE(left, QStringList{"A.hws"});
    }
#endif
};

QTEST_GUILESS_MAIN(TestSaveKill)
#include "tst_save_kill.moc"
