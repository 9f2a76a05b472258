// The "Файл" commands, the start-up load and the question before closing:
// each is one call of the document's file operations (FileCommands.h), with
// what only the window knows (the dialogs' answers come through the platform).
#include "SheetCommands.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "FileCommands.h"
#include "MainUnit.h"
#include "Platform.h"
#include "Surface.h"

namespace {
const QString kWorksheetFilter = QStringLiteral("Рабочий лист|*.hws");
} // namespace

void TSheetCommands::N42Click()
{
    NewWorksheet(doc_.Context);
    view_.KeepFocus();
}

void TSheetCommands::N38Click()
{
    // Nothing goes before the user has settled the old content and chosen a file.
    if (AskSave(doc_.Context) == TAnswer::Cancel)
        return;
    if (const std::optional<QString> chosen = view_.Platform().OpenFileName(kWorksheetFilter))
        OpenWorksheet(doc_.Context, *chosen);
    view_.KeepFocus();
}

void TSheetCommands::N41Click()
{
    const std::optional<QString> chosen = view_.Platform().OpenFileName(kWorksheetFilter);
    if (!chosen) {
        // Cancelled, it still counts as a change.
        doc_.History.MarkTouched();
        return;
    }
    AppendWorksheet(doc_.Context, *chosen, ItemStepName("N41", FileNamePart(*chosen)));
}

void TSheetCommands::N37Click()
{
    SaveWorksheetAs(doc_.Context);
}

void TSheetCommands::SaveClick()
{
    SaveWorksheet(doc_.Context);
}

void TSheetCommands::N39Click()
{
    // The frame asks every worksheet, this one too, before the program ends.
    view_.window()->close();
}

void TSheetCommands::N27Click()
{
    ClearWorksheet(doc_.Context, QStringLiteral("Очистить"));
    // Labels on their way out go now, with anything else left on the surface.
    for (QWidget* item : view_.Surface()->AllItems())
        delete item;
    view_.KeepFocus();
}

void TSheetCommands::OpenRecent(const QString& path)
{
    TPlatform& platform = view_.Platform();
    if (!QFileInfo(WorksheetPathOf(path)).isFile()) {
        QStringList recent = RecentFiles(platform);
        recent.removeAll(path);
        platform.SetSetting(QString::fromLatin1(kRecentFilesSetting), recent);
        platform.MessageBox(QStringLiteral("Файла «%1» больше нет: он убран из списка последних файлов.").arg(path),
                            QStringLiteral("Последние файлы"), TMsgIcon::Information);
        return;
    }
    if (AskSave(doc_.Context) == TAnswer::Cancel)
        return;
    OpenWorksheet(doc_.Context, path);
    view_.KeepFocus();
}

bool TForm1::SaveWorksheet()
{
    return SaveWorksheetAs(doc_.Context);
}

std::optional<QString> TForm1::LoadWorksheet(const QString& path)
{
    return OpenWorksheet(doc_.Context, path);
}

std::optional<TAnswer> TForm1::AskSave()
{
    return ::AskSave(doc_.Context);
}

void TForm1::FormShow()
{
    // The test looks at the name itself; the load reads the ".hws" beside it.
    doc_.History.SetClean();
    if (!FileName.isEmpty() && QFileInfo(FileName).isFile())
        OpenWorksheet(doc_.Context, FileName);
}

void TForm1::FormClose(TCloseAction& action)
{
    const bool close = MayClose(doc_.Context, [this] {
        if (QMdiSubWindow* sub = SubWindow()) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            sub->raise();
        }
    });
    action = close ? TCloseAction::Free : TCloseAction::None;
}
