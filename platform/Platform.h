#pragma once
// Our stand-in for the modal services of a desktop toolkit: input box,
// message boxes, confirmation, file dialogs, the mouse position, modal
// dialogs, and the application error box with the guard that every user
// command runs inside. QtPlatform is the real one; ScriptedPlatform answers
// from a queue for tests. Windows receive a reference to one of them.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

enum class TMsgIcon { Information, Error };
enum class TAnswer { Yes, No, Cancel };

class TPlatform {
public:
    // Uninstalls the engine message handler if this platform installed it.
    virtual ~TPlatform();

    static constexpr int kInputMaxLength = 255;

    // One-line input box. OK returns the edited text (at most 255 characters),
    // Cancel returns `initial` unchanged.
    virtual QString InputBox(const QString& caption, const QString& prompt, const QString& initial) = 0;

    // A text, a caption, an icon and an OK button; waits until closed.
    virtual void MessageBox(const QString& text, const QString& caption, TMsgIcon icon) = 0;

    // Yes / No / Cancel confirmation with a question mark; Yes is the default
    // button, and Esc or the box's close button answers Cancel.
    virtual TAnswer Confirm(const QString& text, const QString& caption) = 0;

    // A Yes/No question with a warning sign, No the default and answered by
    // Esc: for steps that replace or lose something. True for Yes.
    virtual bool Question(const QString& text, const QString& caption) = 0;

    // A question with named answers (the two readings of a text: "2 × 2",
    // "2 × 1"), the first the default. Returns the index of the answer
    // chosen, or -1 when the box is closed or Esc pressed.
    virtual int Choose(const QString& text, const QString& caption, const QStringList& answers) = 0;

    // File dialogs; `filter` is "Description|*.ext". Empty optional when cancelled.
    virtual std::optional<QString> OpenFileName(const QString& filter) = 0;
    // The save dialog gives the name chosen `defaultExtension` (".hws"), if
    // one is given: the text from the last "." of the name's last component is
    // replaced by it, or it is appended when there is no ".". The question
    // before replacing an existing file is asked for the name returned, never
    // for the name as typed.
    virtual std::optional<QString> SaveFileName(const QString& filter, const QString& defaultExtension) = 0;

    // The save dialog for a file of one of several kinds, `filter` naming each
    // with its one extension ("CSV|*.csv|NumPy|*.npy"). The name chosen keeps
    // an extension of one of the kinds, and that is its kind; any other name
    // gets the extension of the kind chosen in the dialog (see KindOfName).
    // The question before replacing an existing file is asked for the name
    // returned.
    struct TKindName {
        QString Name;
        int Kind = 0;   // the index of the kind in `filter`, from 0
    };
    virtual std::optional<TKindName> SaveFileOfKind(const QString& filter) = 0;
    // The rule of SaveFileOfKind: `typed` as chosen, `chosenKind` the kind
    // chosen in the dialog. An extension of one of the kinds, in any case,
    // names that kind; otherwise the chosen kind's extension is appended.
    static TKindName KindOfName(const QString& typed, const QString& filter, int chosenKind);

    // The mouse position in screen coordinates.
    virtual QPoint CursorPos() = 0;

    // Shows a dialog modally and waits for it to close; returns its result.
    virtual int ExecDialog(QDialog& dialog) = 0;

    // A busy sign (the wait cursor) while a computation runs; calls nest.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}

    // Long work: runs `work` off the window's thread under the busy sign, with
    // the engine's cancel flag set for it (Cancel.h). When it takes longer
    // than about half a second, a progress window titled `what` offers
    // "Отмена"; the window keeps repainting meanwhile and takes no other input.
    // Returns true when the work ran to its end. False when the user
    // cancelled: the work may still be running (a call that cannot be
    // interrupted), so it must own everything it touches, and its result is
    // to be dropped. An error the work throws is thrown here.
    virtual bool RunLong(const QString& what, std::function<void()> work) = 0;

    // Work that cannot look at the cancel flag (a FLINT call on a large exact
    // matrix), run where a cancel ends it at once and gives its memory back:
    // the real platform runs it in a child process of the program where the
    // system has one, and kills the child on «Отмена». `work` hands its result
    // over as bytes. True, with `result`, when it ran to its end; false when
    // cancelled. A run-time error it throws is thrown here, of the same kind.
    // This default, and the scripted platform, run it as long work.
    virtual bool RunIsolated(const QString& what, std::function<std::string()> work, std::string& result);

    // The program's remembered choices (the cell digits, recent files ...):
    // kept for the user between runs by the real platform, in memory by the
    // scripted one, so tests never touch the user's own.
    virtual QVariant Setting(const QString& key, const QVariant& fallback) = 0;
    virtual void SetSetting(const QString& key, const QVariant& value) = 0;
    // The folder of the user's state that is no document (autosaved copies).
    virtual QString StateFolder() = 0;

    // The application's standard error box: title "Матрицы", error icon, OK.
    void ShowApplicationError(const QString& text);

    // Runs one user command. A run-time error ends it and is shown in the
    // application error box, explained (ErrorTexts.h) and naming `what`, the
    // command's caption, when there is one; it never crosses the event loop.
    // Long work the user cancelled (ECancelled) ends it quietly. Returns
    // whether the command ran to its end.
    bool Guard(const std::function<void()>& command, const QString& what = {});

    // Routes the engine's own message boxes to MessageBox (error icon).
    void InstallEngineMessageHandler();
};

// The busy sign for the lifetime of a scope, errors included.
class TBusy {
public:
    explicit TBusy(TPlatform& platform) : platform_(platform) { platform_.BeginBusy(); }
    ~TBusy() { platform_.EndBusy(); }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TPlatform& platform_;
};
