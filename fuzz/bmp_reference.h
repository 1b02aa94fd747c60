#pragma once

// An independent model of what the decoder must make of a file, read straight
// from the bytes in memory: whether the file is refused and, if not, every
// image and display byte. The fuzz target checks the real path against it, so
// a wrong picture counts as a finding just like a crash.

#include <cstddef>
#include <cstdint>

namespace bmp_reference {

constexpr size_t kHeadersBytes = 54;

inline uint32_t Le32At(const uint8_t* data, size_t at)
{
    return static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
           static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
}

inline int64_t SignedLe32At(const uint8_t* data, size_t at)
{
    const uint32_t v = Le32At(data, at);
    return v < 0x80000000u ? static_cast<int64_t>(v) : static_cast<int64_t>(v) - 0x100000000LL;
}

struct Geometry {
    int64_t width = 0;
    int64_t rows = 0;
    bool topDown = false;
    uint32_t pixelBytes = 0;
    uint64_t stride = 0;
    uint64_t offBits = 0;
};

// True when the file must load; `g` then says where its pixels are.
inline bool Accepts(const uint8_t* data, size_t size, Geometry* g)
{
    if (size < kHeadersBytes || data[0] != 'B' || data[1] != 'M')
        return false;
    const int64_t offBits = SignedLe32At(data, 10);
    const int64_t width = SignedLe32At(data, 18);
    const int64_t height = SignedLe32At(data, 22);
    const uint32_t bitCount = static_cast<uint32_t>(data[28]) | static_cast<uint32_t>(data[29]) << 8;
    const uint32_t compression = Le32At(data, 30);
    if (compression != 0 || width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    if (bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    const int64_t rows = height < 0 ? -height : height;
    // The display block's byte count must fit a signed 32-bit value; both
    // factors are below 2^31, so the product stays inside 64 bits.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) * 4 > INT32_MAX)
        return false;
    g->width = width;
    g->rows = rows;
    g->topDown = height < 0;
    g->pixelBytes = bitCount / 8;
    g->stride = (g->pixelBytes * static_cast<uint64_t>(width) + 3) / 4 * 4;
    if (offBits < 0 || static_cast<uint64_t>(offBits) > size)
        return false;
    g->offBits = static_cast<uint64_t>(offBits);
    return size - g->offBits >= g->stride * static_cast<uint64_t>(rows);
}

// The first byte in the file of pixel x of picture row y, y counted from the
// bottom row.
inline size_t FilePixelAt(const Geometry& g, int64_t x, int64_t y)
{
    const int64_t fileRow = g.topDown ? g.rows - 1 - y : y;
    return static_cast<size_t>(g.offBits + static_cast<uint64_t>(fileRow) * g.stride +
                               static_cast<uint64_t>(x) * g.pixelBytes);
}

} // namespace bmp_reference
