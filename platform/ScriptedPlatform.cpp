/*
 * Provides modal services for tests. Each Queue method appends a prepared answer to the queue of
 * its kind, and each prompt method logs what it asked in prompts_ and takes the front answer
 * through Take. An empty queue records the prompt in unanswered_ and throws EUnansweredPrompt, and
 * Problems reports those prompts together with answers never taken. Message boxes are only logged,
 * cursor positions fall back to a fixed point, and RunLong runs the work on the calling thread
 * under a cancel scope.
 */
#include "ScriptedPlatform.h"

#include <atomic>

#include "Cancel.h"

void ScriptedPlatform::QueueInput(const QString& text) { inputs_.emplace_back(text); }
void ScriptedPlatform::QueueInputCancel() { inputs_.emplace_back(std::nullopt); }
void ScriptedPlatform::QueueConfirm(TAnswer answer) { confirms_.push_back(answer); }
void ScriptedPlatform::QueueOpenFile(const std::optional<QString>& fileName) { openFiles_.push_back(fileName); }
void ScriptedPlatform::QueueSaveFile(const std::optional<QString>& fileName) { saveFiles_.push_back(fileName); }
void ScriptedPlatform::QueueCursorPos(const QPoint& pos) { cursorPositions_.push_back(pos); }
void ScriptedPlatform::QueueDialog(DialogScript script) { dialogs_.push_back(std::move(script)); }
void ScriptedPlatform::QueueChoice(int answer) { choices_.push_back(answer); }
void ScriptedPlatform::QueueSaveFileOfKind(const std::optional<QString>& typed, int chosenKind)
{
    // A cancelled dialog is stored as nullopt; otherwise the typed name and chosen kind are kept
    // together, e.g. ("a", 2).
    kindFiles_.push_back(typed ? std::optional(std::pair(*typed, chosenKind)) : std::nullopt);
}
void ScriptedPlatform::SetCursorPos(const QPoint& pos) { fixedCursorPos_ = pos; }

QStringList ScriptedPlatform::Pending() const
{
    QStringList pending;
    // Adds one line per non-empty queue, e.g. "2 unused choice(s)". Empty queues add nothing, so
    // an empty list means every answer was used.
    auto count = [&pending](std::size_t n, const char* what) {
        if (n > 0)
            pending << QStringLiteral("%1 unused %2").arg(n).arg(QLatin1String(what));
    };
    count(inputs_.size(), "input answer(s)");
    count(confirms_.size(), "confirmation answer(s)");
    count(openFiles_.size(), "open-file answer(s)");
    count(saveFiles_.size(), "save-file answer(s)");
    count(cursorPositions_.size(), "cursor position(s)");
    count(dialogs_.size(), "dialog script(s)");
    count(choices_.size(), "choice(s)");
    count(kindFiles_.size(), "save-file-of-kind answer(s)");
    return pending;
}

QString ScriptedPlatform::Problems() const
{
    QStringList problems;
    for (const QString& prompt : unanswered_)
        problems << QStringLiteral("unanswered: ") + prompt;
    // Unanswered prompts come first, then unused answers, all joined by "; ". If nothing went
    // wrong the result is an empty string.
    problems << Pending();
    return problems.join(QStringLiteral("; "));
}

// Queued answers, unanswered prompts and busyDepth_ are left as they are, so a busy sign that is
// still open stays balanced.
void ScriptedPlatform::ClearLog()
{
    messages_.clear();
    prompts_.clear();
    busyPeriods_ = 0;
}

// The prompt is remembered before the throw, so Problems still reports it even if the test catches
// the exception.
void ScriptedPlatform::Fail(const QString& what)
{
    unanswered_ << what;
    throw EUnansweredPrompt(what.toStdString());
}

