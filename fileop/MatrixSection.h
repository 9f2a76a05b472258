#pragma once
// The matrix section in memory: a record count (int32) and one record per
// matrix: ColCount, RowCount, the elements column by column as doubles, Name,
// Comment (256-byte texts), Left, Top. All little-endian.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FileDamage.h"
#include "Matrix.h"

// One record as the file holds it: the elements and sizes of `Items`, and the
// texts and position given beside them (a worksheet keeps those in its own
// records, not in the matrix).
struct TMatrixRecordOut {
    const TSimpMatrix* Items = nullptr;
    std::string Name;      // UTF-8
    std::string Comment;   // UTF-8
    int32_t Left = 0;
    int32_t Top = 0;
};
// A matrix that carries its own texts and position, as the engine's are.
TMatrixRecordOut RecordOutOf(const TSimpMatrix& matrix);

// Appends the record of one matrix.
void AppendMatrixRecord(std::string& out, const TMatrixRecordOut& record);
void AppendMatrixRecord(std::string& out, const TSimpMatrix& matrix);

// The whole section: the count and every record.
std::string EncodeMatrixSection(const std::vector<const TSimpMatrix*>& matrices);
// The same, appended to `out`, and its size in bytes beforehand: a large
// worksheet is then built in the one buffer it is written from.
void AppendMatrixSection(std::string& out, const std::vector<TMatrixRecordOut>& records);
int64_t MatrixSectionSize(const std::vector<TMatrixRecordOut>& records);

// Reads the records in order and hands each complete one to onMatrix, so the
// caller keeps what it made of earlier records when a later one fails.
// Before anything is allocated, the count and each record's sizes are checked
// against the bytes that remain; a section too short for them gives
// EFileDamaged naming the record (sourceName names the file in the message).
// A size of 0 or less reads no elements; a negative size is refused by
// TMatrix::SetSize with its range error. Columns without rows, which cost
// memory but no bytes, share the budget kMaxEmptyLines; every size keeps
// the engine's limits (Matrix.h).
void DecodeMatrixSection(std::string_view bytes, const TDamageSource& sourceName,
                         const std::function<void(TMatrix&)>& onMatrix);
