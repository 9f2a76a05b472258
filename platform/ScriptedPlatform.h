#pragma once
// Modal services for tests: every answer comes from a queue prepared by the
// test, and every box and prompt is logged. A prompt that finds no answer
// throws EUnansweredPrompt (not a run-time error, so TPlatform::Guard lets it
// through and the test fails at once) and is remembered in Unanswered().

#include "Platform.h"

#include <QDialog>
#include <QHash>
#include <QTemporaryDir>
#include <QStringList>

#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

class EUnansweredPrompt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A message box that was shown.
struct TShownMessage {
    QString Text;
    QString Caption;
    TMsgIcon Icon;
};

enum class TPromptKind { Input, Confirm, Question, OpenFile, SaveFile, Dialog, Choice };

// A prompt that asked for an answer. Text is the input box's prompt, the
// confirmation's or the choice's text, the file dialog's filter or the
// dialog's class name; Initial is the input box's initial text, the default
// extension, or the choice's answers joined by '|'.
struct TShownPrompt {
    TPromptKind Kind;
    QString Caption;
    QString Text;
    QString Initial;
};

class ScriptedPlatform : public TPlatform {
public:
    // Acts on the shown dialog (select, click...). When it returns with the
    // dialog still open, the dialog is closed with the returned code.
    using DialogScript = std::function<int(QDialog&)>;

    // Answers, each used once, in the order queued (one queue per kind).
    void QueueInput(const QString& text);
    void QueueInputCancel();
    void QueueConfirm(TAnswer answer);
    void QueueOpenFile(const std::optional<QString>& fileName);   // nullopt: cancelled
    void QueueSaveFile(const std::optional<QString>& fileName);   // nullopt: cancelled
    void QueueCursorPos(const QPoint& pos);
    void QueueDialog(DialogScript script);
    // The index of the answer Choose returns; -1: the box closed, Esc.
    void QueueChoice(int answer);
    // SaveFileOfKind's answer: the name as typed and the kind chosen in the
    // dialog, KindOfName making the name returned; nullopt: cancelled.
    void QueueSaveFileOfKind(const std::optional<QString>& typed, int chosenKind = 0);

    // The position CursorPos returns when none is queued; (0, 0) at first.
    void SetCursorPos(const QPoint& pos);

    const std::vector<TShownMessage>& Messages() const { return messages_; }
    const std::vector<TShownPrompt>& Prompts() const { return prompts_; }
    // Prompts that found no answer queued.
    const QStringList& Unanswered() const { return unanswered_; }
    // Queued answers nobody asked for.
    QStringList Pending() const;
    // Empty when every prompt was answered and every answer used; otherwise
    // says what went wrong, for QVERIFY2.
    QString Problems() const;
    void ClearLog();

    // Busy periods begun and how deep the busy sign is nested now.
    int BusyPeriods() const { return busyPeriods_; }
    int BusyDepth() const { return busyDepth_; }

    QString InputBox(const QString& caption, const QString& prompt, const QString& initial) override;
    void MessageBox(const QString& text, const QString& caption, TMsgIcon icon) override;
    TAnswer Confirm(const QString& text, const QString& caption) override;
    // Answered from the confirmation queue: Yes is true, anything else false.
    bool Question(const QString& text, const QString& caption) override;
    int Choose(const QString& text, const QString& caption, const QStringList& answers) override;
    std::optional<QString> OpenFileName(const QString& filter) override;
    std::optional<QString> SaveFileName(const QString& filter, const QString& defaultExtension) override;
    std::optional<TKindName> SaveFileOfKind(const QString& filter) override;
    QPoint CursorPos() override;
    int ExecDialog(QDialog& dialog) override;
    void BeginBusy() override;
    void EndBusy() override;
    // Runs the work at once on the calling thread. After QueueCancel the next
    // long work starts with its flag set, as if the user had cancelled at once:
    // the engine stops at its first look, and work that does not look runs to
    // its end and is dropped all the same.
    bool RunLong(const QString& what, std::function<void()> work) override;
    void QueueCancel() { ++cancels_; }
    // The long work asked for, by its titles.
    const QStringList& LongWork() const { return longWork_; }
    QVariant Setting(const QString& key, const QVariant& fallback) override { return settings_.value(key, fallback); }
    void SetSetting(const QString& key, const QVariant& value) override { settings_.insert(key, value); }
    // A folder of its own, gone with the platform, unless a test names one.
    QString StateFolder() override { return stateFolder_.isEmpty() ? ownState_.path() : stateFolder_; }
    void SetStateFolder(const QString& folder) { stateFolder_ = folder; }

private:
    [[noreturn]] void Fail(const QString& what);
    template <class T> T Take(std::deque<T>& queue, const QString& what);

    std::deque<std::optional<QString>> inputs_;   // nullopt: Cancel
    std::deque<TAnswer> confirms_;
    std::deque<std::optional<QString>> openFiles_;
    std::deque<std::optional<QString>> saveFiles_;
    std::deque<QPoint> cursorPositions_;
    std::deque<DialogScript> dialogs_;
    std::deque<int> choices_;
    std::deque<std::optional<std::pair<QString, int>>> kindFiles_;
    QPoint fixedCursorPos_;

    std::vector<TShownMessage> messages_;
    std::vector<TShownPrompt> prompts_;
    QStringList unanswered_;
    int busyPeriods_ = 0;
    int busyDepth_ = 0;
    QHash<QString, QVariant> settings_;
    QTemporaryDir ownState_;
    QString stateFolder_;
    int cancels_ = 0;
    QStringList longWork_;
};
