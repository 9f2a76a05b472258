#pragma once
// The life of a worksheet with its file: opening, appending, clearing,
// saving and the question before closing, on the document. No command loses
// work: a file is read whole into records of its own before anything here
// changes, a save replaces the file in one step or not at all, and a question
// answered Yes whose save is left undone counts as Cancel. The window calls
// these and shows what they change; it writes no document field itself.

#include <QString>
#include <QStringList>

#include <optional>

#include "Platform.h"
#include "SheetContext.h"

// Where the list of the files opened or saved last is kept, and how many.
inline constexpr const char* kRecentFilesSetting = "recentFiles";
inline constexpr int kRecentFilesKept = 8;
QStringList RecentFiles(TPlatform& platform);

// The file of `path` that a worksheet is read from and saved to: the path
// with its extension made ".hws".
QString WorksheetPathOf(const QString& path);

// The worksheet becomes the file's content alone (the start-up file,
// "Загрузить...", a recent file): read off the window's thread, put in
// without a question or a step, with a history of its own and as saved. A
// damaged record keeps the records before it, leaves the worksheet modified
// and is shown in the application's error box; its message comes back. A
// file that cannot be read, or a cancel, throws and changes nothing.
std::optional<QString> OpenWorksheet(TSheetContext& context, const QString& path);

// "Подгрузить...": the file's labels and tiles are added after the
// worksheet's own, moved as a group below what is there when they would cover
// it, as one step named `step`; the worksheet keeps its name. Into an empty,
// unmodified worksheet the file is opened instead (no step). A damaged record
// as for OpenWorksheet.
std::optional<QString> AppendWorksheet(TSheetContext& context, const QString& path, const QString& step);

// "Очистить": every tile and label goes, as one step; the worksheet is
// modified even when it was empty. An edit in progress is a step of its own.
void ClearWorksheet(TSheetContext& context, const QString& step);

// "Новый": asks to save a modified worksheet; unless that is cancelled, the
// worksheet is emptied, with no history, no file and the name "Новый".
void NewWorksheet(TSheetContext& context);

// Saves to `path` (its extension already ".hws"): asks first when the file
// changed on disk since this worksheet read or wrote it, and when texts are
// beyond what the file can hold. True when the file was written; the
// worksheet is then saved and belongs to that file.
bool SaveWorksheetTo(TSheetContext& context, const QString& path);
// "Сохранить...": asks for a name.
bool SaveWorksheetAs(TSheetContext& context);
// "Сохранить": to the worksheet's own file without a dialog, when it has one.
bool SaveWorksheet(TSheetContext& context);

// The question before a modified worksheet is left: none when it is not
// modified; Yes only when the save completed (to its own file when it has
// one), so that a save left undone counts as Cancel.
std::optional<TAnswer> AskSave(TSheetContext& context);
// Whether the worksheet may close: a modified one that holds something asks
// first. `bringToFront` runs before the question.
bool MayClose(TSheetContext& context, const std::function<void()>& bringToFront);

// A recovery copy opened in place of the content, under the name the
// worksheet had (`name`, empty for a new one), modified: the copy is no file
// of the user's. When that name is a worksheet file on disk, the worksheet
// belongs to it again, and a plain save goes there.
void RestoreWorksheet(TSheetContext& context, const QString& copyPath, const QString& name);

// The file goes to the top of the recent files.
void RememberRecent(TPlatform& platform, const QString& path);
