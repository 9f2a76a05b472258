#include "QtPlatform.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "Cancel.h"
#include "Errors.h"
#include "RunErrorCodes.h"

#include "FileOp.h"

namespace {

// Modal boxes belong to whichever window the user is working in.
QWidget* DialogParent()
{
    return QApplication::activeWindow();
}

std::optional<QString> RunFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

void QtPlatform::PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt,
                                    const QString& initial)
{
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("ОК"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    // Plain text buttons, whatever the style likes to put on them.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        button->setIcon(QIcon());
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(kInputMaxLength);
        // Room for a 30-character answer and for the whole prompt.
        const QFontMetrics metrics(edit->font());
        edit->setMinimumWidth(std::max(metrics.horizontalAdvance(QString(kInputVisibleChars, u'0')),
                                       dialog.fontMetrics().horizontalAdvance(prompt))
                              + 2 * metrics.averageCharWidth());
    }
    dialog.adjustSize();
}

QString QtPlatform::InputBox(const QString& caption, const QString& prompt, const QString& initial)
{
    QInputDialog dialog(DialogParent());
    PrepareInputDialog(dialog, caption, prompt, initial);
    if (dialog.exec() != QDialog::Accepted)
        return initial;
    return dialog.textValue().left(kInputMaxLength);
}

void QtPlatform::MessageBox(const QString& text, const QString& caption, TMsgIcon icon)
{
    const auto qtIcon = icon == TMsgIcon::Error ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(qtIcon, caption, text, QMessageBox::Ok, DialogParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    // A result is there to be copied: its text can be selected and taken with Ctrl+C.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

TAnswer QtPlatform::Confirm(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, DialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // The whole interface is Russian, whatever the system's language.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        return TAnswer::Cancel;
    }
}

QString QtPlatform::QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> QtPlatform::OpenFileName(const QString& filter)
{
    QFileDialog dialog(DialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QtNameFilters(filter));
    return RunFileDialog(dialog);
}

QString QtPlatform::WithExtension(const QString& name, const QString& extension)
{
    if (extension.isEmpty())
        return name;
    const QString dotted = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    return QString::fromStdString(ChangeFileExt(name.toStdString(), dotted.toStdString()));
}

bool QtPlatform::Question(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, DialogParent());
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    return box.exec() == QMessageBox::Yes;
}

int QtPlatform::Choose(const QString& text, const QString& caption, const QStringList& answers)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, DialogParent());
    QList<QAbstractButton*> buttons;
    for (const QString& answer : answers)
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(static_cast<QPushButton*>(buttons.constFirst()));
    // Esc and the close box need a button to stand for them; it is not shown,
    // since "Отмена" may well be one of the answers already.
    QPushButton* escape = box.addButton(QMessageBox::Cancel);
    escape->hide();
    box.setEscapeButton(escape);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

bool QtPlatform::ConfirmReplace(const QString& fileName, const QString& caption)
{
    return Question(QStringLiteral("Файл \"%1\" уже существует.\nЗаменить его?").arg(QFileInfo(fileName).fileName()),
                    caption);
}

