#include "Sections.h"

#include <limits>

#include "Errors.h"
#include "FileStreams.h"
#include "LabelSection.h"
#include "LittleEndian.h"
#include "MatrixSection.h"

namespace {

// Records are gathered and written in pieces of about this size, so a large
// worksheet needs neither one write per element nor a copy of the whole section.
constexpr size_t kWriteChunk = size_t(4) << 20;

} // namespace

void WriteMatrixSection(const std::string& path, const std::vector<const TSimpMatrix*>& matrices)
{
    TOutputFile out(path, TIoTexts::Named);
    if (matrices.size() > size_t(std::numeric_limits<int32_t>::max()))
        throw ERangeError();
    std::string chunk;
    AppendI32LE(chunk, int32_t(matrices.size()));
    for (const TSimpMatrix* matrix : matrices) {
        AppendMatrixRecord(chunk, *matrix);
        if (chunk.size() >= kWriteChunk) {
            out.Write(chunk);
            chunk.clear();
        }
    }
    out.Write(chunk);
    out.Close();
}

void ReadMatrixSection(const std::string& path, const std::function<void(TMatrix&)>& onMatrix)
{
    // The file is closed before the first record is handed over.
    const std::string bytes = TInputFile(path, TIoTexts::Named).ReadAll();
    DecodeMatrixSection(bytes, path, onMatrix);
}

void WriteLabelSection(const std::string& path, const std::vector<TLabelRec>& labels)
{
    TOutputFile out(path, TIoTexts::Platform);
    out.Write(EncodeLabelSection(labels));
    out.Close();
}

void ReadLabelSection(const std::string& path, const std::function<void(const TLabelRec&)>& onLabel)
{
    const std::string bytes = TInputFile(path, TIoTexts::Platform).ReadAll();
    DecodeLabelSection(bytes, onLabel);
}
