#pragma once
// What a file of tests/data/exchange reads to, as tests/make_exchange_data.py
// wrote it in expected.txt from NumPy's, SciPy's or Python's own reading:
// the kind of reading and the doubles by rows, bit for bit.

#include <QFile>
#include <QList>
#include <QString>

#include <bit>
#include <optional>

struct TExpectedReading {
    QString Kind;   // "matrix", "skip" (labels to skip first), "refusal"
    int Rows = 0;
    int Cols = 0;
    QList<double> ByRows;
};

inline std::optional<TExpectedReading> ExpectedReading(const QString& dataFolder, const QString& name, char separator)
{
    QFile file(dataFolder + QStringLiteral("/expected.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() < 5 || fields[0].startsWith('#') || QString::fromUtf8(fields[0]) != name
            || fields[1] != QByteArray(1, separator))
            continue;
        TExpectedReading reading{QString::fromLatin1(fields[2]), fields[3].toInt(), fields[4].toInt(), {}};
        for (qsizetype k = 5; k < fields.size(); ++k)
            reading.ByRows << std::bit_cast<double>(fields[k].toULongLong(nullptr, 16));
        return reading;
    }
    return std::nullopt;
}
