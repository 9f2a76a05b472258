// The document side of a worksheet: saving, loading, the "Файл" commands, the
// start-up load and the question before closing. No command loses work: a
// save replaces the worksheet file in one step or not at all, loading reads
// into a document of its own before anything changes here, and a question
// answered Yes whose save is left undone counts as Cancel.
#include "MainUnit.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "Cancel.h"
#include "Errors.h"
#include "FileOp.h"
#include "Platform.h"
#include "Recording.h"
#include "WorksheetFile.h"

namespace {

const QString kWorksheetFilter = QStringLiteral("Рабочий лист|*.hws");
const QString kWorksheetExt = QStringLiteral(".hws");
const QString kNewName = QStringLiteral("Новый");

QString WithExtension(const QString& path, const QString& ext)
{
    return QString::fromStdString(ChangeFileExt(path.toStdString(), ext.toStdString()));
}

} // namespace

bool TForm1::SaveWorksheet()
{
    const std::optional<QString> chosen = platform_.SaveFileName(kWorksheetFilter, kWorksheetExt);
    return chosen && SaveTo(WithExtension(*chosen, kWorksheetExt));
}

bool TForm1::SaveTo(const QString& path)
{
    if (!ConfirmSaving(path))
        return false;
    // The bytes are made here, from the document as it is; the disk takes
    // them off the window's thread, and a cancel leaves the file as it was.
    std::shared_ptr<const std::string> bytes;
    {
        TBusy busy(platform_);
        bytes = std::make_shared<const std::string>(EncodeWorksheet(document_));
    }
    if (!platform_.RunLong(QStringLiteral("Сохранение «%1»").arg(FileNamePart(path)),
                           [bytes, path] { WriteFileAtomically(*bytes, path); }))
        return false;
    document_.Stamp = StampOf(path);
    FileName = path;
    ShowFileName(FileNamePart(path));
    Modified = false;
    RememberRecent(path);
    emit Saved();
    return true;
}

bool TForm1::ConfirmSaving(const QString& path)
{
    const QString caption = QStringLiteral("Сохранение");
    // Another copy of the program, or another user, may have saved it since.
    if (ChangedOnDisk(document_.Stamp, path)
        && !platform_.Question(
            QStringLiteral("Файл \"%1\" изменён другой программой. Заменить его?").arg(FileNamePart(path)), caption))
        return false;
    const QStringList lost = TextsTheFileCannotHold(document_);
    if (lost.isEmpty())
        return true;
    constexpr int kListed = 10;
    QStringList listed;
    for (const QString& text : lost.mid(0, kListed))
        listed << QStringLiteral("«%1»").arg(text);
    if (lost.size() > kListed)
        listed << QStringLiteral("и ещё %1").arg(lost.size() - kListed);
    return platform_.Question(QStringLiteral("В файле нет места для некоторых знаков этих названий, комментариев и "
                                             "надписей: они станут знаками «?».\n\n%1\n\nСохранить всё равно?")
                                  .arg(listed.join(u'\n')),
                              caption);
}

std::optional<QString> TForm1::LoadWorksheet(const QString& path)
{
    QString chosen = path;
    if (chosen.isEmpty()) {
        const std::optional<QString> answer = platform_.OpenFileName(kWorksheetFilter);
        if (!answer)
            return std::nullopt;
        chosen = *answer;
    }
    TWorksheet loaded;
    const std::optional<QString> damage = ReadWorksheet(chosen, loaded);
    document_.Append(loaded);
    return damage;
}

std::optional<QString> TForm1::ReadWorksheet(const QString& path, TWorksheet& loaded)
{
    // Into a document of its own: a file that cannot be read changes nothing
    // here, and what reading it makes is no step here. The file is taken
    // apart off the window's thread; a cancel changes nothing either.
    // Whatever the name's extension, the worksheet file beside it is read.
    const std::string file = WithExtension(path, kWorksheetExt).toStdString();
    auto decoded = std::make_shared<std::optional<TDecodedWorksheet>>();
    if (!platform_.RunLong(QStringLiteral("Загрузка «%1»").arg(FileNamePart(path)),
                           [decoded, file] { decoded->emplace(DecodeWorksheetFile(file)); }))
        throw ECancelled();
    TUndoHistory loading;
    TSheetContext into{loaded, loading, platform_, *this};
    return AddDecoded(into, **decoded);
}

void TForm1::TakeLoaded(const QString& path, const std::optional<QString>& damage)
{
    FileName = path;
    document_.Stamp = StampOf(WithExtension(path, kWorksheetExt));
    RememberRecent(path);
    ShowFileName(FileNamePart(FileName));
    history_.Clear();
    // What was read before a damaged record is all there is: closing asks.
    Modified = damage.has_value();
    if (damage)
        platform_.ShowApplicationError(*damage);
}

