#pragma once

// BMP files built byte by byte for the tests, the benchmarks and the fuzz
// corpus: a picture defined pixel by pixel, written in the file's own row and
// byte order, with header fields a test can set to anything.

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

// A pattern where every channel of every pixel differs from its neighbours,
// so swapped bytes, rows or columns show. y counts from the bottom row.
inline Rgba PatternPixel(int x, int y)
{
    return {static_cast<uint8_t>(10 + x * 7 + y * 31), static_cast<uint8_t>(100 + x * 13 + y * 3),
            static_cast<uint8_t>(200 + x * 5 + y * 17), static_cast<uint8_t>(x * 11 + y * 19 + 1)};
}

struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t infoSize = 40;    // bytes of info header written (40, 108, 124)
    uint32_t paletteBytes = 0; // grey palette entries between the info header and the rows
    int64_t offBits = -1;      // -1: right after header and palette
    int32_t rowsWritten = -1;  // -1: every row
    int32_t cutLastRowBy = 0;  // bytes missing from the last written row
    uint32_t trailingBytes = 0; // bytes after the rows, for geometries too large to write
    char type0 = 'B';
    char type1 = 'M';
};

// A plain file of the given geometry, every row written.
inline BmpLayout SizedLayout(int32_t width, int32_t height, uint16_t bitCount = 24)
{
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    return layout;
}

inline void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

constexpr uint8_t kPaddingByte = 0xEE;
constexpr uint8_t kGapByte = 0x77;
constexpr uint8_t kTrailingByte = 0x5B;
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kPixelsPerMetre = 2835; // 72 dots per inch
// Gaps before the rows are written only up to this offset; a larger one
// stands for rows that start past the end of the file.
constexpr uint32_t kLargestGapOffset = 1u << 20;

// The file's bytes. `pixel(x, y)` gives the colour of each pixel, y counted
// from the bottom row; an 8-bit file stores its red byte as the index.
template <typename PixelAt = Rgba (*)(int, int)>
std::vector<uint8_t> MakeBmp(const BmpLayout& s, PixelAt pixel = PatternPixel)
{
    const uint32_t pixelBytes = s.bitCount / 8u;
    const uint32_t stride = (pixelBytes * static_cast<uint32_t>(s.width) + 3u) & ~3u;
    const int64_t rows = s.height < 0 ? -static_cast<int64_t>(s.height) : s.height;
    // A width of zero or less has no rows to write.
    const int64_t written = s.width <= 0 ? 0 : s.rowsWritten >= 0 ? s.rowsWritten : rows;
    const uint32_t offBits =
        s.offBits >= 0 ? static_cast<uint32_t>(s.offBits) : kFileHeaderBytes + s.infoSize + s.paletteBytes;
    const uint64_t rowsBytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(rows);

    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(s.type0));
    out.push_back(static_cast<uint8_t>(s.type1));
    PutLe(out, offBits + rowsBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, offBits, 4);
    PutLe(out, s.infoSize, 4);
    PutLe(out, static_cast<uint32_t>(s.width), 4);
    PutLe(out, static_cast<uint32_t>(s.height), 4);
    PutLe(out, 1, 2);
    PutLe(out, s.bitCount, 2);
    PutLe(out, s.compression, 4);
    PutLe(out, rowsBytes, 4);
    PutLe(out, kPixelsPerMetre, 4);
    PutLe(out, kPixelsPerMetre, 4);
    PutLe(out, s.paletteBytes / 4, 4);
    PutLe(out, 0, 4);
    while (out.size() < kFileHeaderBytes + s.infoSize)
        out.push_back(0x5A); // the rest of a longer info header
    for (uint32_t i = 0; i < s.paletteBytes; ++i)
        out.push_back(i % 4 == 3 ? 0 : static_cast<uint8_t>(i / 4));
    while (out.size() < offBits && offBits < kLargestGapOffset)
        out.push_back(kGapByte);

    out.reserve(out.size() + static_cast<size_t>(written) * stride + s.trailingBytes);
    for (int64_t k = 0; k < written; ++k) {
        // File row k, counted from the bottom of the picture.
        const int y = static_cast<int>(s.height < 0 ? rows - 1 - k : k);
        const size_t rowStart = out.size();
        for (int x = 0; x < s.width; ++x) {
            const Rgba p = pixel(x, y);
            if (pixelBytes == 1) {
                out.push_back(p.r);
            } else {
                out.push_back(p.b);
                out.push_back(p.g);
                out.push_back(p.r);
                if (pixelBytes == 4)
                    out.push_back(p.a);
            }
        }
        while (out.size() < rowStart + stride)
            out.push_back(kPaddingByte);
        if (k == written - 1)
            out.resize(out.size() - static_cast<size_t>(s.cutLastRowBy));
    }
    out.insert(out.end(), s.trailingBytes, kTrailingByte);
    return out;
}
