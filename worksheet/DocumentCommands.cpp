// The document side of a worksheet: saving, loading, the "Файл" commands, the
// start-up load and the question before closing. No command loses work: a
// save replaces the worksheet file in one step or not at all, the
// intermediate files never lie beside the user's files, and a question
// answered Yes whose save is left undone counts as Cancel.
#include "MainUnit.h"

#include <QFileInfo>
#include <QWidget>

#include "AtomicReplace.h"
#include "Errors.h"
#include "FileOp.h"
#include "Platform.h"
#include "PrivateFolder.h"
#include "Surface.h"
#include "UndoHistory.h"

namespace {

const QString kWorksheetFilter = QStringLiteral("Рабочий лист|*.hws");
const QString kWorksheetExt = QStringLiteral(".hws");
const QString kNewName = QStringLiteral("Новый");

// Names inside the private folder; packing adds section.tmp1 and section.tmp2.
const QString kMatrixSection = QStringLiteral("section.tmpm");
const QString kLabelSection = QStringLiteral("section.tmpl");
const QString kContainer = QStringLiteral("worksheet.hws");

QString WithExtension(const QString& path, const QString& ext)
{
    return QString::fromStdString(ChangeFileExt(path.toStdString(), ext.toStdString()));
}

// Reads a section file of the private folder. Its errors name that file,
// which the user never sees; they are told about the worksheet file instead.
template <class Read> void ReadSection(const QString& section, const QString& worksheet, const QString& part,
                                       Read read)
{
    try {
        read();
    } catch (const ERunError& error) {
        const std::string quoted = '"' + section.toStdString() + '"';
        std::string text = error.what();
        const size_t at = text.find(quoted);
        if (at == std::string::npos)
            throw;
        text.replace(at, quoted.size(), '"' + worksheet.toStdString() + "\" (" + part.toStdString() + ')');
        throw ERunError(text);
    }
}

} // namespace

bool TForm1::SaveWorksheet()
{
    const std::optional<QString> chosen = platform_.SaveFileName(kWorksheetFilter, kWorksheetExt);
    if (!chosen)
        return false;
    const QString path = WithExtension(*chosen, kWorksheetExt);

    const TPrivateFolder folder;
    const QString matrices = folder.File(kMatrixSection);
    const QString labels = folder.File(kLabelSection);
    const QString container = folder.File(kContainer);
    WriteMatrices(matrices);
    WriteLabels(labels);
    PackFiles(matrices.toStdString(), labels.toStdString(), container.toStdString());
    ReplaceFileAtomically(container, path);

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
    // What a file brings is no step of its own; "Подгрузить..." makes it one.
    const TUndoHistory::TPause noSteps(*history_);
    // Whatever the name's extension, the worksheet file beside it is read.
    const QString worksheet = WithExtension(chosen, kWorksheetExt);

    const TPrivateFolder folder;
    const QString matrices = folder.File(kMatrixSection);
    const QString labels = folder.File(kLabelSection);
    UnpackFiles(worksheet.toStdString(), matrices.toStdString(), labels.toStdString());
    // Labels first, matrices second; both add to what the worksheet holds.
    ReadSection(labels, worksheet, QStringLiteral("раздел меток"), [&] { ReadLabels(labels); });
    ReadSection(matrices, worksheet, QStringLiteral("раздел матриц"), [&] { ReadMatrices(matrices); });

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
    history_->Clear();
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
    history_->Clear();
    LoadWorksheet(*chosen);
    Modified = false;
}

void TForm1::N41Click()
{
    // Whatever the file added, also when reading it failed halfway, is one step.
    const int firstTile = MatrixList.Count();
    const int firstLabel = LabelList.Count();
    const auto record = [&] {
        RecordAdded(firstTile, firstLabel, ItemStepName("N41", FileNamePart(FileName)));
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
    history_->Clear();
    Modified = false;
}

void TForm1::FormClose(TCloseAction& action)
{
    const bool keep = Modified && !surface_->Items().isEmpty() && AskSave() == TAnswer::Cancel;
    action = keep ? TCloseAction::None : TCloseAction::Free;
}