std::optional<TAnswer> TForm1::AskSave()
{
    if (!Modified)
        return std::nullopt;
    const QString name = FileNamePart(FileName);
    const TAnswer answer = platform_.Confirm(QStringLiteral("Сохранить рабочий лист \"") + name + QStringLiteral("\"?"),
                                             QStringLiteral("Подтверждение"));
    // A save error ends the asking command right here, as Cancel would.
    if (answer == TAnswer::Yes && !SaveWorksheet())
        return TAnswer::Cancel;
    return answer;
}

void TForm1::N42Click()
{
    if (AskSave() == TAnswer::Cancel)
        return;
    N27Click();
    // A new worksheet has no history.
    history_.Clear();
    FileName = kNewName;
    ShowFileName(kNewName);
    Modified = false;
}

void TForm1::N38Click()
{
    // Nothing goes before the user has settled the old content and chosen a file.
    if (AskSave() == TAnswer::Cancel)
        return;
    const std::optional<QString> chosen = platform_.OpenFileName(kWorksheetFilter);
    if (chosen)
        ReplaceWith(*chosen);
}

void TForm1::ReplaceWith(const QString& path)
{
    // The file is read before anything goes: one that cannot be read leaves
    // the worksheet, its name and its history as they were.
    TWorksheet loaded;
    const std::optional<QString> damage = ReadWorksheet(path, loaded);
    N27Click();
    document_.Append(loaded);
    // The loaded worksheet starts a history of its own.
    TakeLoaded(path, damage);
}

void TForm1::SaveClick()
{
    // The worksheet's own file when it has one, or the dialog.
    if (document_.Stamp.Path.isEmpty())
        SaveWorksheet();
    else
        SaveTo(document_.Stamp.Path);
}

void TForm1::OpenRecent(const QString& path)
{
    if (!QFileInfo(WithExtension(path, kWorksheetExt)).isFile()) {
        QStringList recent = RecentFiles();
        recent.removeAll(path);
        platform_.SetSetting(QString::fromLatin1(kRecentFilesSetting), recent);
        platform_.MessageBox(QStringLiteral("Файла «%1» больше нет: он убран из списка последних файлов.").arg(path),
                             QStringLiteral("Последние файлы"), TMsgIcon::Information);
        return;
    }
    if (AskSave() == TAnswer::Cancel)
        return;
    ReplaceWith(path);
}

QStringList TForm1::RecentFiles() const
{
    return platform_.Setting(QString::fromLatin1(kRecentFilesSetting), QStringList()).toStringList();
}

void TForm1::RememberRecent(const QString& path)
{
    QStringList recent = RecentFiles();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentFilesKept)
        recent.removeLast();
    platform_.SetSetting(QString::fromLatin1(kRecentFilesSetting), recent);
}

void TForm1::N41Click()
{
    // Whatever the file added, also before a damaged record, is one step; the
    // worksheet keeps its own name.
    const int firstTile = document_.TileCount();
    const int firstLabel = document_.LabelCount();
    const std::optional<QString> chosen = platform_.OpenFileName(kWorksheetFilter);
    if (!chosen) {
        Modified = true;
        return;
    }
    const std::optional<QString> damage = LoadWorksheet(*chosen);
    RecordAdded(context_, firstTile, firstLabel, ItemStepName("N41", FileNamePart(*chosen)));
    Modified = true;
    if (damage)
        platform_.ShowApplicationError(*damage);
}

void TForm1::N37Click()
{
    SaveWorksheet();
}

void TForm1::N39Click()
{
    // The frame asks every worksheet, this one too, before the program ends.
    window()->close();
}

void TForm1::FormShow()
{
    // The test looks at the name itself; the load reads the ".hws" beside it.
    history_.Clear();
    Modified = false;
    if (!FileName.isEmpty() && QFileInfo(FileName).isFile())
        TakeLoaded(FileName, LoadWorksheet(FileName));
}

void TForm1::FormClose(TCloseAction& action)
{
    // The worksheet asked about is the one in front, so that two of the same
    // name cannot be told apart only by the question.
    if (Modified && !document_.IsEmpty())
        if (QMdiSubWindow* sub = SubWindow()) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            sub->raise();
        }
    const bool keep = Modified && !document_.IsEmpty() && AskSave() == TAnswer::Cancel;
    action = keep ? TCloseAction::None : TCloseAction::Free;
}
