#include "Records.h"

#include <cstring>

namespace {

int64_t TextBytes(const QString& text)
{
    return int64_t(text.capacity()) * int64_t(sizeof(QChar));
}

} // namespace

bool SameItems(const TSimpMatrix& a, const TSimpMatrix& b)
{
    if (a.ColCount != b.ColCount || a.RowCount != b.RowCount || a.Items.size() != b.Items.size())
        return false;
    for (size_t c = 0; c < a.Items.size(); ++c)
        if (a.Items[c].size() != b.Items[c].size()
            || std::memcmp(a.Items[c].data(), b.Items[c].data(), a.Items[c].size() * sizeof(double)) != 0)
            return false;
    // Same doubles, and the same rationals or none: copies share theirs, so
    // only a matrix computed anew has its fractions compared.
    if (a.Exact == b.Exact)
        return true;
    if (!a.Exact || !b.Exact)
        return false;
    const auto texts = [](const TSimpMatrix& data) {
        TMatrix shell;
        shell.Data.ColCount = data.ColCount;
        shell.Data.RowCount = data.RowCount;
        shell.Data.Exact = data.Exact;
        return shell.ExactTexts();
    };
    return texts(a) == texts(b);
}

int64_t RecordBytes(const TTileRecord& record, bool withItems)
{
    const TSimpMatrix& data = record.Matrix.Data;
    int64_t bytes = int64_t(sizeof(TTileRecord)) + TextBytes(record.Name) + TextBytes(record.Comment);
    if (withItems) {
        bytes += int64_t(data.Items.capacity() * sizeof(data.Items[0]));
        for (const auto& column : data.Items)
            bytes += int64_t(column.capacity() * sizeof(double));
        // Rationals: a numerator and a denominator of a few words each.
        if (data.Exact)
            bytes += int64_t(data.ColCount) * int64_t(data.RowCount) * 32;
    }
    return bytes;
}

int64_t RecordBytes(const TLabelRecord& record)
{
    return int64_t(sizeof(TLabelRecord)) + TextBytes(record.Text);
}
