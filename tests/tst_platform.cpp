// The guard and the application error box, the engine's message boxes, the
// scripted answers, and the real input box driven offscreen.

#include "Errors.h"
#include "MessageHandler.h"
#include "QtPlatform.h"
#include "ScriptedPlatform.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

#include "Cancel.h"

// These declarations let TMsgIcon and TAnswer be used as QTest data columns and fetched with
// QFETCH.
Q_DECLARE_METATYPE(TMsgIcon)
Q_DECLARE_METATYPE(TAnswer)

namespace {

// Selects which exception Fail throws inside guarded work; None lets the work complete.
enum class Failure { None, Range, ListIndex, IntOverflow, OutOfMemory };

// Each case throws a different exception type. ListIndex passes -1, which appears in the expected
// message as "(-1)". OutOfMemory throws the standard std::bad_alloc rather than a project error.
void Fail(Failure failure)
{
    switch (failure) {
    case Failure::None:
        return;
    case Failure::Range:
        throw ERangeError();
    case Failure::ListIndex:
        throw EListError(-1);
    case Failure::IntOverflow:
        throw EIntOverflow();
    case Failure::OutOfMemory:
        throw std::bad_alloc();
    }
}

// Waits for the modal dialog `exec()` is about to show, then acts on it. If
// none appears, or the action leaves it open, closes whatever is modal so
// the test fails instead of hanging.
class ModalDriver {
public:
    // The first poll is posted with a zero-delay timer, so it runs only once an event loop spins.
    // The driver must therefore be built before the call whose exec() opens the dialog.
    explicit ModalDriver(std::function<void(QWidget&)> action) : action_(std::move(action))
    {
        clock_.start();
        QTimer::singleShot(0, &context_, [this] { Poll(); });
    }
    // True once a modal widget appeared within the five-second limit and the action ran on it.
    bool Acted() const { return acted_; }

private:
    // Polls every 10 ms for the active modal widget and runs the action on it once. It then posts
    // a check that closes the widget if the action left it visible; the QPointer makes that check
    // skip a widget already deleted.
    void Poll()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            acted_ = true;
            action_(*modal);
            QTimer::singleShot(0, &context_, [left = QPointer<QWidget>(modal)] {
                if (left && left->isVisible())
                    left->close();
            });
            return;
        }
        // After 5000 ms polling stops and Acted stays false, which the tests check.
        if (clock_.elapsed() < 5000)
            QTimer::singleShot(10, &context_, [this] { Poll(); });
    }

    QObject context_;   // timers die with the driver
    std::function<void(QWidget&)> action_;
    QElapsedTimer clock_;
    bool acted_ = false;
};

// Acts on each modal window as it appears, one step per window, in order
// (a window shown again counts again). A modal window beyond the steps is
// closed and counted, so the test fails instead of hanging.
class ModalSequence {
public:
    // As with ModalDriver, the sequence must exist before the call that opens the first window,
    // because polling starts from the event loop.
    explicit ModalSequence(QList<std::function<void(QWidget&)>> steps) : steps_(std::move(steps))
    {
        clock_.start();
        QTimer::singleShot(0, &context_, [this] { Poll(); });
    }
    int Done() const { return done_; }
    int Extra() const { return extra_; }

private:
    // While the window last acted on is still visible and still the active modal, the poll only
    // waits. A message box opened on top of it becomes the active modal, so it gets the next step
    // even though the dialog below stays visible.
    void Poll()
    {
        if (current_ && current_->isVisible() && QApplication::activeModalWidget() == current_) {
            Reschedule();
            return;
        }
        current_ = nullptr;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            current_ = modal;
            // Steps run in order. A modal window beyond the list is closed at once and counted in
            // extra_.
            if (done_ < steps_.size()) {
                steps_[done_++](*modal);
            } else {
                ++extra_;
                modal->close();
            }
        }
        Reschedule();
    }
    // After 5000 ms polling stops, and any modal window still open is closed and counted as extra.
    // The blocked exec() then returns, and Extra() != 0 fails the test.
    void Reschedule()
    {
        if (clock_.elapsed() < 5000) {
            QTimer::singleShot(10, &context_, [this] { Poll(); });
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            ++extra_;
            modal->close();
        }
    }

    QObject context_;   // timers die with the sequence
    QList<std::function<void(QWidget&)>> steps_;
    // QPointer becomes null if the window is deleted, so isVisible() is never called on a
    // destroyed widget.
    QPointer<QWidget> current_;
    QElapsedTimer clock_;
    // Number of steps run; tests compare it with the step count to prove each expected window
    // appeared.
    int done_ = 0;
    int extra_ = 0;
};