// Answers leave each queue first in, first out. Queues are per kind, so answers of different kinds
// never affect each other's order.
template <class T> T ScriptedPlatform::Take(std::deque<T>& queue, const QString& what)
{
    if (queue.empty())
        Fail(what);
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

QString ScriptedPlatform::InputBox(const QString& caption, const QString& prompt, const QString& initial)
{
    prompts_.push_back({TPromptKind::Input, caption, prompt, initial});
    const auto answer = Take(inputs_, QStringLiteral("input box \"%1\" / \"%2\"").arg(caption, prompt));
    // A cancelled input returns the initial text; an answer longer than kInputMaxLength is cut to
    // that length.
    return answer ? answer->left(kInputMaxLength) : initial;
}

void ScriptedPlatform::MessageBox(const QString& text, const QString& caption, TMsgIcon icon)
{
    messages_.push_back({text, caption, icon});
}

bool ScriptedPlatform::Question(const QString& text, const QString& caption)
{
    prompts_.push_back({TPromptKind::Question, caption, text, {}});
    // Shares the confirmation queue with Confirm; only TAnswer::Yes gives true.
    return Take(confirms_, QStringLiteral("question \"%1\" / \"%2\"").arg(caption, text)) == TAnswer::Yes;
}

TAnswer ScriptedPlatform::Confirm(const QString& text, const QString& caption)
{
    prompts_.push_back({TPromptKind::Confirm, caption, text, {}});
    return Take(confirms_, QStringLiteral("confirmation \"%1\" / \"%2\"").arg(caption, text));
}

int ScriptedPlatform::Choose(const QString& text, const QString& caption, const QStringList& answers)
{
    // The answers are logged joined by '|', e.g. "Yes|No".
    prompts_.push_back({TPromptKind::Choice, caption, text, answers.join(QLatin1Char('|'))});
    const int answer = Take(choices_, QStringLiteral("choice \"%1\" / \"%2\"").arg(caption, text));
    // An answer outside -1..answers.size()-1 is handled like an unanswered prompt and throws. With
    // two answers, 2 is refused and -1 passes.
    if (answer < -1 || answer >= answers.size())
        Fail(QStringLiteral("choice %1 of %2 answers to \"%3\"").arg(answer).arg(answers.size()).arg(text));
    return answer;
}

std::optional<QString> ScriptedPlatform::OpenFileName(const QString& filter)
{
    prompts_.push_back({TPromptKind::OpenFile, {}, filter, {}});
    return Take(openFiles_, QStringLiteral("open-file dialog \"%1\"").arg(filter));
}

std::optional<QString> ScriptedPlatform::SaveFileName(const QString& filter, const QString& defaultExtension)
{
    prompts_.push_back({TPromptKind::SaveFile, {}, filter, defaultExtension});
    return Take(saveFiles_, QStringLiteral("save-file dialog \"%1\"").arg(filter));
}

std::optional<TPlatform::TKindName> ScriptedPlatform::SaveFileOfKind(const QString& filter)
{
    prompts_.push_back({TPromptKind::SaveFile, {}, filter, {}});
    const auto answer = Take(kindFiles_, QStringLiteral("save-file dialog \"%1\"").arg(filter));
    if (!answer)
        return std::nullopt;
    // KindOfName builds the returned name from the typed one, the filter and the chosen kind.
    return KindOfName(answer->first, filter, answer->second);
}

// Queued positions are used once each, in order; after they run out, every call returns the fixed
// position.
QPoint ScriptedPlatform::CursorPos()
{
    if (cursorPositions_.empty())
        return fixedCursorPos_;
    const QPoint pos = cursorPositions_.front();
    cursorPositions_.pop_front();
    return pos;
}

int ScriptedPlatform::ExecDialog(QDialog& dialog)
{
    prompts_.push_back({TPromptKind::Dialog, dialog.windowTitle(),
                        QString::fromLatin1(dialog.metaObject()->className()), {}});
    const DialogScript script =
        Take(dialogs_, QStringLiteral("dialog \"%1\"").arg(dialog.windowTitle()));
    // Shown as a real modal dialog would be, but the script runs instead of
    // an event loop of its own.
    dialog.setResult(0);
    // The result is reset to 0 just before showing, so a script that hides the dialog itself
    // reports 0 rather than an earlier result.
    dialog.show();
    int code = 0;
    try {
        code = script(dialog);
    } catch (...) {
        // A throwing script still hides the dialog before the exception goes on.
        dialog.hide();
        throw;
    }
    // done closes the dialog with the script's code; if the script already closed it, the result
    // it set stands.
    if (dialog.isVisible())
        dialog.done(code);
    return dialog.result();
}

bool ScriptedPlatform::RunLong(const QString& what, std::function<void()> work)
{
    longWork_ << what;
    // Only this call consumes a queued cancel: the flag starts set and the count drops by one.
    std::atomic<bool> cancel{cancels_ > 0};
    if (cancels_ > 0)
        --cancels_;
    TBusy busy(*this);
    const TCancelScope scope(&cancel);
    try {
        // A cancellation exception ends the work quietly, while other exceptions reach the caller.
        // The result is false whenever the flag is set, even if the work ran to its end.
        work();
    } catch (const ECancelled&) {
    }
    return !cancel;
}

void ScriptedPlatform::BeginBusy()
{
    // Only the outermost BeginBusy starts a new period. For example, Begin, Begin, End, End counts
    // one period.
    if (busyDepth_++ == 0)
        ++busyPeriods_;
}

void ScriptedPlatform::EndBusy()
{
    --busyDepth_;
}
