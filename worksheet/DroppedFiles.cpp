#include "DroppedFiles.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QStringList DroppedFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

bool IsWorksheetFile(const QString& path)
{
    // Loading reads the name with ".hws" in lower case, whatever the case the
    // name had: where file names are case-sensitive, "a.HWS" cannot be loaded.
    const QLatin1String extension(".hws");
    return path.endsWith(extension, Qt::CaseInsensitive)
           && QFileInfo(path.chopped(extension.size()) + extension).isFile();
}