// Returns the first child button whose text matches exactly, or nullptr. Callers then skip the
// click and leave the window to the drivers' closing.
QAbstractButton* ButtonWithText(QWidget& box, const QString& text)
{
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// QTest::keyClicks handles Latin-1 only; the prompts here are Cyrillic.
void TypeText(QWidget* widget, const QString& text)
{
    // Each character goes as its own key event carrying the character as text with Key_unknown, so
    // the line edit inserts it as typed text.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

// cleanup runs after every test function, and each _data slot feeds the slot of the same name.
class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void guard_data();
    void guard();
    void guardLetsTestFailuresThrough();
    void engineMessagesGoToMessageBox();

    void scriptedInput_data();
    void scriptedInput();
    void scriptedDialog_data();
    void scriptedDialog();
    void scriptedLeftoversAreReported();

    void qtNameFilters_data();
    void qtNameFilters();
    void qtInputBox_data();
    void qtInputBox();
    void qtInputBoxLook();

    void qtConfirm_data();
    void qtConfirm();
    void withExtension_data();
    void withExtension();
    void qtSaveFileName_data();
    void qtSaveFileName();

    void scriptedChoice();
    void kindOfName_data();
    void kindOfName();
    void qtChoose_data();
    void qtChoose();
    void qtSaveFileOfKind_data();
    void qtSaveFileOfKind();

    void longWork_data();
    void longWork();
    void scriptedLongWorkCancels();
    void isolatedWork();
};

void TestPlatform::cleanup()
{
    // Waits up to a second for all top-level widgets to go. A window left open by one test would
    // otherwise be found as the active modal by the next test's driver.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 1000);
}

// shown is empty when the work completes; otherwise it is the error's own text, expected in
// parentheses inside the box.
void TestPlatform::guard_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("shown");

    QTest::newRow("completes") << Failure::None << QString();
    QTest::newRow("range") << Failure::Range << "Range check error";
    QTest::newRow("list index") << Failure::ListIndex << "List index out of bounds (-1)";
    QTest::newRow("integer overflow") << Failure::IntOverflow << "Integer overflow";
    QTest::newRow("out of memory") << Failure::OutOfMemory << "Out of memory";
}

void TestPlatform::guard()
{
    QFETCH(Failure, failure);
    QFETCH(QString, shown);

    ScriptedPlatform platform;
    bool before = false;
    bool after = false;
    // Guard runs the lambda and returns whether it completed. before and after show the work
    // starts and stops at the throw.
    const bool completed = platform.Guard([&] {
        before = true;
        Fail(failure);
        after = true;
    });

    QVERIFY(before);
    QCOMPARE(completed, shown.isEmpty());
    QCOMPARE(after, shown.isEmpty());
    if (shown.isEmpty()) {
        QVERIFY(platform.Messages().empty());
    } else {
        // Exactly one message box per caught failure, with the same caption and error icon
        // whatever the error.
        QCOMPARE(platform.Messages().size(), 1u);
        const TShownMessage& box = platform.Messages().front();
        // The error's own text, inside the sentence that explains it.
        QVERIFY2(box.Text.contains(QLatin1Char('(') + shown + QLatin1Char(')')) && !box.Text.startsWith(shown),
                 qPrintable(box.Text));
        QCOMPARE(box.Caption, QStringLiteral("Матрицы"));
        QCOMPARE(box.Icon, TMsgIcon::Error);
    }
}

void TestPlatform::guardLetsTestFailuresThrough()
{
    ScriptedPlatform platform;
    // EUnansweredPrompt passes through Guard instead of becoming a message box, so a script that
    // runs out of answers ends the test. The prompt is still logged in Unanswered and Problems.
    QVERIFY_THROWS_EXCEPTION(EUnansweredPrompt, platform.Guard([&] {
        platform.InputBox(QStringLiteral("Имя"), QStringLiteral("Введите имя"), QString());
    }));
    QVERIFY(platform.Messages().empty());
    QCOMPARE(platform.Unanswered().size(), 1);
    QVERIFY(platform.Unanswered().front().contains(QStringLiteral("Введите имя")));
    QVERIFY(!platform.Problems().isEmpty());
}

void TestPlatform::engineMessagesGoToMessageBox()
{
    ScriptedPlatform platform;
    // After installation, ShowEngineMessage calls land in the platform's message log as error
    // boxes.
    platform.InstallEngineMessageHandler();
    ShowEngineMessage("Матрица не квадратная", "Oшибка!");

    QCOMPARE(platform.Messages().size(), 1u);
    const TShownMessage& box = platform.Messages().front();
    QCOMPARE(box.Text, QStringLiteral("Матрица не квадратная"));
    QCOMPARE(box.Caption, QStringLiteral("Oшибка!"));
    // The caption's first character is checked to be the Latin 'O', so the caption passes through
    // character for character.
    QCOMPARE(box.Caption.front(), QLatin1Char('O'));
    QCOMPARE(box.Icon, TMsgIcon::Error);
}

