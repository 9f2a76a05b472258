/*
 * Packs integers and doubles byte by byte, so the layout never depends on host byte order or
 * alignment. Loads assemble bytes from the highest address down, and stores take the lowest byte
 * first. Signed values and doubles pass through std::bit_cast of the unsigned form, keeping their
 * bit patterns exactly. Append helpers store into a local array and append it, so a record is
 * grown field by field.
 */
#pragma once
// Little-endian integers and doubles in byte buffers, the same on every host:
// worksheet files are little-endian whatever machine writes or reads them.

#include <bit>
#include <cstdint>
#include <string>

inline uint64_t LoadU64LE(const unsigned char* p)
{
    uint64_t v = 0;
    // Starting from byte 7 leaves byte 0 in the low bits: bytes 01 00 00 00 00 00 00 00 give 1.
    for (int k = 7; k >= 0; --k)
        v = (v << 8) | p[k];
    return v;
}

inline uint32_t LoadU32LE(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline int64_t LoadI64LE(const unsigned char* p) { return std::bit_cast<int64_t>(LoadU64LE(p)); }
inline int32_t LoadI32LE(const unsigned char* p) { return std::bit_cast<int32_t>(LoadU32LE(p)); }
inline double LoadDoubleLE(const unsigned char* p) { return std::bit_cast<double>(LoadU64LE(p)); }

inline void StoreU64LE(unsigned char* p, uint64_t v)
{
    for (int k = 0; k < 8; ++k)
        p[k] = static_cast<unsigned char>(v >> (8 * k));
}

inline void StoreU32LE(unsigned char* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>(v >> (8 * k));
}

inline void AppendI64LE(std::string& out, int64_t v)
{
    unsigned char b[8];
    StoreU64LE(b, std::bit_cast<uint64_t>(v));
    out.append(reinterpret_cast<const char*>(b), 8);
}

inline void AppendI32LE(std::string& out, int32_t v)
{
    unsigned char b[4];
    StoreU32LE(b, std::bit_cast<uint32_t>(v));
    out.append(reinterpret_cast<const char*>(b), 4);
}

inline void AppendDoubleLE(std::string& out, double v)
{
    unsigned char b[8];
    StoreU64LE(b, std::bit_cast<uint64_t>(v));
    out.append(reinterpret_cast<const char*>(b), 8);
}
