#pragma once
// The extension section: what the two sections of a worksheet file cannot
// hold (exact fractions, a tile placed at the very corner, and whatever later
// versions add), after the label section, where older readers stop reading.
//
// Layout, little-endian (docs/file-format.md):
//   8 bytes  signature "MTRXEXT\0"
//   4 bytes  version (1)
//   8 bytes  length of the records that follow
//   4 bytes  CRC-32 of those records
//   records, each: 4 bytes type, 4 bytes matrix index (-1: the worksheet),
//                  4 bytes payload length, the payload.
// A reader keeps the records of types it knows and skips the others. A
// section whose signature, length or checksum does not hold is ignored whole.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TExtensionType : uint32_t {
    // The tile stands at its stored position even at (0, 0), which on its own
    // means "not placed yet". No payload.
    PlacedAtOrigin = 1,
    // The tile's exact fractions: decimal integer texts.
    Rationals = 2,
};

struct TExtensionRecord {
    uint32_t Type = 0;
    int32_t Matrix = -1;
    std::string Payload;
};

constexpr uint32_t kExtensionVersion = 1;

// The section for the records; empty when there are none.
std::string EncodeExtension(const std::vector<TExtensionRecord>& records);

// The records of an extension section at the start of `bytes`: none when the
// bytes are no extension section or it is damaged.
std::vector<TExtensionRecord> DecodeExtension(std::string_view bytes);

// The same, and what a reader can tell of a damaged one: a section that is
// there (its signature, or a cut piece of it) but cut, or whose length or
// checksum does not hold, is Damaged, and the records whose headers can
// still be read are Seen (their payloads may be cut): they are what was lost.
// Nothing after the label section, as older versions write, is no damage.
struct TExtensionRead {
    std::vector<TExtensionRecord> Records;
    bool Damaged = false;
    std::vector<TExtensionRecord> Seen;
};
TExtensionRead ReadExtension(std::string_view bytes);

// CRC-32 (the polynomial of zip and PNG).
uint32_t Crc32(std::string_view bytes);