void TestPlatform::scriptedInput_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");

    const QString initial = QStringLiteral("Матрица1");
    QTest::newRow("answer") << false << "A" << "A";
    QTest::newRow("empty answer") << false << "" << "";
    // Cancelling returns the initial text, not an empty string.
    QTest::newRow("cancel keeps initial") << true << "" << initial;
    // Answers are cut to 255 characters; each 'ж' counts as one QChar.
    QTest::newRow("cut at 255") << false << QString(300, QChar(u'ж')) << QString(255, QChar(u'ж'));
}

// One answer is queued before the call. The prompt is logged with its caption, text and initial
// value, and no problem may be recorded.
void TestPlatform::scriptedInput()
{
    QFETCH(bool, cancel);
    QFETCH(QString, answer);
    QFETCH(QString, result);

    ScriptedPlatform platform;
    if (cancel)
        platform.QueueInputCancel();
    else
        platform.QueueInput(answer);
    QCOMPARE(platform.InputBox(QStringLiteral("Имя"), QStringLiteral("Введите имя"), QStringLiteral("Матрица1")),
             result);
    QCOMPARE(platform.Prompts().size(), 1u);
    QCOMPARE(platform.Prompts().front().Caption, QStringLiteral("Имя"));
    QCOMPARE(platform.Prompts().front().Text, QStringLiteral("Введите имя"));
    QCOMPARE(platform.Prompts().front().Initial, QStringLiteral("Матрица1"));
    QVERIFY2(platform.Problems().isEmpty(), qPrintable(platform.Problems()));
}

// When the script closes the dialog itself, ExecDialog returns the dialog's result, Accepted.
// Otherwise it returns the script's own value, 7.
void TestPlatform::scriptedDialog_data()
{
    QTest::addColumn<bool>("closesItself");
    QTest::addColumn<int>("expected");

    QTest::newRow("script accepts") << true << int(QDialog::Accepted);
    QTest::newRow("script returns a code") << false << 7;
}

void TestPlatform::scriptedDialog()
{
    QFETCH(bool, closesItself);
    QFETCH(int, expected);

    ScriptedPlatform platform;
    bool wasVisible = false;
    // The script sees the dialog while it is shown, and the dialog is hidden afterwards either
    // way.
    platform.QueueDialog([&](QDialog& dialog) {
        wasVisible = dialog.isVisible();
        if (closesItself)
            dialog.accept();
        return 7;
    });
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Список матриц"));
    QCOMPARE(platform.ExecDialog(dialog), expected);
    QVERIFY(wasVisible);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(platform.Prompts().front().Kind, TPromptKind::Dialog);
    QCOMPARE(platform.Prompts().front().Caption, QStringLiteral("Список матриц"));
    QVERIFY2(platform.Problems().isEmpty(), qPrintable(platform.Problems()));
}

// Queued answers of different kinds are taken in order by matching calls. Once the queue is empty,
// ExecDialog and OpenFileName throw EUnansweredPrompt and both are logged as unanswered.
void TestPlatform::scriptedLeftoversAreReported()
{
    ScriptedPlatform platform;
    platform.QueueConfirm(TAnswer::Yes);
    platform.QueueSaveFile(std::nullopt);
    QCOMPARE(platform.Pending().size(), 2);
    QCOMPARE(platform.Confirm(QStringLiteral("Сохранить?"), QStringLiteral("Матрицы")), TAnswer::Yes);
    QCOMPARE(platform.SaveFileName(QStringLiteral("Рабочий лист|*.hws"), QStringLiteral("hws")), std::nullopt);
    QVERIFY2(platform.Problems().isEmpty(), qPrintable(platform.Problems()));

    QDialog dialog;
    QVERIFY_THROWS_EXCEPTION(EUnansweredPrompt, platform.ExecDialog(dialog));
    // The dialog is not left on screen after an unanswered ExecDialog.
    QVERIFY(!dialog.isVisible());
    QVERIFY_THROWS_EXCEPTION(EUnansweredPrompt, platform.OpenFileName(QStringLiteral("Текстовые файлы|*.txt")));
    QCOMPARE(platform.Unanswered().size(), 2);
}

void TestPlatform::qtNameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");

    QTest::newRow("worksheet") << "Рабочий лист|*.hws" << "Рабочий лист (*.hws)";
    QTest::newRow("text") << "Текстовые файлы|*.txt" << "Текстовые файлы (*.txt)";
    QTest::newRow("two entries, two patterns")
        << "Таблицы|*.txt;*.csv|Все|*.*" << "Таблицы (*.txt *.csv);;Все (*.*)";
}

void TestPlatform::qtNameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(QtPlatform::QtNameFilters(filter), qt);
}

void TestPlatform::qtInputBox_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");

    QTest::newRow("OK returns the typed text") << "Матрица1" << "Итог" << true << "Итог";
    // 300 typed characters come back as 255, matching the edit's length limit checked in
    // qtInputBoxLook.
    QTest::newRow("OK cuts at 255") << "" << QString(300, QLatin1Char('x')) << true << QString(255, QLatin1Char('x'));
    QTest::newRow("Cancel returns the initial text") << "Матрица1" << "Итог" << false << "Матрица1";
    // An empty typed value types nothing, so OK returns the initial text still in the edit.
    QTest::newRow("OK with the initial text") << "Матрица1" << "" << true << "Матрица1";
}

