/*
 * Offers the save formats as one dialog filter and writes a tile's matrix in the format the user
 * picks. The filter is built from kSaveKinds, and the kind the dialog returns indexes that same
 * array, so the filter and the chosen format always agree. The write runs as long work on the
 * tile's matrix. The writer runs twice: first into a byte counter, then into the file replacement,
 * which needs the total size before any bytes arrive.
 */
#include "MatrixFileSave.h"

#include <QStringList>

#include "ComputePaths.h"
#include "Matrix.h"
#include "MatrixWriting.h"
#include "NumberFormat.h"
#include "Platform.h"
#include "SafeFile.h"
#include "Texts.h"
#include "Worksheet.h"

namespace {

// One offered format: the description the dialog shows and the format the writer is given.
struct TSaveKind {
    const char* Description;
    TFileFormat Format;
};

// The dialog's kinds follow this order, and SaveTileToFile indexes this array by the chosen kind.
// Reordering entries therefore changes which format each choice writes.
const TSaveKind kSaveKinds[] = {
    {"CSV", TFileFormat::Csv},
    {"TSV", TFileFormat::Tsv},
    {"NumPy", TFileFormat::Npy},
    {"Matrix Market", TFileFormat::MatrixMarket},
    {"LaTeX", TFileFormat::Latex},
    {"Markdown", TFileFormat::Markdown},
};

} // namespace

QString MatrixSaveFilter()
{
    QStringList filter;
    // Each kind adds a description followed by its pattern, such as "CSV" and then "*" with the
    // format's extension; joined with '|', these pairs make the filter.
    for (const TSaveKind& kind : kSaveKinds)
        filter << QString::fromUtf8(kind.Description)
               << QLatin1Char('*') + QString::fromStdString(FileExtension(kind.Format));
    return filter.join(QLatin1Char('|'));
}

void SaveTileToFile(TSheetContext& context, int index)
{
    // No answer means the dialog was cancelled, and nothing is written.
    const std::optional<TPlatform::TKindName> chosen = context.Platform.SaveFileOfKind(MatrixSaveFilter());
    if (!chosen)
        return;
    // The chosen kind is a position in kSaveKinds, so it must be below the array's six entries.
    const TFileFormat format = kSaveKinds[chosen->Kind].Format;
    // The safe write needs the size first: the writer runs once to count the
    // bytes and once to write them, so a large matrix is never held as text.
    Computed(
        context.Platform, QStringLiteral("Сохранение «%1»").arg(FileNamePart(chosen->Name)),
        context.Sheet.Tile(index).Matrix,
        [format, path = chosen->Name, separator = DecimalSeparator()](TMatrix& m) {
            int64_t size = 0;
            // The counting pass only adds up lengths. It uses the same format and separator as the
            // real pass, so the size matches the bytes written.
            WriteMatrixFile(m, format, separator, [&size](const char*, size_t count) { size += int64_t(count); });
            ReplaceFileSafely(path, size, [&](TByteSink& sink) {
                WriteMatrixFile(m, format, separator,
                                [&sink](const char* bytes, size_t count) { sink.Write(bytes, count); });
            });
            return true;
        },
        false);
}
