// The start-up path joined from the command-line parameters.

#include "JoinParams.h"

#include <QtTest>

class TestShellJoinParams : public QObject {
    Q_OBJECT

private slots:
    void joinParams_data();
    void joinParams();
};

void TestShellJoinParams::joinParams_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("path");

    QTest::newRow("no parameters") << QStringList{} << "";
    QTest::newRow("one") << QStringList{"C:\\data\\sheet.hws"} << "C:\\data\\sheet.hws";
    // An unquoted path with a blank arrives as two parameters (a run of
    // blanks between them splits the same way, so it comes back as one).
    QTest::newRow("unquoted path with a blank") << QStringList{"C:\\My", "Files\\a.hws"} << "C:\\My Files\\a.hws";
    QTest::newRow("quoted path keeps its blanks") << QStringList{"C:\\My  Files\\a.hws"} << "C:\\My  Files\\a.hws";
    QTest::newRow("two file names make one path") << QStringList{"a.hws", "b.hws"} << "a.hws b.hws";
    QTest::newRow("stops at the first empty parameter") << QStringList{"a", "", "b"} << "a";
}

void TestShellJoinParams::joinParams()
{
    QFETCH(QStringList, params);
    QFETCH(QString, path);

    QString text;
    JoinParams(text, params);
    QCOMPARE(text, path);
}

QTEST_GUILESS_MAIN(TestShellJoinParams)
#include "tst_shell_joinparams.moc"
