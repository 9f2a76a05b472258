// The help window: "Справка" / "Помощь" opens one window beside the frame,
// and its text describes every menu command the program has.

#include "MDIMain.h"
#include "Matrix.h"
#include "ScriptedPlatform.h"
#include "Spectrum.h"
#include "StepSolutions.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {

// Every command of `menu` and its submenus, with the path of submenus leading to it.
struct TCommand {
    // Captions of every menu on the way to the command, joined by " / " with mnemonic ampersands
    // removed; it is used only in failure messages, so a missing command can be found in the menus
    // by hand.
    QString Path;
    // The action itself: its current text and shortcuts are what the help text is checked against,
    // not the path.
    QAction* Action;
};

// Walks depth first: each action is added before the commands of its own submenu, so a submenu is
// both a command and the path prefix of its children. Separators are skipped because they have no
// caption to look for.
void CollectCommands(const QMenu* menu, const QString& path, QList<TCommand>& commands)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // Ampersands mark mnemonics in Qt captions and are not shown, so "&Open" is looked for as
        // "Open".
        const QString caption = action->text().remove(QLatin1Char('&'));
        // An empty path means a top-level menu; otherwise, for example, path "Окно" and caption
        // "Закрыть все" give "Окно / Закрыть все".
        const QString here = path.isEmpty() ? caption : path + QStringLiteral(" / ") + caption;
        commands << TCommand{here, action};
        if (action->menu())
            CollectCommands(action->menu(), here, commands);
    }
}

} // namespace

// Each test builds its own frame over a fresh scripted platform, so help windows and the
// platform's records of messages and prompts do not carry over between tests.
class TestShellHelp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOneWindow();
    void reopensAfterClosing();
    void describesEveryMenuCommand();
    void explains_data();
    void explains();

private:
    void Start();
    // The help command is looked up by the name "N12" among the frame's menu items and triggered
    // as a menu click would, which both opens and re-shows the window.
    void TriggerHelp() { frame_->MenuItem(QStringLiteral("N12"))->trigger(); }
    // Top-level windows other than the frame that show a text browser.
    QList<QWidget*> HelpWindows() const;
    // Triggers the help command itself, so every call also re-shows the window. It returns an
    // empty string unless exactly one help window exists, which makes the callers' emptiness and
    // contains checks fail instead of reading some other browser.
    QString HelpText();

    // Created in init before the frame, which is built from it in Start, and destroyed in cleanup
    // after the frame.
    std::unique_ptr<ScriptedPlatform> platform_;
    // Null until Start runs; reset first in cleanup so the frame goes before the platform it was
    // built from.
    std::unique_ptr<TForm3> frame_;
};

void TestShellHelp::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
}

void TestShellHelp::cleanup()
{
    // The frame is destroyed before the platform's problems are read and before the platform
    // itself, the reverse of the order in which Start and init create them.
    frame_.reset();
    if (platform_)
        QVERIFY2(platform_->Problems().isEmpty(), qPrintable(platform_->Problems()));
    platform_.reset();
    // Widgets scheduled with deleteLater are only removed once deferred-delete events are
    // processed; flushing them here lets the wait that follows see an empty list of top-level
    // widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The help window goes with the frame.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 1000);
}

// Needs platform_ from init. No test gets a frame unless it calls this first, and the frame starts
// with an active worksheet, which describesEveryMenuCommand relies on.
void TestShellHelp::Start()
{
    frame_ = std::make_unique<TForm3>(*platform_);
    frame_->show();
}

QList<QWidget*> TestShellHelp::HelpWindows() const
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The frame itself and top-level widgets that are not windows are left out, so only
        // separate windows count.
        if (widget == frame_.get() || !widget->isWindow())
            continue;
        // The browser may be the window itself or sit inside a container window; both shapes are
        // accepted as help windows.
        if (qobject_cast<QTextBrowser*>(widget) || widget->findChild<QTextBrowser*>())
            windows << widget;
    }
    return windows;
}