void TestPlatform::qtInputBox()
{
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, result);

    QString caption;
    QString label;
    // If the modal widget is not a QInputDialog with an edit and buttons, the action does nothing.
    // The caption or answer checks then fail, and the driver's follow-up closes the dialog.
    ModalDriver driver([&](QWidget& modal) {
        auto* dialog = qobject_cast<QInputDialog*>(&modal);
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        label = dialog->labelText();
        auto* edit = dialog->findChild<QLineEdit*>();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!edit || !buttons)
            return;
        if (!typed.isEmpty()) {
            // Cleared first so the typed text replaces the initial text instead of being appended
            // to it.
            edit->clear();
            TypeText(edit, typed);
        }
        QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    });

    QtPlatform platform;
    const QString answer = platform.InputBox(QStringLiteral("Имя"), QStringLiteral("Введите имя матрицы"), initial);

    QVERIFY(driver.Acted());
    QCOMPARE(caption, QStringLiteral("Имя"));
    QCOMPARE(label, QStringLiteral("Введите имя матрицы"));
    QCOMPARE(answer, result);
}

void TestPlatform::qtInputBoxLook()
{
    const QString prompt = QStringLiteral("Введите номер второй строки для обмена");
    QInputDialog dialog;
    // The dialog is prepared on a widget the test owns and shown without exec(), so its sizes can
    // be measured.
    QtPlatform::PrepareInputDialog(dialog, QStringLiteral("Номер"), prompt, QString());
    auto* edit = dialog.findChild<QLineEdit*>();
    QVERIFY(edit);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A 30-character answer and the whole prompt fit.
    QVERIFY(edit->width() >= QFontMetrics(edit->font()).horizontalAdvance(QString(30, u'0')));
    QVERIFY(dialog.width() >= dialog.fontMetrics().horizontalAdvance(prompt));
    QVERIFY(dialog.width() > 200);
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    // Exactly two push buttons, neither with an icon.
    QCOMPARE(buttons.size(), 2);
    for (const QPushButton* button : buttons)
        QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
    QCOMPARE(edit->maxLength(), 255);
}

// Enter takes the default button ("Да", answer Yes); Esc and the close box both give Cancel.
void TestPlatform::qtConfirm_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<TAnswer>("answer");

    QTest::newRow("Enter takes the default") << "Enter" << TAnswer::Yes;
    QTest::newRow("Esc") << "Esc" << TAnswer::Cancel;
    QTest::newRow("close box") << "close" << TAnswer::Cancel;
    QTest::newRow("Да") << "Да" << TAnswer::Yes;
    QTest::newRow("Нет") << "Нет" << TAnswer::No;
    QTest::newRow("Отмена") << "Отмена" << TAnswer::Cancel;
}

void TestPlatform::qtConfirm()
{
    QFETCH(QString, action);
    QFETCH(TAnswer, answer);

    QString caption;
    QString text;
    QString defaultButton;
    bool question = false;
    // Caption, text, icon and default button are read before acting, because the box closes on the
    // action.
    ModalSequence sequence({[&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box)
            return;
        caption = box->windowTitle();
        text = box->text();
        question = box->icon() == QMessageBox::Question;
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (action == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (action == QLatin1String("close"))
            box->close();
        else if (QAbstractButton* button = ButtonWithText(*box, action))
            QTest::mouseClick(button, Qt::LeftButton);
    }});

    QtPlatform platform;
    const TAnswer got = platform.Confirm(QStringLiteral("Сохранить рабочий лист \"a.hws\"?"),
                                         QStringLiteral("Подтверждение"));
    // Exactly one box was shown and no other modal window appeared.
    QCOMPARE(sequence.Done(), 1);
    QCOMPARE(sequence.Extra(), 0);
    QCOMPARE(caption, QStringLiteral("Подтверждение"));
    QCOMPARE(text, QStringLiteral("Сохранить рабочий лист \"a.hws\"?"));
    QVERIFY(question);
    QCOMPARE(defaultButton, QStringLiteral("Да"));
    QCOMPARE(got, answer);
}

