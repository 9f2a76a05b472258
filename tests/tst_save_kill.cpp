// Saves killed at random moments: the file is always the old worksheet or a
// new one, byte for byte. Where the file system cannot hold an unnamed file,
// a kill may leave the save's own temporary file beside it, never anything
// else.

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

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
            static const QRegularExpression temporary(QStringLiteral("^w\\.hws\\.[A-Za-z0-9]{6}$"));
            for (const QString& entry : entries)
                QVERIFY2(entry == QLatin1String("w.hws") || temporary.match(entry).hasMatch(), qPrintable(entry));
        }
        // The kills came both during saves and between them.
        QVERIFY(saves > 0);
    }
};

QTEST_GUILESS_MAIN(TestSaveKill)
#include "tst_save_kill.moc"
