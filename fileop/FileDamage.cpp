/*
 * Builds the text of every EFileDamaged as a Russian sentence. Prefix names the file, and the part
 * when one is given, and each factory then adds what was found and at which offset. Byte counts
 * pass through Bytes for the right plural form, and section numbers pass through SectionOrdinal.
 * The cut-field messages share FieldCut's layout of offset, bytes left and full field size. Size
 * limits come from named layout and matrix constants, so the messages follow those constants.
 */
#include "FileDamage.h"

#include "Matrix.h"
#include "SectionLayout.h"

namespace {

std::string Prefix(const TDamageSource& source)
{
    // An empty Part leaves only the quoted path before the word for damaged.
    const std::string part = source.Part.empty() ? std::string() : " (" + source.Part + ")";
    return "Файл \"" + source.Path + "\"" + part + " повреждён: ";
}

// "1 байт", "2 байта", "5 байт", "11 байт", "21 байт" ...
std::string Bytes(int64_t n)
{
    // For example, 22 has last 2 and lastTwo 22, which gives "байта". 12 has lastTwo 12 and keeps
    // "байт", and 5 and 21 keep "байт" as well.
    const int64_t last = n % 10;
    const int64_t lastTwo = n % 100;
    const char* word = "байт";
    if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14))
        word = "байта";
    return std::to_string(n) + " " + word;
}

// Any section number other than 1 is named as the second.
const char* SectionOrdinal(int section) { return section == 1 ? "первого" : "второго"; }

EFileDamaged FieldCut(const TDamageSource& path, const std::string& field, int64_t offset, int64_t remaining,
                      int64_t size)
{
    // The field text names the cut field, size is the full width that field needs, and remaining
    // is what the file still had.
    return EFileDamaged(Prefix(path) + field + " по смещению " + std::to_string(offset) +
                        " обрезано: осталось " + Bytes(remaining) + " из " + std::to_string(size) + ".");
}

} // namespace

EFileDamaged EFileDamaged::LengthFieldCut(const TDamageSource& path, int section, int64_t offset, int64_t remaining)
{
    // The length field needs kLengthFieldSize bytes, and offset is where that field began.
    return FieldCut(path, std::string("поле длины ") + SectionOrdinal(section) + " раздела", offset, remaining,
                    kLengthFieldSize);
}

EFileDamaged EFileDamaged::NegativeLength(const TDamageSource& path, int section, int64_t offset, int64_t length)
{
    return EFileDamaged(Prefix(path) + "длина " + SectionOrdinal(section) + " раздела в поле по смещению " +
                        std::to_string(offset) + " отрицательна (" + std::to_string(length) + ").");
}

EFileDamaged EFileDamaged::SectionCut(const TDamageSource& path, int section, int64_t offset, int64_t length,
                                      int64_t remaining)
{
    // Here offset is where the section's own bytes start, after its length field, as the caller
    // passes it.
    return EFileDamaged(Prefix(path) + (section == 1 ? "первый" : "второй") + " раздел по смещению " +
                        std::to_string(offset) + " должен занимать " + Bytes(length) +
                        ", а до конца файла осталось " + Bytes(remaining) + ".");
}

EFileDamaged EFileDamaged::MatrixCountCut(const TDamageSource& path, int64_t remaining)
{
    // The matrix count is the first field of its bytes, so the offset given is always 0.
    return FieldCut(path, "поле числа матриц", 0, remaining, kCountFieldSize);
}

EFileDamaged EFileDamaged::MatrixCountTooLarge(const TDamageSource& path, int32_t count, int64_t remaining)
{
    // kMatrixRecordFixedSize is the least that one record can take, so this many records would
    // need more bytes than remain.
    return EFileDamaged(Prefix(path) + "число матриц " + std::to_string(count) +
                        " не помещается в оставшиеся " + Bytes(remaining) + ": запись матрицы занимает не менее " +
                        Bytes(kMatrixRecordFixedSize) + ".");
}

EFileDamaged EFileDamaged::MatrixSizesCut(const TDamageSource& path, int32_t record, int64_t offset,
                                          int64_t remaining)
{
    return FieldCut(path, "поле размеров матрицы № " + std::to_string(record), offset, remaining,
                    kMatrixSizesSize);
}

EFileDamaged EFileDamaged::MatrixRecordCut(const TDamageSource& path, int32_t record, int64_t offset, int32_t cols,
                                           int32_t rows, int64_t remaining)
{
    return EFileDamaged(Prefix(path) + "запись матрицы № " + std::to_string(record) + " по смещению " +
                        std::to_string(offset) + " (" + std::to_string(cols) + " × " + std::to_string(rows) +
                        ") не помещается в оставшиеся " + Bytes(remaining) + ".");
}

EFileDamaged EFileDamaged::MatrixTooLarge(const TDamageSource& path, int32_t record, int64_t offset, int32_t cols,
                                          int32_t rows)
{
    // The message states rows first and then columns, while the parameters come in cols, rows
    // order.
    return EFileDamaged(Prefix(path) + "запись матрицы № " + std::to_string(record) + " по смещению " +
                        std::to_string(offset) + " задаёт " + std::to_string(rows) + " строк и " +
                        std::to_string(cols) + " столбцов, а в матрице их не бывает больше " +
                        std::to_string(kMaxRows) + " и " + std::to_string(kMaxColumns) + ".");
}

EFileDamaged EFileDamaged::EmptyBeyondBudget(const TDamageSource& path, int32_t record, int64_t offset)
{
    // kMaxEmptyLines bounds the rows and columns of all the worksheet's empty matrices taken
    // together.
    return EFileDamaged(Prefix(path) + "запись матрицы № " + std::to_string(record) + " по смещению " +
                        std::to_string(offset) + " — пустая матрица сверх предела: у пустых матриц листа вместе не " +
                        "бывает больше " + std::to_string(kMaxEmptyLines) + " строк и столбцов.");
}
