/*
 * Encodes and decodes the matrix section. Writing pairs a matrix's elements with the name, comment
 * and position to store, and MatrixSectionSize predicts the bytes AppendMatrixSection adds, so a
 * buffer is reserved once. Reading checks each record's sizes against the bytes left before
 * building a TMatrix. It fills the matrix column by column and passes it to the callback, so
 * earlier records survive a later failure. Both directions poll CheckCancel once per record.
 */
#include "MatrixSection.h"

#include <algorithm>
#include <limits>

#include "Cancel.h"
#include "Errors.h"
#include "FileDamage.h"
#include "LittleEndian.h"
#include "SectionLayout.h"
#include "ShortText.h"

namespace {

// Elements a record holds: none when either size is 0 or less.
int64_t ElementCount(int32_t cols, int32_t rows)
{
    // Widening before multiplying keeps the largest int32 sizes from overflowing. A zero or
    // negative size gives no elements, so the record holds only its fixed part.
    return cols > 0 && rows > 0 ? int64_t(cols) * int64_t(rows) : 0;
}

int32_t CheckedCount(size_t n)
{
    // The count field is an int32, so a longer list cannot be written.
    if (n > size_t(std::numeric_limits<int32_t>::max()))
        throw ERangeError();
    return int32_t(n);
}

} // namespace

TMatrixRecordOut RecordOutOf(const TSimpMatrix& matrix)
{
    return {&matrix, matrix.Name, matrix.Comment, matrix.Left, matrix.Top};
}

void AppendMatrixRecord(std::string& out, const TMatrixRecordOut& record)
{
    const TSimpMatrix& matrix = *record.Items;
    AppendI32LE(out, matrix.ColCount);
    AppendI32LE(out, matrix.RowCount);
    const int64_t elements = ElementCount(matrix.ColCount, matrix.RowCount);
    size_t at = out.size();
    // All element bytes are sized at once. With no elements the outer loop does not run, so Items
    // is never indexed.
    out.resize(at + size_t(elements * kElementSize));
    auto* p = reinterpret_cast<unsigned char*>(out.data()) + at;
    for (int32_t c = 0; c < matrix.ColCount && elements > 0; ++c) {
        const std::vector<double>& column = matrix.Items[size_t(c)];
        for (int32_t r = 0; r < matrix.RowCount; ++r, p += kElementSize)
            StoreU64LE(p, std::bit_cast<uint64_t>(column[size_t(r)]));
    }
    AppendShortText(out, record.Name);
    AppendShortText(out, record.Comment);
    AppendI32LE(out, record.Left);
    AppendI32LE(out, record.Top);
}

void AppendMatrixRecord(std::string& out, const TSimpMatrix& matrix)
{
    AppendMatrixRecord(out, RecordOutOf(matrix));
}

std::string EncodeMatrixSection(const std::vector<const TSimpMatrix*>& matrices)
{
    std::vector<TMatrixRecordOut> records;
    records.reserve(matrices.size());
    for (const TSimpMatrix* matrix : matrices)
        records.push_back(RecordOutOf(*matrix));
    std::string out;
    out.reserve(size_t(MatrixSectionSize(records)));
    AppendMatrixSection(out, records);
    return out;
}

void AppendMatrixSection(std::string& out, const std::vector<TMatrixRecordOut>& records)
{
    AppendI32LE(out, CheckedCount(records.size()));
    for (const TMatrixRecordOut& record : records) {
        CheckCancel();
        AppendMatrixRecord(out, record);
    }
}

int64_t MatrixSectionSize(const std::vector<TMatrixRecordOut>& records)
{
    // A 3 x 2 matrix adds 528 + 6 * 8 = 576 bytes, so a section holding only it is 580 bytes.
    int64_t size = kCountFieldSize;
    for (const TMatrixRecordOut& record : records)
        size += kMatrixRecordFixedSize + ElementCount(record.Items->ColCount, record.Items->RowCount) * kElementSize;
    return size;
}

void DecodeMatrixSection(std::string_view bytes, const TDamageSource& sourceName,
                         const std::function<void(TMatrix&)>& onMatrix)
{
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int64_t size = int64_t(bytes.size());
    if (size < kCountFieldSize)
        throw EFileDamaged::MatrixCountCut(sourceName, size);
    const int32_t count = LoadI32LE(data);
    int64_t offset = kCountFieldSize;
    if (count <= 0)
        return;
    // A count the bytes cannot hold is said as such, but only where the
    // records run out: the whole ones before are kept. Records are handed
    // over one at a time, so a count costs no memory of its own.
    const int64_t afterCount = size - offset;
    // Every record takes at least 528 bytes, so this count is known to be wrong before any record
    // is read.
    const bool countTooLarge = count > afterCount / kMatrixRecordFixedSize;

    int64_t emptyLines = 0;
    for (int32_t record = 1; record <= count; ++record) {
        CheckCancel();
        const int64_t remaining = size - offset;
        if (remaining < kMatrixSizesSize) {
            if (countTooLarge)
                throw EFileDamaged::MatrixCountTooLarge(sourceName, count, afterCount);
            throw EFileDamaged::MatrixSizesCut(sourceName, record, offset, remaining);
        }
        const unsigned char* p = data + offset;
        const int32_t cols = LoadI32LE(p);
        const int32_t rows = LoadI32LE(p + 4);
        const int64_t elements = ElementCount(cols, rows);
        // Dividing the remainder instead of multiplying the elements cannot overflow. With 600
        // bytes left, 72 remain after the fixed 528 and hold 9 elements, so a 3 x 4 record is cut.
        if (remaining < kMatrixRecordFixedSize || elements > (remaining - kMatrixRecordFixedSize) / kElementSize) {
            if (countTooLarge && remaining < kMatrixRecordFixedSize)
                throw EFileDamaged::MatrixCountTooLarge(sourceName, count, afterCount);
            throw EFileDamaged::MatrixRecordCut(sourceName, record, offset, cols, rows, remaining);
        }
        // The sizes are refused before SetSize allocates anything.
        if (!SizeLimitMessage(cols, rows).empty())
            throw EFileDamaged::MatrixTooLarge(sourceName, record, offset, cols, rows);
        // Empty matrices cost no bytes here, so their own budget holds them.
        if ((cols == 0 || rows == 0) && (emptyLines += std::max(cols, rows)) > kMaxEmptyLines)
            throw EFileDamaged::EmptyBeyondBudget(sourceName, record, offset);

        TMatrix matrix;
        matrix.SetSize(cols, rows);
        p += kMatrixSizesSize;
        for (int32_t c = 0; c < cols && elements > 0; ++c) {
            std::vector<double>& column = matrix.Data.Items[size_t(c)];
            for (int32_t r = 0; r < rows; ++r, p += kElementSize)
                column[size_t(r)] = LoadDoubleLE(p);
        }
        matrix.Data.Name = LoadShortText(p);
        matrix.Data.Comment = LoadShortText(p + kShortTextSize);
        p += 2 * kShortTextSize;
        matrix.Data.Left = LoadI32LE(p);
        matrix.Data.Top = LoadI32LE(p + 4);
        // The offset moves only after the whole record is read, so a later error names where its
        // own record starts.
        offset += kMatrixRecordFixedSize + elements * kElementSize;
        onMatrix(matrix);
    }
}
