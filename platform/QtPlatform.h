#pragma once
// The real modal services, on Qt's standard dialogs. The only code of the
// program that opens QInputDialog, QMessageBox or QFileDialog or reads the
// mouse position.

#include "Platform.h"

class QtPlatform : public TPlatform {
public:
    QString InputBox(const QString& caption, const QString& prompt, const QString& initial) override;
    void MessageBox(const QString& text, const QString& caption, TMsgIcon icon) override;
    TAnswer Confirm(const QString& text, const QString& caption) override;
    std::optional<QString> OpenFileName(const QString& filter) override;
    std::optional<QString> SaveFileName(const QString& filter, const QString& defaultExtension) override;
    QPoint CursorPos() override;
    int ExecDialog(QDialog& dialog) override;

    // "Description|*.ext|Other|*.o" becomes "Description (*.ext);;Other (*.o)".
    static QString QtNameFilters(const QString& filter);
};
