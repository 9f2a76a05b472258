// The document side of a worksheet: saving, loading, the "Файл" commands, the
// start-up load and the question before closing. No command loses work: a
// save replaces the worksheet file in one step or not at all, loading reads
// into a document of its own before anything changes here, and a question
// answered Yes whose save is left undone counts as Cancel.
#include "MainUnit.h"

#include <QFileInfo>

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
    if (!chosen)
        return false;
    const QString path = WithExtension(*chosen, kWorksheetExt);
    {
        TBusy busy(platform_);
        WriteWorksheetFile(document_, path);
    }
    FileName = path;
    ShowFileName(FileNamePart(path));
    Modified = false;
    return true;
}

void TForm1::LoadWorksheet(const QString& path)
{
    QString chosen = path;
    if (chosen.isEmpty()) {
        const std::optional<QString> answer = platform_.OpenFileName(kWorksheetFilter);
        if (!answer)
            return;
        chosen = *answer;
    }
    FileName = chosen;
    // The file is read into a document of its own, which this one takes over
    // as far as it got: the records before a damaged one stay. Its steps are
    // no steps here; "Подгрузить..." makes the whole load one.
    TWorksheet loaded;
    TUndoHistory loading;
    TSheetContext into{loaded, loading, platform_, *this};
    const auto takeOver = [&] {
        if (loaded.IsEmpty())
            return;
        document_.Append(loaded);
        Modified = true;
    };
    try {
        TBusy busy(platform_);
        // Whatever the name's extension, the worksheet file beside it is read.
        ReadWorksheetFile(into, WithExtension(chosen, kWorksheetExt));
    } catch (...) {
        takeOver();
        throw;
    }
    takeOver();
    ShowFileName(FileNamePart(FileName));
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
    if (!chosen)
        return;
    N27Click();
    // The loaded worksheet starts a history of its own.
    history_.Clear();
    LoadWorksheet(*chosen);
    Modified = false;
}

void TForm1::N41Click()
{
    // Whatever the file added, also when reading it failed halfway, is one step.
    const int firstTile = document_.TileCount();
    const int firstLabel = document_.LabelCount();
    const auto record = [&] {
        RecordAdded(context_, firstTile, firstLabel, ItemStepName("N41", FileNamePart(FileName)));
    };
    try {
        LoadWorksheet(QString());
    } catch (...) {
        record();
        throw;
    }
    record();
    Modified = true;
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
    if (!FileName.isEmpty() && QFileInfo(FileName).isFile())
        LoadWorksheet(FileName);
    history_.Clear();
    Modified = false;
}

void TForm1::FormClose(TCloseAction& action)
{
    const bool keep = Modified && !document_.IsEmpty() && AskSave() == TAnswer::Cancel;
    action = keep ? TCloseAction::None : TCloseAction::Free;
}