QString TestShellHelp::HelpText()
{
    TriggerHelp();
    const QList<QWidget*> windows = HelpWindows();
    // Both zero windows and several windows count as failure here.
    if (windows.size() != 1)
        return {};
    // Mirrors HelpWindows: the single window is either the browser or holds one.
    auto* browser = qobject_cast<QTextBrowser*>(windows.first());
    if (!browser)
        browser = windows.first()->findChild<QTextBrowser*>();
    return browser->toPlainText();
}

void TestShellHelp::opensOneWindow()
{
    Start();
    // Counted before help is opened, so the check at the end proves that help added no MDI
    // subwindow.
    const int worksheets = frame_->MdiArea()->subWindowList().size();
    QVERIFY(HelpWindows().isEmpty());

    TriggerHelp();
    QList<QWidget*> windows = HelpWindows();
    QCOMPARE(windows.size(), 1);
    QWidget* help = windows.first();
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Матрицы — помощь"));
    // Neither non-modal help nor any other modal widget may be active: the frame stays usable
    // while help is shown.
    QVERIFY(!help->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Only a minimum size is required, so the text is readable; the exact size is left free.
    QVERIFY(help->width() >= 500 && help->height() >= 400);

    // A second "Помощь" shows the same window again instead of a new one.
    TriggerHelp();
    windows = HelpWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first(), help);

    // The help is no worksheet and asks nothing.
    QCOMPARE(frame_->MdiArea()->subWindowList().size(), worksheets);
    QVERIFY(platform_->Messages().empty());
    QVERIFY(platform_->Prompts().empty());
}

void TestShellHelp::reopensAfterClosing()
{
    Start();
    TriggerHelp();
    QWidget* help = HelpWindows().value(0);
    QVERIFY(help);
    // close() hides the top-level window; the test then expects the very same object to come back,
    // so closing must not destroy it.
    QVERIFY(help->close());
    QVERIFY(!help->isVisible());
    QVERIFY(frame_->isVisible());

    TriggerHelp();
    // The same widget pointer, not a new window that merely looks the same.
    QCOMPARE(HelpWindows(), QList<QWidget*>{help});
    QVERIFY(help->isVisible());
}

// Every menu command of the frame and of a worksheet window, with each of
// its shortcuts, is named in the help text.
void TestShellHelp::describesEveryMenuCommand()
{
    // Start must leave an active worksheet: its two popup menus are collected as well as the bar.
    Start();
    TForm1* sheet = frame_->ActiveWorksheet();
    QVERIFY(sheet);

    // The bar: "Файл" of the worksheet, "Окно", "Справка".
    QList<TCommand> commands;
    // Exactly three top-level entries; a new bar menu fails here first, before any of its commands
    // could go unchecked.
    const QList<QAction*> bar = frame_->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    for (QAction* action : bar)
        CollectCommands(action->menu(), action->text().remove(QLatin1Char('&')), commands);
    // The two popup menus get fixed path names, since they have no caption on the bar to build a
    // path from.
    CollectCommands(sheet->PopupMenu3, QStringLiteral("worksheet menu"), commands);
    CollectCommands(sheet->PopupMenu1, QStringLiteral("tile menu"), commands);

    const QString text = HelpText();
    QVERIFY(!text.isEmpty());
    for (const TCommand& command : commands) {
        // The caption is read again from the action rather than taken from the path, so it is
        // exactly what the menu shows now.
        const QString caption = command.Action->text().remove(QLatin1Char('&'));
        QVERIFY2(text.contains(caption), qPrintable(QStringLiteral("not in the help: ") + command.Path));
        for (const QKeySequence& shortcut : command.Action->shortcuts()) {
            // PortableText gives the untranslated form such as "Ctrl+Alt+S", the same form
            // explains_data expects in the help.
            const QString keys = shortcut.toString(QKeySequence::PortableText);
            QVERIFY2(text.contains(keys),
                     qPrintable(QStringLiteral("shortcut not in the help: ") + command.Path + QLatin1Char(' ') + keys));
        }
    }
}

