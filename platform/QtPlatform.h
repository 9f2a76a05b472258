#pragma once
// The real modal services, on Qt's standard dialogs. The only code of the
// program that opens QInputDialog, QMessageBox or QFileDialog or reads the
// mouse position.

#include "Platform.h"

class QInputDialog;

class QtPlatform : public TPlatform {
public:
    QString InputBox(const QString& caption, const QString& prompt, const QString& initial) override;
    void MessageBox(const QString& text, const QString& caption, TMsgIcon icon) override;
    TAnswer Confirm(const QString& text, const QString& caption) override;
    bool Question(const QString& text, const QString& caption) override;
    int Choose(const QString& text, const QString& caption, const QStringList& answers) override;
    std::optional<QString> OpenFileName(const QString& filter) override;
    std::optional<QString> SaveFileName(const QString& filter, const QString& defaultExtension) override;
    std::optional<TKindName> SaveFileOfKind(const QString& filter) override;
    QPoint CursorPos() override;
    int ExecDialog(QDialog& dialog) override;
    void BeginBusy() override;
    void EndBusy() override;
    bool RunLong(const QString& what, std::function<void()> work) override;
    bool RunIsolated(const QString& what, std::function<std::string()> work, std::string& result) override;
    // How long long work runs before the progress window shows.
    static constexpr int kProgressDelayMs = 500;
    QVariant Setting(const QString& key, const QVariant& fallback) override;
    void SetSetting(const QString& key, const QVariant& value) override;
    QString StateFolder() override;

    // The input box as InputBox shows it: wide enough for its prompt and
    // kInputVisibleChars characters of answer, plain buttons.
    static constexpr int kInputVisibleChars = 30;
    static void PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt,
                                   const QString& initial);

    // "Description|*.ext|Other|*.o" becomes "Description (*.ext);;Other (*.o)".
    static QString QtNameFilters(const QString& filter);

    // The name the save dialog returns: `extension` (with or without its dot)
    // replaces the text from the last "." of the last path component, or is
    // appended when there is none; an empty extension changes nothing.
    static QString WithExtension(const QString& name, const QString& extension);

private:
    // Asks whether an existing file may be replaced; No is the default.
    bool ConfirmReplace(const QString& fileName, const QString& caption);
};