// Only the part after the last dot of the file name is replaced. A dot inside a folder, whether
// the separator is '/' or '\\', does not count. An extension given without its dot gets one, and
// an empty extension leaves the name alone.
void TestPlatform::withExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("result");

    QTest::newRow("appended") << "/w/sheet" << ".hws" << "/w/sheet.hws";
    QTest::newRow("replaced") << "/w/sheet.txt" << ".hws" << "/w/sheet.hws";
    QTest::newRow("the same") << "/w/sheet.hws" << ".hws" << "/w/sheet.hws";
    // "/w/a.b.c" loses only ".c", giving "/w/a.b.hws".
    QTest::newRow("last dot") << "/w/a.b.c" << ".hws" << "/w/a.b.hws";
    QTest::newRow("dot in a folder only") << "/w.d/sheet" << ".hws" << "/w.d/sheet.hws";
    QTest::newRow("Windows folder") << "C:\\w.d\\sheet" << ".hws" << "C:\\w.d\\sheet.hws";
    QTest::newRow("without its dot") << "/w/sheet" << "hws" << "/w/sheet.hws";
    QTest::newRow("no extension given") << "/w/sheet.txt" << "" << "/w/sheet.txt";
}

void TestPlatform::withExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, result);
    QCOMPARE(QtPlatform::WithExtension(name, extension), result);
}

// The real save dialog, driven offscreen: the name gets ".hws" before the
// question about replacing an existing file is asked.
void TestPlatform::qtSaveFileName_data()
{
    QTest::addColumn<QString>("typed");       // empty: the dialog is cancelled
    QTest::addColumn<QString>("existing");    // a file already in the folder
    QTest::addColumn<QString>("reply");       // to the replace question; empty: none expected
    QTest::addColumn<QString>("result");      // empty: cancelled

    QTest::newRow("sheet where sheet.hws exists, replace") << "sheet" << "sheet.hws" << "Да" << "sheet.hws";
    QTest::newRow("sheet where sheet.hws exists, keep it") << "sheet" << "sheet.hws" << "Нет" << "";
    QTest::newRow("another extension, replace") << "sheet.txt" << "sheet.hws" << "Да" << "sheet.hws";
    QTest::newRow("a new name") << "fresh" << "sheet.hws" << "" << "fresh.hws";
    // Only the file "sheet" exists, so the saved name "sheet.hws" is new and no question is asked;
    // the check uses the name after ".hws" is added.
    QTest::newRow("only the name as typed exists") << "sheet" << "sheet" << "" << "sheet.hws";
    QTest::newRow("cancelled") << "" << "sheet.hws" << "" << "";
}

void TestPlatform::qtSaveFileName()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QString, reply);
    QFETCH(QString, result);

    // A fresh folder holding just the one existing file, so the final listing shows anything the
    // dialog wrote.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(existing));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QString asked;
    QString filters;
    const auto choose = [&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (!dialog)
            return;
        filters = dialog->nameFilters().join(QStringLiteral(";;"));
        if (typed.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(dir.path());
        dialog->selectFile(typed);
        // Save, as the button does; QFileDialog hides its accept().
        static_cast<QDialog*>(dialog)->accept();
    };
    // The first step handles the file dialog. With a reply, the second answers the replace box.
    // When the file is kept, a third cancels the dialog shown again.
    QList<std::function<void(QWidget&)>> steps{choose};
    if (!reply.isEmpty()) {
        steps << [&](QWidget& modal) {
            if (auto* box = qobject_cast<QMessageBox*>(&modal))
                asked = box->text();
            if (QAbstractButton* button = ButtonWithText(modal, reply))
                QTest::mouseClick(button, Qt::LeftButton);
        };
        // Kept: back in the dialog, which the user then cancels.
        if (result.isEmpty())
            steps << [](QWidget& modal) {
                if (auto* dialog = qobject_cast<QFileDialog*>(&modal))
                    dialog->reject();
            };
    }
    ModalSequence sequence(steps);

    QtPlatform platform;
    const std::optional<QString> got = platform.SaveFileName(QStringLiteral("Рабочий лист|*.hws"), QStringLiteral(".hws"));

    // Done equal to the step count proves each expected window appeared; Extra of zero proves no
    // other window did.
    QCOMPARE(sequence.Done(), steps.size());
    QCOMPARE(sequence.Extra(), 0);
    QCOMPARE(filters, QStringLiteral("Рабочий лист (*.hws)"));
    if (!reply.isEmpty())
        QCOMPARE(asked, QStringLiteral("Файл \"sheet.hws\" уже существует.\nЗаменить его?"));
    QCOMPARE(got.has_value(), !result.isEmpty());
    if (got)
        QCOMPARE(QFileInfo(*got).absoluteFilePath(), QFileInfo(dir.filePath(result)).absoluteFilePath());
    // Nothing is written by the dialog.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{existing});
}

