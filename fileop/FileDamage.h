#pragma once
// The one error a damaged worksheet file gives: what is wrong and where, in
// the user's language. Every message that reports damage is built here.

#include <cstdint>
#include <string>

#include "Errors.h"

class EFileDamaged : public ERunError {
public:
    using ERunError::ERunError;

    // Container: section is 1 or 2; offsets count bytes from the file's start.
    static EFileDamaged LengthFieldCut(const std::string& path, int section, int64_t offset, int64_t remaining);
    static EFileDamaged NegativeLength(const std::string& path, int section, int64_t offset, int64_t length);
    static EFileDamaged SectionCut(const std::string& path, int section, int64_t offset, int64_t length,
                                   int64_t remaining);

    // Matrix section: records count from 1.
    static EFileDamaged MatrixCountCut(const std::string& path, int64_t remaining);
    static EFileDamaged MatrixCountTooLarge(const std::string& path, int32_t count, int64_t remaining);
    static EFileDamaged MatrixSizesCut(const std::string& path, int32_t record, int64_t offset, int64_t remaining);
    static EFileDamaged MatrixRecordCut(const std::string& path, int32_t record, int64_t offset, int32_t cols,
                                        int32_t rows, int64_t remaining);
    static EFileDamaged MatrixColumnsWithoutRows(const std::string& path, int32_t record, int64_t offset,
                                                 int32_t cols);
};
