/*
 * One table of file kinds feeds the suffix test, the open dialog's filter and the listed patterns,
 * so a kind added to kKinds shows in all three.
 */
#include "MatrixFileKinds.h"

#include <QStringList>

namespace {

struct TKind {
    const char* Description;
    const char* Extension;
};

// Plain text first: the import's own file.
const TKind kKinds[] = {
    {"Текстовые файлы", ".txt"},
    {"CSV", ".csv"},
    {"TSV", ".tsv"},
    {"NumPy", ".npy"},
    {"Matrix Market", ".mtx"},
};

QStringList Patterns()
{
    QStringList patterns;
    for (const TKind& kind : kKinds)
        patterns << QLatin1Char('*') + QLatin1String(kind.Extension);
    return patterns;
}

} // namespace

// Matches by suffix with case ignored, so "A.CSV" counts.
bool IsMatrixFile(const QString& path)
{
    for (const TKind& kind : kKinds)
        if (path.endsWith(QLatin1String(kind.Extension), Qt::CaseInsensitive))
            return true;
    return false;
}

// Pairs of description and pattern joined by '|': plain text first, then one entry matching every
// kind, then the rest in table order.
QString MatrixFileFilter()
{
    QStringList filter;
    const auto add = [&filter](const TKind& kind) {
        filter << QString::fromUtf8(kind.Description) << QLatin1Char('*') + QLatin1String(kind.Extension);
    };
    add(kKinds[0]);
    filter << QStringLiteral("Файлы матриц") << Patterns().join(QLatin1Char(';'));
    for (size_t k = 1; k < std::size(kKinds); ++k)
        add(kKinds[k]);
    return filter.join(QLatin1Char('|'));
}

QString MatrixFilePatterns()
{
    return Patterns().join(QStringLiteral(", "));
}
