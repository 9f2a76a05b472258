#include "FileCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRect>

#include <algorithm>
#include <memory>

#include "Cancel.h"
#include "DocumentFile.h"
#include "Errors.h"
#include "FileOp.h"
#include "Recording.h"
#include "SafeFile.h"
#include "Texts.h"
#include "UndoHistory.h"
#include "UndoSteps.h"
#include "Worksheet.h"
#include "WorksheetFile.h"

namespace {

const QString kWorksheetFilter = QStringLiteral("Рабочий лист|*.hws");
const QString kWorksheetExt = QStringLiteral(".hws");
// Room left between what a worksheet holds and a group appended below it.
constexpr int kAppendGap = 16;
// How long a save waits for another copy of the program to finish saving the same file.
constexpr int kTurnWaitMs = 5000;

// The file taken apart off the window's thread; a cancel changes nothing.
TLoadedRecords ReadRecords(TSheetContext& context, const QString& path)
{
    const std::string file = WorksheetPathOf(path).toStdString();
    auto decoded = std::make_shared<std::optional<TDecodedWorksheet>>();
    try {
        if (!context.Platform.RunLong(QStringLiteral("Загрузка «%1»").arg(FileNamePart(path)),
                                      [decoded, file] { decoded->emplace(DecodeWorksheetFile(file)); }))
            throw ECancelled();
    } catch (const ERangeError& error) {
        // A length or a count beyond what the file can hold: the file is damaged.
        throw ERunError(QStringLiteral("Файл \"%1\" не прочитан: он повреждён (%2). Откройте другую его копию.")
                            .arg(QString::fromStdString(file), QString::fromUtf8(error.what()))
                            .toStdString());
    }
    return LoadedRecords(**decoded, [&context] { return context.Host.CursorToClient(context.Platform.CursorPos()); });
}

// Every tile and label off the worksheet, in the order that puts them back.
std::vector<TItemSlot> TakeAll(TWorksheet& sheet)
{
    std::vector<TItemSlot> removed;
    for (int i = sheet.LabelCount() - 1; i >= 0; --i)
        removed.push_back(TakeItem(sheet, TItemKind::Label, i));
    for (int i = sheet.TileCount() - 1; i >= 0; --i)
        removed.push_back(TakeItem(sheet, TItemKind::Tile, i));
    return removed;
}

void PutIn(TWorksheet& sheet, TLoadedRecords& loaded)
{
    // Above everything already here, in the file's own order.
    for (TLabelRecord& label : loaded.Labels)
        sheet.Insert(sheet.LabelCount(), std::move(label));
    for (TTileRecord& tile : loaded.Tiles)
        sheet.Insert(sheet.TileCount(), std::move(tile));
}

// Moves the incoming records below what the worksheet holds when any of them
// would cover a tile or label there.
void PlaceBelow(TSheetContext& context, TLoadedRecords& incoming)
{
    const TWorksheet& sheet = context.Sheet;
    std::vector<QRect> here;
    QRect bounds;
    for (int i = 0; i < sheet.TileCount(); ++i)
        here.push_back(QRect(sheet.Tile(i).Pos, context.Host.TileExtent(sheet.Tile(i).Matrix)));
    for (int i = 0; i < sheet.LabelCount(); ++i)
        here.push_back(QRect(sheet.Label(i).Pos, context.Host.LabelExtent(sheet.Label(i).Text)));
    for (const QRect& rect : here)
        bounds |= rect;
    std::vector<QRect> coming;
    for (const TTileRecord& tile : incoming.Tiles)
        coming.push_back(QRect(tile.Pos, context.Host.TileExtent(tile.Matrix)));
    for (const TLabelRecord& label : incoming.Labels)
        coming.push_back(QRect(label.Pos, context.Host.LabelExtent(label.Text)));
    const bool covers = std::any_of(coming.begin(), coming.end(), [&](const QRect& rect) {
        return rect.intersects(bounds)
               && std::any_of(here.begin(), here.end(), [&](const QRect& other) { return rect.intersects(other); });
    });
    if (!covers)
        return;
    int top = coming.front().top();
    for (const QRect& rect : coming)
        top = std::min(top, rect.top());
    const QPoint shift(0, bounds.bottom() + 1 + kAppendGap - top);
    for (TTileRecord& tile : incoming.Tiles)
        tile.Pos += shift;
    for (TLabelRecord& label : incoming.Labels)
        label.Pos += shift;
}

void ShowDamage(TSheetContext& context, const TLoadedRecords& loaded)
{
    if (loaded.Damage)
        context.Platform.ShowApplicationError(*loaded.Damage);
    if (loaded.Notice)
        context.Platform.MessageBox(*loaded.Notice, QStringLiteral("Загрузка"), TMsgIcon::Information);
}

QString WithExtension(const QString& path, const QString& ext)
{
    return QString::fromStdString(ChangeFileExt(path.toStdString(), ext.toStdString()));
}

const QString kSaveCaption = QStringLiteral("Сохранение");

// Saves of one file take turns across copies of the program: a lock beside
// the file, taken over when the copy that held it is gone. Without it the
// save does not go on, and the user is told who holds it. A folder where no
// lock can be made is no folder a save could write either: the save goes
// on and says why it fails. False when another copy holds the turn.
bool TakeTurn(TSheetContext& context, const QString& path, std::unique_ptr<QLockFile>& turn)
{
    const QFileInfo file(ReplacedFile(path));
    auto lock = std::make_unique<QLockFile>(file.dir().filePath(QLatin1Char('.') + file.fileName() + QStringLiteral(".lock")));
    lock->setStaleLockTime(0);
    if (lock->tryLock(kTurnWaitMs)) {
        turn = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return true;
    qint64 pid = 0;
    QString host;
    QString program;
    lock->getLockInfo(&pid, &host, &program);
    context.Platform.MessageBox(
        QStringLiteral("Файл \"%1\" сейчас сохраняет другая копия программы (процесс %2 на компьютере «%3»). "
                       "Сохраните ещё раз через несколько секунд.")
            .arg(FileNamePart(path))
            .arg(pid)
            .arg(host),
        kSaveCaption, TMsgIcon::Error);
    return false;
}

// The questions before a save: the file changed by another program, a file
// that is read-only, and texts the file cannot hold. False when the user
// keeps the file as it is.
bool ConfirmSaving(TSheetContext& context, const QString& path)
{
    TPlatform& platform = context.Platform;
    const QString& caption = kSaveCaption;
    // Another copy of the program, or another user, may have saved it since.
    if (ChangedOnDisk(context.File.Stamp(), path)
        && !platform.Question(
            QStringLiteral("Файл \"%1\" изменён другой программой. Заменить его?").arg(FileNamePart(path)), caption))
        return false;
    // Its owner made it read-only: a save would replace it all the same.
    const QFileInfo replaced(ReplacedFile(path));
    if (replaced.exists() && (!replaced.isWritable() || !replaced.permissions().testFlag(QFileDevice::WriteOwner))
        && !platform.Question(
            QStringLiteral("Файл \"%1\" только для чтения. Всё равно заменить его?").arg(FileNamePart(path)), caption))
        return false;
    const QStringList lost = TextsTheFileCannotHold(context.Sheet);
    if (lost.isEmpty())
        return true;
    constexpr int kListed = 10;
    QStringList listed;
    for (const QString& text : lost.mid(0, kListed))
        listed << QStringLiteral("«%1»").arg(text);
    if (lost.size() > kListed)
        listed << QStringLiteral("и ещё %1").arg(lost.size() - kListed);
    return platform.Question(QStringLiteral("В файле нет места для некоторых знаков этих названий, комментариев и "
                                            "надписей: они станут знаками «?».\n\n%1\n\nСохранить всё равно?")
                                 .arg(listed.join(u'\n')),
                             caption);
}

} // namespace

QStringList RecentFiles(TPlatform& platform)
{
    return platform.Setting(QString::fromLatin1(kRecentFilesSetting), QStringList()).toStringList();
}

void RememberRecent(TPlatform& platform, const QString& path)
{
    QStringList recent = RecentFiles(platform);
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentFilesKept)
        recent.removeLast();
    platform.SetSetting(QString::fromLatin1(kRecentFilesSetting), recent);
}

