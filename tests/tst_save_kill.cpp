// Saves killed at random moments: the file is always the old worksheet or a
// new one, byte for byte. A kill may leave the save's one staging file beside
// it, never anything else, and the next whole save takes that away.

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "WorksheetFile.h"
#include "tools/SaveKillContent.h"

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
        QFile seed(path);
        QVERIFY(seed.open(QIODevice::WriteOnly));
        seed.write(old);
        seed.close();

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

            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const bool whole = bytes == old || bytes.toStdString() == first || bytes.toStdString() == second;
            QVERIFY2(whole, qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(bytes.size())));
            const QStringList entries =
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            QVERIFY(entries.contains(QStringLiteral("w.hws")));
            for (const QString& entry : entries)
                QVERIFY2(entry == QLatin1String("w.hws") || entry == QLatin1String(".w.hws.saving"), qPrintable(entry));
        }
        // The kills came both during saves and between them.
        QVERIFY(saves > 0);
        // The next save that runs to its end leaves the file alone in its folder.
        WriteFileAtomically(first, path);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"w.hws"});
    }

    // A save through a link replaces the file it points to, and the file
    // keeps its permissions.
    void linkAndPermissionsKept()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("w.hws"));
        const QString link = dir.filePath(QStringLiteral("link.hws"));
        WriteFileAtomically("old", file);
        const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(file, permissions));
        QVERIFY(QFile::link(file, link));
        WriteFileAtomically("new", link);
        QVERIFY(QFileInfo(link).isSymLink());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("new"));
        QCOMPARE(QFile::permissions(file) & 0x7077, permissions);   // owner, group, others
    }
};

QTEST_GUILESS_MAIN(TestSaveKill)
#include "tst_save_kill.moc"
