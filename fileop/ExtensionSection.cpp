/*
 * Writes and reads the extension section. EncodeExtension serializes the records into a body, then
 * puts the signature, the version, the body length and the body's CRC-32 in front of it.
 * DecodeExtension accepts a section only when the signature, the length and the checksum all hold
 * and every record fits inside the body. ReadExtension wraps DecodeExtension: no bytes at all
 * count as an absent section, and a section that is there but yields no records is scanned for
 * record headers to report what was lost. Every integer goes through the little-endian helpers.
 */
#include "ExtensionSection.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "LittleEndian.h"

namespace {

constexpr char kSignature[8] = {'M', 'T', 'R', 'X', 'E', 'X', 'T', '\0'};
// Header offsets are: signature at 0, version at 8, body length at 12 and CRC at 20, so the body
// starts at byte 24.
constexpr size_t kHeaderSize = 8 + 4 + 8 + 4;
constexpr size_t kRecordHeaderSize = 4 + 4 + 4;

// Unsigned values are stored by their bit pattern through the signed little-endian writer.
void AppendU32(std::string& out, uint32_t v)
{
    AppendI32LE(out, int32_t(v));
}

const unsigned char* At(std::string_view bytes, size_t offset)
{
    return reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
}

} // namespace

uint32_t Crc32(std::string_view bytes)
{
    // The table is built once, on the first call, for the reflected polynomial 0xEDB88320. Each
    // entry is the byte n shifted through eight conditional steps.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ uint8_t(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string EncodeExtension(const std::vector<TExtensionRecord>& records)
{
    if (records.empty())
        return {};
    // The body is built first because its length and checksum go in the header ahead of it.
    std::string body;
    for (const TExtensionRecord& record : records) {
        AppendU32(body, record.Type);
        AppendI32LE(body, record.Matrix);
        AppendU32(body, uint32_t(record.Payload.size()));
        body += record.Payload;
    }
    std::string section(kSignature, sizeof kSignature);
    AppendU32(section, kExtensionVersion);
    AppendI64LE(section, int64_t(body.size()));
    AppendU32(section, Crc32(body));
    return section + body;
}

std::vector<TExtensionRecord> DecodeExtension(std::string_view bytes)
{
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return {};
    // Later versions keep this layout and add record types, so any version is read.
    const int64_t length = LoadI64LE(At(bytes, 12));
    const uint32_t crc = LoadU32LE(At(bytes, 20));
    // The length is compared with the bytes after the header, so no addition can overflow. Any
    // bytes beyond the stated length stay out of the body and are not checked.
    if (length < 0 || uint64_t(length) > bytes.size() - kHeaderSize)
        return {};
    const std::string_view body = bytes.substr(kHeaderSize, size_t(length));
    if (Crc32(body) != crc)
        return {};
    std::vector<TExtensionRecord> records;
    size_t offset = 0;
    while (offset < body.size()) {
        // A body whose last record header is cut rejects the whole section, not just that one
        // record.
        if (body.size() - offset < kRecordHeaderSize)
            return {};
        TExtensionRecord record;
        record.Type = LoadU32LE(At(body, offset));
        record.Matrix = LoadI32LE(At(body, offset + 4));
        const uint32_t size = LoadU32LE(At(body, offset + 8));
        offset += kRecordHeaderSize;
        if (size > body.size() - offset)
            return {};
        record.Payload.assign(body.substr(offset, size));
        offset += size;
        records.push_back(std::move(record));
    }
    return records;
}

TExtensionRead ReadExtension(std::string_view bytes)
{
    TExtensionRead read;
    if (bytes.empty())
        return read;
    // A file cut inside the signature still began one.
    const size_t signature = std::min(bytes.size(), sizeof kSignature);
    if (std::memcmp(bytes.data(), kSignature, signature) != 0)
        return read;
    read.Records = DecodeExtension(bytes);
    // An intact section with no records encodes to nothing, so one that is
    // there and gives no records is damaged.
    if (!read.Records.empty())
        return read;
    read.Damaged = true;
    // Whatever record headers follow, read without trusting the length or
    // the checksum, as far as the bytes go.
    size_t offset = kHeaderSize;
    // The scan starts right after the header, so if the bytes end inside the header nothing is
    // seen. Each record is pushed before its payload size is checked, which leaves Seen with the
    // type and matrix and an empty Payload. The scan stops at the first payload that runs past the
    // end.
    while (offset + kRecordHeaderSize <= bytes.size()) {
        TExtensionRecord record;
        record.Type = LoadU32LE(At(bytes, offset));
        record.Matrix = LoadI32LE(At(bytes, offset + 4));
        const uint32_t size = LoadU32LE(At(bytes, offset + 8));
        offset += kRecordHeaderSize;
        read.Seen.push_back(record);
        if (size > bytes.size() - offset)
            break;
        offset += size;
    }
    return read;
}
