#include "bench_pictures.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kPaletteEntries = 256;
constexpr uint32_t kPixelsPerMetre = 2835; // 72 dots per inch

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

bool WriteBenchPicture(const char* path, int32_t width, int32_t height, uint16_t bitCount, bool uniform,
                       uint32_t colour)
{
    const uint32_t pixelBytes = bitCount / 8u;
    const uint32_t stride = (pixelBytes * static_cast<uint32_t>(width) + 3u) & ~3u;
    const uint32_t paletteBytes = bitCount == 8 ? kPaletteEntries * 4 : 0;
    const uint32_t offBits = kFileHeaderBytes + kInfoHeaderBytes + paletteBytes;
    const uint32_t rowsBytes = stride * static_cast<uint32_t>(height);

    std::vector<uint8_t> head;
    head.push_back('B');
    head.push_back('M');
    PutLe(head, offBits + rowsBytes, 4);
    PutLe(head, 0, 4);
    PutLe(head, offBits, 4);
    PutLe(head, kInfoHeaderBytes, 4);
    PutLe(head, static_cast<uint32_t>(width), 4);
    PutLe(head, static_cast<uint32_t>(height), 4);
    PutLe(head, 1, 2);
    PutLe(head, bitCount, 2);
    PutLe(head, 0, 4);
    PutLe(head, rowsBytes, 4);
    PutLe(head, kPixelsPerMetre, 4);
    PutLe(head, kPixelsPerMetre, 4);
    PutLe(head, bitCount == 8 ? kPaletteEntries : 0, 4);
    PutLe(head, 0, 4);
    for (uint32_t i = 0; i < paletteBytes / 4; ++i)
        PutLe(head, i * 0x010101u, 4);

    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
    std::vector<uint8_t> row(stride, 0);
    for (int32_t y = 0; y < height && ok; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = row.data() + static_cast<size_t>(x) * pixelBytes;
            const uint8_t blue = uniform ? static_cast<uint8_t>(colour) : static_cast<uint8_t>(x * 7 + y * 3);
            const uint8_t green = uniform ? static_cast<uint8_t>(colour >> 8) : static_cast<uint8_t>(x * 5 + y * 11);
            const uint8_t red = uniform ? static_cast<uint8_t>(colour >> 16) : static_cast<uint8_t>(x ^ y);
            p[0] = blue;
            if (pixelBytes >= 3) {
                p[1] = green;
                p[2] = red;
            }
            if (pixelBytes == 4)
                p[3] = static_cast<uint8_t>(x + y);
        }
        ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
    }
    return std::fclose(f) == 0 && ok;
}
