#pragma once
// The one error a damaged worksheet file gives: what is wrong and where, in
// the user's language. Every message that reports damage is built here.

#include <cstdint>
#include <string>

#include "Errors.h"

// What a damage message names: a file, and which part of it when the bytes
// are one section of a worksheet file read from memory.
struct TDamageSource {
    TDamageSource(const std::string& path, const std::string& part = {}) : Path(path), Part(part) {}
    TDamageSource(const char* path) : Path(path) {}
    std::string Path;
    std::string Part;
};

class EFileDamaged : public ERunError {
public:
    using ERunError::ERunError;

    // Container: section is 1 or 2; offsets count bytes from the file's start.
    static EFileDamaged LengthFieldCut(const TDamageSource& path, int section, int64_t offset, int64_t remaining);
    static EFileDamaged NegativeLength(const TDamageSource& path, int section, int64_t offset, int64_t length);
    static EFileDamaged SectionCut(const TDamageSource& path, int section, int64_t offset, int64_t length,
                                   int64_t remaining);

    // Matrix section: records count from 1.
    static EFileDamaged MatrixCountCut(const TDamageSource& path, int64_t remaining);
    static EFileDamaged MatrixCountTooLarge(const TDamageSource& path, int32_t count, int64_t remaining);
    static EFileDamaged MatrixSizesCut(const TDamageSource& path, int32_t record, int64_t offset, int64_t remaining);
    static EFileDamaged MatrixRecordCut(const TDamageSource& path, int32_t record, int64_t offset, int32_t cols,
                                        int32_t rows, int64_t remaining);
    // Sizes beyond the engine's rule, or empty matrices beyond its budget.
    static EFileDamaged MatrixTooLarge(const TDamageSource& path, int32_t record, int64_t offset, int32_t cols,
                                       int32_t rows);
    static EFileDamaged EmptyBeyondBudget(const TDamageSource& path, int32_t record, int64_t offset);
};