// Choices are answered from their own queue and logged with their answers;
// an answer the question does not have fails the test.
void TestPlatform::scriptedChoice()
{
    // Answers 1 and -1 are returned as given. Answer 2 is out of range for two choices and throws
    // EUnansweredPrompt.
    ScriptedPlatform platform;
    platform.QueueChoice(1);
    platform.QueueChoice(-1);
    platform.QueueChoice(2);
    const QStringList answers{QStringLiteral("2 × 2"), QStringLiteral("2 × 1")};
    QCOMPARE(platform.Choose(QStringLiteral("Какую взять?"), QStringLiteral("Вставка"), answers), 1);
    QCOMPARE(platform.Choose(QStringLiteral("Какую взять?"), QStringLiteral("Вставка"), answers), -1);
    QVERIFY_THROWS_EXCEPTION(EUnansweredPrompt,
                             platform.Choose(QStringLiteral("Какую взять?"), QStringLiteral("Вставка"), answers));
    QCOMPARE(platform.Prompts().size(), 3u);
    QCOMPARE(platform.Prompts().front().Kind, TPromptKind::Choice);
    QCOMPARE(platform.Prompts().front().Caption, QStringLiteral("Вставка"));
    QCOMPARE(platform.Prompts().front().Text, QStringLiteral("Какую взять?"));
    // The answers are logged in Initial, joined with '|'.
    QCOMPARE(platform.Prompts().front().Initial, QStringLiteral("2 × 2|2 × 1"));
    // All three calls are logged as prompts, and only the failed one as unanswered.
    QCOMPARE(platform.Unanswered().size(), 1);
}

// The filter in kindOfName defines four kinds: CSV 0, TSV 1, NumPy 2, Matrix Market 3.
void TestPlatform::kindOfName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");

    QTest::newRow("no extension: the chosen kind's") << "/w/m" << 2 << "/w/m.npy" << 2;
    // A typed extension that matches a kind decides the kind, whatever filter was chosen.
    QTest::newRow("an extension of a kind wins") << "/w/m.mtx" << 0 << "/w/m.mtx" << 3;
    QTest::newRow("in any case") << "/w/M.CSV" << 2 << "/w/M.CSV" << 0;
    // ".txt" matches no kind, so it is kept and TSV's ".tsv" is appended: "/w/m.txt.tsv", kind 1.
    QTest::newRow("another extension is kept, the kind's added") << "/w/m.txt" << 1 << "/w/m.txt.tsv" << 1;
    QTest::newRow("a dot in a folder only") << "/w.csv/m" << 1 << "/w.csv/m.tsv" << 1;
    // A name that is only ".csv" counts as having no extension, so the chosen kind's ".csv" is
    // appended.
    QTest::newRow("the extension alone is a name") << "/w/.csv" << 0 << "/w/.csv.csv" << 0;
    QTest::newRow("no kind chosen: the first") << "/w/m" << -1 << "/w/m.csv" << 0;
}

void TestPlatform::kindOfName()
{
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    QFETCH(QString, name);
    QFETCH(int, kind);
    // KindOfName is static and is tested without a platform object.
    const TPlatform::TKindName got =
        TPlatform::KindOfName(typed, QStringLiteral("CSV|*.csv|TSV|*.tsv|NumPy|*.npy|Matrix Market|*.mtx"), chosen);
    QCOMPARE(got.Name, name);
    QCOMPARE(got.Kind, kind);
}

// The real box of named answers: the answers as buttons in their order, the
// first the default; Esc and the close box answer -1.
void TestPlatform::qtChoose_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");

    QTest::newRow("Enter takes the first") << "Enter" << 0;
    QTest::newRow("the second") << "2 × 1" << 1;
    QTest::newRow("Esc") << "Esc" << -1;
    QTest::newRow("close box") << "close" << -1;
}

void TestPlatform::qtChoose()
{
    QFETCH(QString, action);
    QFETCH(int, answer);

    QString caption;
    QString text;
    QStringList shown;
    QString defaultButton;
    ModalSequence sequence({[&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box)
            return;
        caption = box->windowTitle();
        text = box->text();
        QList<QAbstractButton*> buttons;
        // Only visible buttons are collected, sorted by x, so shown lists them left to right
        // whatever the child order.
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            if (button->isVisible())
                buttons << button;
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        for (QAbstractButton* button : buttons)
            shown << button->text();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (action == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (action == QLatin1String("close"))
            box->close();
        else if (QAbstractButton* button = ButtonWithText(*box, action))
            QTest::mouseClick(button, Qt::LeftButton);
    }});

    QtPlatform platform;
    const int got = platform.Choose(QStringLiteral("Какую взять?"), QStringLiteral("Вставка"),
                                    {QStringLiteral("2 × 2"), QStringLiteral("2 × 1")});
    QCOMPARE(sequence.Done(), 1);
    QCOMPARE(sequence.Extra(), 0);
    QCOMPARE(caption, QStringLiteral("Вставка"));
    QCOMPARE(text, QStringLiteral("Какую взять?"));
    QCOMPARE(shown, (QStringList{"2 × 2", "2 × 1"}));
    QCOMPARE(defaultButton, QStringLiteral("2 × 2"));
    QCOMPARE(got, answer);
}