QString WorksheetPathOf(const QString& path)
{
    return WithExtension(path, kWorksheetExt);
}

std::optional<QString> OpenWorksheet(TSheetContext& context, const QString& path)
{
    // Read whole before anything goes: a file that cannot be read leaves the
    // worksheet, its name and its history as they were.
    TLoadedRecords loaded = ReadRecords(context, path);
    {
        const TWorksheet::TBatch batch(context.Sheet);
        context.History.EndEdit();
        TakeAll(context.Sheet);
        PutIn(context.Sheet, loaded);
    }
    context.History.Clear();
    context.File.SetFile(path, StampOf(WorksheetPathOf(path)));
    RememberRecent(context.Platform, path);
    // What was read before a damaged record is all there is: closing asks.
    if (loaded.Damage)
        context.History.MarkTouched();
    else
        context.History.SetClean();
    ShowDamage(context, loaded);
    return loaded.Damage;
}

std::optional<QString> AppendWorksheet(TSheetContext& context, const QString& path, const QString& step)
{
    if (context.Sheet.IsEmpty() && context.History.IsClean() && context.History.Count() == 0)
        return OpenWorksheet(context, path);
    TLoadedRecords loaded = ReadRecords(context, path);
    PlaceBelow(context, loaded);
    const int firstTile = context.Sheet.TileCount();
    const int firstLabel = context.Sheet.LabelCount();
    {
        const TWorksheet::TBatch batch(context.Sheet);
        PutIn(context.Sheet, loaded);
    }
    // Whatever the file added, also before a damaged record, is one step.
    RecordAdded(context, firstTile, firstLabel, step);
    context.History.MarkTouched();
    ShowDamage(context, loaded);
    return loaded.Damage;
}

