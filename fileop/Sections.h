#pragma once
// The two section files of a worksheet file: the matrix section and the label
// section (formats: MatrixSection.h, LabelSection.h). Texts are UTF-8 here and
// Windows-1251 in the files, cut to 255 characters.
//
// Matrix-section files fail with "Cannot create file"/"Cannot open file" and
// their kin; label-section files with the platform texts ("File not found",
// "File access denied", "Disk full", "I/O error %d").

#include <functional>
#include <string>
#include <vector>

#include "LabelRec.h"
#include "Matrix.h"

// Creates (or empties) the file and writes the matrices in list order.
void WriteMatrixSection(const std::string& path, const std::vector<const TSimpMatrix*>& matrices);

// Calls onMatrix for each complete record in file order; a damaged record
// ends the reading with EFileDamaged after the records before it were handed over.
void ReadMatrixSection(const std::string& path, const std::function<void(TMatrix&)>& onMatrix);

// Creates (or empties) the file and writes the labels in list order.
void WriteLabelSection(const std::string& path, const std::vector<TLabelRec>& labels);

// Calls onLabel for each whole 264-byte record in file order.
void ReadLabelSection(const std::string& path, const std::function<void(const TLabelRec&)>& onLabel);