// The real save dialog for one of several kinds: the kind follows the
// extension typed, else the filter chosen, whose extension the name gets
// before the question about replacing a file is asked.
void TestPlatform::qtSaveFileOfKind_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("reply");   // to the replace question; empty: none expected
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("kind");

    QTest::newRow("the filter's extension") << "m" << 1 << "" << "m.npy" << 1;
    QTest::newRow("the typed extension") << "m.csv" << 1 << "" << "m.csv" << 0;
    QTest::newRow("replacing the name with the extension") << "old" << 1 << "Да" << "old.npy" << 1;
}

void TestPlatform::qtSaveFileOfKind()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, reply);
    QFETCH(QString, result);
    QFETCH(int, kind);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // With old.npy present, "old" under the NumPy filter becomes old.npy and triggers the replace
    // question.
    QFile file(dir.filePath(QStringLiteral("old.npy")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QString asked;
    QList<std::function<void(QWidget&)>> steps{[&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (!dialog)
            return;
        dialog->setDirectory(dir.path());
        // Picks the filter by index; index 1 is NumPy.
        dialog->selectNameFilter(dialog->nameFilters().value(filter));
        dialog->selectFile(typed);
        static_cast<QDialog*>(dialog)->accept();
    }};
    if (!reply.isEmpty())
        steps << [&](QWidget& modal) {
            if (auto* box = qobject_cast<QMessageBox*>(&modal))
                asked = box->text();
            if (QAbstractButton* button = ButtonWithText(modal, reply))
                QTest::mouseClick(button, Qt::LeftButton);
        };
    ModalSequence sequence(steps);

    QtPlatform platform;
    const auto got = platform.SaveFileOfKind(QStringLiteral("CSV|*.csv|NumPy|*.npy"));
    QCOMPARE(sequence.Done(), steps.size());
    QCOMPARE(sequence.Extra(), 0);
    if (!reply.isEmpty())
        QCOMPARE(asked, QStringLiteral("Файл \"old.npy\" уже существует.\nЗаменить его?"));
    // Every row expects a saved name.
    QVERIFY(got);
    QCOMPARE(QFileInfo(got->Name).absoluteFilePath(), QFileInfo(dir.filePath(result)).absoluteFilePath());
    QCOMPARE(got->Kind, kind);
}

// Long work on the real platform: quick work shows nothing, long work shows a
// progress window after half a second whose "Отмена" ends it at once, work
// that does not look at its flag is left to finish on its own, and an error
// comes back to the caller.
void TestPlatform::longWork_data()
{
    QTest::addColumn<QString>("work");   // quick, polls, ignores, throws
    QTest::addColumn<bool>("cancel");    // click "Отмена" once the window shows
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("shown");
    QTest::newRow("quick work") << "quick" << false << true << false;
    QTest::newRow("long work to its end") << "long" << false << true << true;
    // This work loops forever calling CheckCancel, so it can end only through the cancel.
    QTest::newRow("long work cancelled") << "polls" << true << false << true;
    // This work sleeps 1.5 s without checking, longer than the cancel takes to return.
    QTest::newRow("a call that cannot be stopped, cancelled") << "ignores" << true << false << true;
    QTest::newRow("an error") << "throws" << false << true << false;
}

void TestPlatform::longWork()
{
    QFETCH(QString, work);
    QFETCH(bool, cancel);
    QFETCH(bool, finished);
    QFETCH(bool, shown);
    QtPlatform platform;
    // The work owns what it touches: a cancelled one may still be running.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> job;
    if (work == QLatin1String("quick"))
        job = [ended] { *ended = true; };
    else if (work == QLatin1String("long"))
        job = [ended] {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            *ended = true;
        };
    else if (work == QLatin1String("polls"))
        job = [ended] {
            for (;;) {
                CheckCancel();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
    else if (work == QLatin1String("ignores"))
        job = [ended] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            *ended = true;
        };
    else
        job = [] { throw ERangeError(); };

    bool sawProgress = false;
    qint64 shownAt = -1;
    qint64 cancelledAt = -1;
    QElapsedTimer clock;
    clock.start();
    // RunLong blocks this function, so a timer polls the top-level widgets every 20 ms. It records
    // when the progress window first shows and clicks its button once when cancelling.
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (!progress || !progress->isVisible())
                continue;
            if (!sawProgress) {
                sawProgress = true;
                shownAt = clock.elapsed();
                QCOMPARE(progress->labelText(), QStringLiteral("Долгая работа"));
            }
            if (cancel && cancelledAt < 0) {
                cancelledAt = clock.elapsed();
                QPushButton* button = progress->findChild<QPushButton*>();
                QCOMPARE(button->text(), QStringLiteral("Отмена"));
                button->click();
            }
        }
    });
    watcher.start();
    bool result = false;
    if (work == QLatin1String("throws")) {
        QVERIFY_THROWS_EXCEPTION(ERangeError, platform.RunLong(QStringLiteral("Долгая работа"), job));
        // For the throwing row, result is set to true so it matches that row's finished value.
        result = true;
    } else {
        result = platform.RunLong(QStringLiteral("Долгая работа"), job);
    }
    const qint64 returnedAt = clock.elapsed();
    watcher.stop();
    QCOMPARE(result, finished);
    QCOMPARE(sawProgress, shown);
    if (shown)
        QVERIFY2(shownAt >= QtPlatform::kProgressDelayMs - 50, qPrintable(QString::number(shownAt)));
    if (cancel) {
        // Cancel takes effect within 0.2 s, also for work that ignores it.
        QVERIFY2(returnedAt - cancelledAt < 200, qPrintable(QString::number(returnedAt - cancelledAt)));
        if (work == QLatin1String("ignores")) {
            // Right after the cancel the ignoring work is still sleeping; it must then set ended
            // by itself within 3 s.
            QVERIFY(!*ended);
            QTRY_VERIFY_WITH_TIMEOUT(*ended, 3000);   // it ends on its own, its result dropped
        }
    }
    // The busy sign is gone on every path.
    QVERIFY(!QApplication::overrideCursor());
}