void ClearWorksheet(TSheetContext& context, const QString& step)
{
    // The tile being edited goes too: its edit is a step of its own. The
    // step of clearing keeps every tile and label with its place.
    context.History.EndEdit();
    std::vector<TItemSlot> removed;
    {
        const TWorksheet::TBatch batch(context.Sheet);
        removed = TakeAll(context.Sheet);
    }
    RecordRemoved(context, std::move(removed), step);
    context.History.MarkTouched();
}

void NewWorksheet(TSheetContext& context)
{
    if (AskSave(context) == TAnswer::Cancel)
        return;
    {
        const TWorksheet::TBatch batch(context.Sheet);
        context.History.EndEdit();
        TakeAll(context.Sheet);
    }
    // A new worksheet has no history and no file.
    context.History.Clear();
    context.History.SetClean();
    context.File.Forget();
}

bool SaveWorksheetTo(TSheetContext& context, const QString& path)
{
    // Everything from the question about the file on disk to the news of
    // the save happens in this copy's turn.
    std::unique_ptr<QLockFile> turn;
    if (!TakeTurn(context, path, turn) || !ConfirmSaving(context, path))
        return false;
    // The bytes are made here, from the document as it is; the disk takes
    // them off the window's thread, and a cancel leaves the file as it was.
    std::shared_ptr<const std::string> bytes;
    {
        TBusy busy(context.Platform);
        bytes = std::make_shared<const std::string>(EncodeWorksheet(context.Sheet));
    }
    if (!context.Platform.RunLong(QStringLiteral("Сохранение «%1»").arg(FileNamePart(path)),
                                  [bytes, path] { ReplaceFileSafely(path, *bytes); }))
        return false;
    context.History.SetClean();
    context.File.NoteSaved(path, StampOf(path));
    RememberRecent(context.Platform, path);
    return true;
}

bool SaveWorksheetAs(TSheetContext& context)
{
    const std::optional<QString> chosen = context.Platform.SaveFileName(kWorksheetFilter, kWorksheetExt);
    return chosen && SaveWorksheetTo(context, WorksheetPathOf(*chosen));
}

bool SaveWorksheet(TSheetContext& context)
{
    if (!context.File.HasFile())
        return SaveWorksheetAs(context);
    return SaveWorksheetTo(context, context.File.Path());
}

std::optional<TAnswer> AskSave(TSheetContext& context)
{
    if (context.History.IsClean())
        return std::nullopt;
    const QString name = FileNamePart(context.File.Name());
    const TAnswer answer = context.Platform.Confirm(
        QStringLiteral("Сохранить рабочий лист \"") + name + QStringLiteral("\"?"), QStringLiteral("Подтверждение"));
    // A worksheet that has a file is saved to it, as "Сохранить" does; a save
    // error or a cancelled dialog ends the asking command, as Cancel would.
    if (answer == TAnswer::Yes && !SaveWorksheet(context))
        return TAnswer::Cancel;
    return answer;
}

bool MayClose(TSheetContext& context, const std::function<void()>& bringToFront)
{
    if (context.History.IsClean() || context.Sheet.IsEmpty())
        return true;
    // The worksheet asked about is the one in front, so that two of the same
    // name cannot be told apart only by the question.
    bringToFront();
    return AskSave(context) != TAnswer::Cancel;
}

void RestoreWorksheet(TSheetContext& context, const QString& copyPath, const QString& name)
{
    TLoadedRecords loaded = ReadRecords(context, copyPath);
    {
        const TWorksheet::TBatch batch(context.Sheet);
        context.History.EndEdit();
        TakeAll(context.Sheet);
        PutIn(context.Sheet, loaded);
    }
    context.History.Clear();
    context.History.MarkTouched();
    // A worksheet that had a file keeps it: a save goes there again.
    if (QFileInfo(WorksheetPathOf(name)).isFile())
        context.File.SetFile(name, StampOf(WorksheetPathOf(name)));
    else
        context.File.SetName(name);
    ShowDamage(context, loaded);
}
