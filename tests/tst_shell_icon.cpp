// The program's icon: it renders from the compiled-in SVG, and the frame and
// its worksheet windows show it as the program sets it up at start.

#include "MDIMain.h"
#include "ProgramIcon.h"
#include "ScriptedPlatform.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include <memory>

namespace {

QImage Rendered(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestShellIcon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void renders_data();
    void renders();
    void windowsShowIt();
};

void TestShellIcon::initTestCase()
{
    // As main() does.
    QApplication::setWindowIcon(ProgramIcon());
}

void TestShellIcon::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 1000);
}

void TestShellIcon::renders_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 48, 256})
        QTest::addRow("%d", size) << size;
}

// Without Qt's SVG plugins the icon would be empty: no pixmap at all.
void TestShellIcon::renders()
{
    QFETCH(int, size);
    const QImage image = Rendered(ProgramIcon(), size);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(size, size));
    // The rounded corner is transparent; the middle cell of the diagonal is
    // opaque and orange.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    const QRgb middle = image.pixel(size / 2, size / 2);
    QCOMPARE(qAlpha(middle), 255);
    QVERIFY2(qRed(middle) > 200 && qBlue(middle) < 100, qPrintable(QString::number(middle, 16)));
}

void TestShellIcon::windowsShowIt()
{
    ScriptedPlatform platform;
    {
        TForm3 frame(platform);
        frame.show();
        frame.N2Click();
        const QList<QMdiSubWindow*> sheets = frame.MdiArea()->subWindowList();
        QCOMPARE(sheets.size(), 2);

        const QImage expected = Rendered(ProgramIcon(), 32);
        QVERIFY(!frame.windowIcon().isNull());
        QCOMPARE(Rendered(frame.windowIcon(), 32), expected);
        for (QMdiSubWindow* sheet : sheets) {
            QVERIFY(!sheet->windowIcon().isNull());
            QCOMPARE(Rendered(sheet->windowIcon(), 32), expected);
        }
    }
    QVERIFY2(platform.Problems().isEmpty(), qPrintable(platform.Problems()));
}

QTEST_MAIN(TestShellIcon)
#include "tst_shell_icon.moc"