std::optional<QString> QtPlatform::SaveFileName(const QString& filter, const QString& defaultExtension)
{
    // The dialog itself would ask about the name as typed, before the
    // extension is settled; the question is asked here, about the name the
    // file will really have. Qt has no read-only box to hide.
    QFileDialog dialog(DialogParent(), QStringLiteral("Сохранить как"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QtNameFilters(filter));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    for (;;) {
        const std::optional<QString> chosen = RunFileDialog(dialog);
        if (!chosen)
            return std::nullopt;
        const QString name = WithExtension(*chosen, defaultExtension);
        // No: back to the dialog, as the user left it.
        if (!QFileInfo::exists(name) || ConfirmReplace(name, dialog.windowTitle()))
            return name;
    }
}

std::optional<TPlatform::TKindName> QtPlatform::SaveFileOfKind(const QString& filter)
{
    QFileDialog dialog(DialogParent(), QStringLiteral("Сохранить как"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString qtFilters = QtNameFilters(filter);
    dialog.setNameFilter(qtFilters);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList kinds = qtFilters.split(QStringLiteral(";;"));
    for (;;) {
        const std::optional<QString> chosen = RunFileDialog(dialog);
        if (!chosen)
            return std::nullopt;
        const TKindName named = KindOfName(*chosen, filter, int(kinds.indexOf(dialog.selectedNameFilter())));
        if (!QFileInfo::exists(named.Name) || ConfirmReplace(named.Name, dialog.windowTitle()))
            return named;
    }
}

QPoint QtPlatform::CursorPos()
{
    return QCursor::pos();
}

int QtPlatform::ExecDialog(QDialog& dialog)
{
    return dialog.exec();
}

void QtPlatform::BeginBusy()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPlatform::EndBusy()
{
    QApplication::restoreOverrideCursor();
}

QVariant QtPlatform::Setting(const QString& key, const QVariant& fallback)
{
    return QSettings(QStringLiteral("matrices"), QStringLiteral("matrices")).value(key, fallback);
}

QString QtPlatform::StateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void QtPlatform::SetSetting(const QString& key, const QVariant& value)
{
    QSettings(QStringLiteral("matrices"), QStringLiteral("matrices")).setValue(key, value);
}

namespace {

// What the worker thread and the window share. The worker holds it too, so
// that a cancelled call that cannot be interrupted finishes on its own.
struct TLongJob {
    std::function<void()> Work;
    std::atomic<bool> Cancel{false};
    std::exception_ptr Error;
};

// How long a cancelled call that does not look at the flag is waited for
// before it is left to finish alone.
constexpr int kCancelGraceMs = 150;

} // namespace

bool QtPlatform::RunLong(const QString& what, std::function<void()> work)
{
    auto job = std::make_shared<TLongJob>();
    job->Work = std::move(work);
    QThread* thread = QThread::create([job] {
        const TCancelScope scope(&job->Cancel);
        try {
            job->Work();
        } catch (const ECancelled&) {
        } catch (...) {
            job->Error = std::current_exception();
        }
        job->Work = nullptr;
#ifdef __GLIBC__
        // What cancelled work had taken goes back to the system, not only
        // to this thread's heap.
        if (job->Cancel)
            malloc_trim(0);
#endif
    });
    // A thread left running after a cancel deletes itself when it ends.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    bool done = false;
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, [&] {
        done = true;
        loop.quit();
    });

    TBusy busy(*this);
    thread->start();
    // Until the progress window shows, the user's input waits.
    QTimer::singleShot(kProgressDelayMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        // With it, only the window's own button (and Esc, and its close
        // box) takes any: it is modal.
        QProgressDialog progress(what, QStringLiteral("Отмена"), 0, 0, DialogParent());
        progress.setWindowTitle(QStringLiteral("Матрицы"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
            job->Cancel = true;
            // A call that does not look at the flag is left to finish alone.
            QTimer::singleShot(kCancelGraceMs, &loop, &QEventLoop::quit);
        });
        progress.show();
        loop.exec();
    }
    if (job->Cancel) {
#ifdef __GLIBC__
        // The caller lets go of what the work was given on its way out: once
        // it has, that memory goes back to the system too.
        QTimer::singleShot(0, qApp, [] { malloc_trim(0); });
#endif
        return false;
    }
    if (job->Error)
        std::rethrow_exception(job->Error);
    return true;
}

#ifdef Q_OS_UNIX

namespace {

// Writes everything, as a child about to end does.
void WriteAll(int fd, const std::string& bytes)
{
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        left -= size_t(n);
    }
}

// Reads the child's answer until it ends, looking at the cancel flag between
// waits. Owns the pipe's end and closes it.
void ReadAnswer(int fd, std::string& into)
{
    struct TClose {
        int Fd;
        ~TClose() { ::close(Fd); }
    } close{fd};
    char buffer[1 << 16];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, 20);
        CheckCancel();
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        into.append(buffer, size_t(n));
    }
}

} // namespace

bool QtPlatform::RunIsolated(const QString& what, std::function<std::string()> work, std::string& result)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return TPlatform::RunIsolated(what, std::move(work), result);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return TPlatform::RunIsolated(what, std::move(work), result);
    }
    if (child == 0) {
        // The child computes, answers through the pipe, and ends at once,
        // without any of the program's own clean-up.
        ::close(pipeFds[0]);
        std::string answer;
        try {
            answer = 'R' + work();
        } catch (const ERunError& error) {
            answer = 'E' + EncodedRunError(error);
        } catch (const std::bad_alloc&) {
            answer = 'E' + EncodedRunError(EOutOfMemory());
        } catch (...) {
            answer.clear();
        }
        WriteAll(pipeFds[1], answer);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    auto answer = std::make_shared<std::string>();
    const int readFd = pipeFds[0];
    bool done = false;
    try {
        done = RunLong(what, [readFd, answer] { ReadAnswer(readFd, *answer); });
    } catch (...) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        throw;
    }
    if (!done) {
        // «Отмена»: the child and all it took go now.
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return false;
    }
    ::waitpid(child, nullptr, 0);
    if (answer->empty())
        throw ERunError("Вычисление прервалось: отдельный процесс, в котором оно шло, завершился без ответа.");
    if (answer->front() == 'E')
        ThrowEncodedRunError(std::string_view(*answer).substr(1));
    result.assign(*answer, 1);
    return true;
}

#else

bool QtPlatform::RunIsolated(const QString& what, std::function<std::string()> work, std::string& result)
{
    return TPlatform::RunIsolated(what, std::move(work), result);
}

#endif
