// Fuzzer entry for everything that reads worksheet files: the same bytes are
// read as a matrix section, as a label section, and as a container that is
// unpacked to disk and whose sections are read back.
//
// Besides not crashing, the readers must never invent data: every matrix,
// label and section file they produce is compared with the input bytes at the
// place the format puts it. A mismatch aborts, which the fuzzer reports.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "Errors.h"
#include "FileOp.h"
#include "LabelSection.h"
#include "LittleEndian.h"
#include "MatrixSection.h"
#include "Sections.h"
#include "Utf8Path.h"

namespace {

// Stops the whole process with a named reason, so a violated check shows up as a crash with its
// cause on standard error.
void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_worksheet_file: %s\n", what);
        std::abort();
    }
}

const unsigned char* At(std::string_view bytes, size_t offset)
{
    return reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
}

// A text field: the first byte gives the length n, and the next n bytes are converted by
// Cp1251ToUtf8, so 3 followed by "abc" reads as "abc"; substr stops at the end of the bytes if n
// runs past it.
std::string TextAt(std::string_view bytes, size_t offset)
{
    const unsigned char n = *At(bytes, offset);
    return Cp1251ToUtf8(bytes.substr(offset + 1, n));
}

// Runs a matrix-section reader over bytes, checking each matrix it hands over
// against the record at the place it must come from.
void CheckMatrixSection(std::string_view bytes,
                        const std::function<void(const std::function<void(TMatrix&)>&)>& read)
{
    // Records start after the section's 32-bit count: columns and rows of 4 bytes each, the
    // elements column by column as 8-byte doubles, then a 256-byte name, a 256-byte comment, left
    // and top, so a 2 x 3 matrix takes 8 + 48 + 520 = 576 bytes.
    size_t offset = 4;
    int64_t delivered = 0;
    bool failed = false;
    try {
        read([&](TMatrix& m) {
            // 528 bytes is a record with no elements, the least a record can take.
            Require(offset + 528 <= bytes.size(), "record beyond the section");
            Require(m.Data.ColCount == LoadI32LE(At(bytes, offset)), "column count");
            Require(m.Data.RowCount == LoadI32LE(At(bytes, offset + 4)), "row count");
            Require(m.Data.Items.size() == size_t(m.Data.ColCount), "storage columns");
            size_t p = offset + 8;
            for (const auto& column : m.Data.Items) {
                // A negative row count must give empty columns.
                Require(column.size() == size_t(m.Data.RowCount > 0 ? m.Data.RowCount : 0), "storage rows");
                for (double v : column) {
                    // Each element must still leave room for the 520-byte tail after it.
                    Require(p + 8 + 520 <= bytes.size(), "element beyond the section");
                    Require(std::bit_cast<uint64_t>(v) == LoadU64LE(At(bytes, p)), "element bits");
                    p += 8;
                }
            }
            Require(m.Data.Name == TextAt(bytes, p), "name");
            Require(m.Data.Comment == TextAt(bytes, p + 256), "comment");
            Require(m.Data.Left == LoadI32LE(At(bytes, p + 512)), "left");
            Require(m.Data.Top == LoadI32LE(At(bytes, p + 516)), "top");
            offset = p + 520;
            ++delivered;
        });
    } catch (const ERunError&) {
        failed = true;
    }
    // Once accepted, the count at the front must match what was delivered, a negative count
    // meaning none.
    if (!failed) {
        Require(bytes.size() >= 4, "a section without a count was accepted");
        const int32_t count = LoadI32LE(At(bytes, 0));
        Require(delivered == (count > 0 ? count : 0), "record count");
    }
}