// Each row is one fragment that must appear verbatim somewhere in the help text.
void TestShellHelp::explains_data()
{
    QTest::addColumn<QString>("expected");

    // Captions that begin with a Latin C, kept exactly as the menus show them.
    QTest::newRow("save tile") << QStringLiteral("Cохранить");
    QTest::newRow("standard") << QStringLiteral("Cтандартные");
    QTest::newRow("compare") << QStringLiteral("Cравнение с матрицей...");
    // Menus and shortcuts.
    QTest::newRow("save sheet") << QStringLiteral("Сохранить...");
    QTest::newRow("save keys") << QStringLiteral("Ctrl+Alt+S");
    QTest::newRow("append keys") << QStringLiteral("Ctrl+Alt+O");
    QTest::newRow("paste") << QStringLiteral("Матрицу из буфера обмена");
    QTest::newRow("undo") << QStringLiteral("Отменить");
    QTest::newRow("redo keys") << QStringLiteral("Ctrl+Shift+Z");
    QTest::newRow("copy keys") << QStringLiteral("Ctrl+C");
    QTest::newRow("exact determinant") << QStringLiteral("Точный определитель");
    QTest::newRow("rank") << QStringLiteral("Ранг");
    QTest::newRow("exact inverse") << QStringLiteral("Точная обратная матрица");
    QTest::newRow("solve") << QStringLiteral("Решение системы...");
    QTest::newRow("window menu") << QStringLiteral("Закрыть все");
    // File formats and limits.
    QTest::newRow("worksheet file") << QStringLiteral(".hws");
    QTest::newRow("text file") << QStringLiteral(".txt");
    QTest::newRow("period") << QStringLiteral("всегда точка");
    // Matrices in and out, and what spreadsheets really give.
    QTest::newRow("files read") << QStringLiteral("Matrix Market (.mtx)");
    QTest::newRow("formats written") << QStringLiteral("CSV (.csv), TSV (.tsv), NumPy (.npy), Matrix Market (.mtx), "
                                                       "LaTeX (.tex), Markdown (.md)");
    QTest::newRow("two readings") << QStringLiteral("называя оба размера");
    QTest::newRow("15 digits") << QStringLiteral("не больше чем с 15 значащими цифрами");
    QTest::newRow("Calc HTML") << QStringLiteral("и там значение записано с 15 значащими цифрами");
    // The limits come from the engine's constants, so the expected text follows them when they
    // change; a limit of 10 would expect "10 × 10" with a true multiplication sign.
    QTest::newRow("determinant limit") << QStringLiteral("%1 × %1").arg(kExpansionDeterminantLimit);
    QTest::newRow("inverse limit") << QStringLiteral("%1 × %1").arg(kExpansionInverseLimit);
    QTest::newRow("LU") << QStringLiteral("LU-разложение");
    // Step-by-step solutions: how the pivot is chosen, and up to which size.
    QTest::newRow("step pivot") << QStringLiteral("В текущем столбце берётся строка, в которой стоит 1 или −1, если "
                                                  "такая есть; иначе — первый ненулевой элемент ниже.");
    // The step-solution limit is matched together with the words after it, so the number must
    // stand in that sentence, not just anywhere.
    QTest::newRow("step limit") << QStringLiteral("до %1 × %1: для большей").arg(kMaxStepSize);
    QTest::newRow("step expansion limit") << QStringLiteral("определители выписаны; до %1 × %1").arg(kMaxExpansionStepSize);
    // Eigenvalues: the exact limit, and the worked examples.
    QTest::newRow("exact spectrum limit") << QStringLiteral("Для квадратной матрицы до %1 × %1").arg(kMaxExactSpectrumSize);
    QTest::newRow("eigenvector example") << QStringLiteral("«λ = 2: v = (1, −2)» и «λ = 5: v = (1, 1)»");
    QTest::newRow("defective example") << QStringLiteral("матрица не диагонализируема.");
}

void TestShellHelp::explains()
{
    QFETCH(QString, expected);
    Start();
    // The fragment itself is printed on failure, so the log shows which text is missing.
    QVERIFY2(HelpText().contains(expected), qPrintable(expected));
}

QTEST_MAIN(TestShellHelp)
#include "tst_shell_help.moc"