// The scripted platform runs long work at once; a queued cancel stops work
// that looks at its flag and drops work that does not.
void TestPlatform::scriptedLongWorkCancels()
{
    ScriptedPlatform platform;
    int runs = 0;
    // "a" completes normally.
    QVERIFY(platform.RunLong(QStringLiteral("a"), [&] { ++runs; }));
    platform.QueueCancel();
    // With a cancel queued, CheckCancel stops "b" before ++runs. "c" still runs to its end, but
    // its result is dropped. So runs counts "a" and "c": 2.
    QVERIFY(!platform.RunLong(QStringLiteral("b"), [&] {
        CheckCancel();
        ++runs;
    }));
    platform.QueueCancel();
    QVERIFY(!platform.RunLong(QStringLiteral("c"), [&] { ++runs; }));
    QCOMPARE(runs, 2);
    // Every title is logged in order, cancelled ones included, and the busy depth is back to zero.
    QCOMPARE(platform.LongWork(), (QStringList{"a", "b", "c"}));
    QCOMPARE(platform.BusyDepth(), 0);
}

// Work that cannot look at a cancel runs in a child process: its answer
// comes back whole, its errors keep their kind, and «Отмена» ends the child
// at once, with everything it took.
void TestPlatform::isolatedWork()
{
    QtPlatform platform;
    std::string result;
    // The result is 25 bytes with a NUL in the middle, so it must cross back by length, not up to
    // the first zero byte.
    QVERIFY(platform.RunIsolated(QStringLiteral("Долгая работа"), [] { return std::string("ответ\0целиком", 25); },
                                 result));
    QCOMPARE(result, std::string("ответ\0целиком", 25));
    // Exceptions thrown in the child come back with their own type.
    QVERIFY_THROWS_EXCEPTION(EOverflow, platform.RunIsolated(QStringLiteral("Долгая работа"), []() -> std::string {
        throw EOverflow();
    }, result));
    QVERIFY_THROWS_EXCEPTION(EListError, platform.RunIsolated(QStringLiteral("Долгая работа"), []() -> std::string {
        throw EListError(-1);
    }, result));
#ifdef Q_OS_UNIX
    // A child that takes memory and never looks at a flag.
    QTemporaryDir dir;
    // The child writes its process id to a file, so the parent can check afterwards that it is
    // gone.
    const std::string pidFile = dir.filePath(QStringLiteral("pid")).toStdString();
    QTimer watcher;
    watcher.setInterval(20);
    // The watcher clicks the progress window's button as soon as it is visible.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
                progress->findChild<QPushButton*>()->click();
    });
    watcher.start();
    const bool finished = platform.RunIsolated(QStringLiteral("Долгая работа"), [pidFile] {
        std::FILE* out = std::fopen(pidFile.c_str(), "w");
        std::fprintf(out, "%d", int(::getpid()));
        std::fclose(out);
        // The child takes 200 << 20 bytes (200 MiB) and sums them forever into a volatile, so the
        // loop has a visible effect and runs until the process is ended.
        std::vector<char> taken(size_t(200) << 20, 1);
        volatile char sink = 0;
        for (;;)
            for (const char c : taken)
                sink = char(sink + c);
        // Never reached; it gives the lambda its std::string return type.
        return std::string();
    }, result);
    watcher.stop();
    QVERIFY(!finished);
    QFile pid(QString::fromStdString(pidFile));
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const pid_t child = pid_t(pid.readAll().toInt());
    QVERIFY(child > 0);
    // kill with signal 0 fails for a process that no longer exists, but it would succeed on an
    // unreaped zombie. So -1 shows the child was both ended and waited for.
    QCOMPARE(::kill(child, 0), -1);   // gone, and reaped
#endif
    QVERIFY(!QApplication::overrideCursor());
}

// A full QApplication, since these tests create widgets and dialogs.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