void CheckLabelSection(std::string_view bytes, const std::function<void(const std::function<void(const TLabelRec&)>&)>& read)
{
    // Label sections have no count: 264-byte records (a 256-byte text, then left and top) follow
    // one another to the end. No ERunError is caught here; it goes to the caller.
    size_t offset = 0;
    read([&](const TLabelRec& label) {
        Require(offset + 264 <= bytes.size(), "label beyond the section");
        Require(label.Text == TextAt(bytes, offset), "label text");
        Require(label.Left == LoadI32LE(At(bytes, offset + 256)), "label left");
        Require(label.Top == LoadI32LE(At(bytes, offset + 260)), "label top");
        offset += 264;
    });
    // Every whole record must be delivered and a trailing fragment ignored: 600 bytes give two
    // labels and leave 72 unread.
    Require(offset == bytes.size() / 264 * 264, "label count");
}

// A private folder for the files of the container path, removed at exit.
class TScratch {
public:
    TScratch()
    {
        std::random_device random;
        // Two draws of random_device name the folder, so processes fuzzing side by side are
        // unlikely to share it.
        Folder = std::filesystem::temp_directory_path() /
                 ("fuzz_worksheet_file_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(Folder);
    }
    ~TScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    std::string Path(const char* name) const { return (Folder / name).string(); }

private:
    std::filesystem::path Folder;
};

bool Exists(const std::string& path) { return std::filesystem::exists(PathFromUtf8(path)); }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void CheckContainer(std::string_view bytes)
{
    // One folder for the process, reused by every input and removed with the static objects at
    // exit.
    static const TScratch scratch;
    const std::string container = scratch.Path("w.hws");
    const std::string first = scratch.Path("w.tmpm");
    const std::string second = scratch.Path("w.tmpl");
    // Leftovers of the previous input go first, so the existence checks below speak of this input
    // alone.
    std::filesystem::remove(PathFromUtf8(first));
    std::filesystem::remove(PathFromUtf8(second));
    {
        // The stream closes at the end of the block, so all bytes are on disk before unpacking
        // reads them.
        std::ofstream out(PathFromUtf8(container), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        Require(bool(out), "cannot write the scratch container");
    }
    bool failed = false;
    try {
        UnpackFiles(container, first, second);
    } catch (const ERunError&) {
        failed = true;
    }
    // The second file must exist exactly when unpacking succeeded; a failure may still leave the
    // first behind, and it is checked too.
    Require(Exists(second) == !failed, "second section file after the outcome");
    if (!Exists(first))
        return;
    // Each section file holds exactly the slice its length field names.
    const std::string section1 = ReadFile(first);
    // The container is an 8-byte length, the first section, another 8-byte length, then the second
    // section; this size check comes first so the load at offset 0 stays inside the bytes.
    Require(bytes.size() >= 8 + section1.size(), "first section longer than the container");
    Require(LoadI64LE(At(bytes, 0)) == int64_t(section1.size()), "first section length");
    Require(bytes.substr(8, section1.size()) == section1, "first section bytes");
    if (failed)
        return;
    const std::string section2 = ReadFile(second);
    // With a 100-byte first section, the second length sits at 108 and its bytes start at 116.
    const size_t at2 = 16 + section1.size();
    Require(bytes.size() >= at2 + section2.size(), "second section longer than the container");
    Require(LoadI64LE(At(bytes, at2 - 8)) == int64_t(section2.size()), "second section length");
    Require(bytes.substr(at2, section2.size()) == section2, "second section bytes");

    CheckMatrixSection(section1, [&](const auto& onMatrix) { ReadMatrixSection(first, onMatrix); });
    try {
        CheckLabelSection(section2, [&](const auto& onLabel) { ReadLabelSection(second, onLabel); });
    } catch (const ERunError&) {
        Require(false, "a label section that was unpacked cannot be read");
    }
}

} // namespace

// Each input goes down all three reading paths; 0 is returned whatever happens, so failures
// surface only through aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckMatrixSection(bytes, [&](const auto& onMatrix) { DecodeMatrixSection(bytes, "fuzz", onMatrix); });
    CheckLabelSection(bytes, [&](const auto& onLabel) { DecodeLabelSection(bytes, onLabel); });
    CheckContainer(bytes);
    return 0;
}
