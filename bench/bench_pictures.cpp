/*
 * Fills in a BMP layout, picks a per-pixel colour function, either patterned or flat, and writes
 * the bytes MakeBmp builds from them in one go.
 */
#include "bench_pictures.h"

#include "bmp_writer.h"
#include "test_files.h"

bool WriteBenchPicture(const char* path, int32_t width, int32_t height, uint16_t bitCount, bool uniform,
                       uint32_t colour)
{
    constexpr uint32_t kGreyPaletteBytes = 256 * 4;
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    layout.paletteBytes = bitCount == 8 ? kGreyPaletteBytes : 0;
    // An 8-bit picture's index is the blue byte; the writer stores red there.
    const bool grey = bitCount == 8;
    // The cast keeps each sum modulo 256, so the pattern wraps instead of saturating: x = 40, y =
    // 0 gives blue 280 - 256 = 24.
    const auto pattern = [grey](int x, int y) {
        const uint8_t blue = static_cast<uint8_t>(x * 7 + y * 3);
        return Rgba{grey ? blue : static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x * 5 + y * 11), blue,
                    static_cast<uint8_t>(x + y)};
    };
    // 0x112233 gives red 0x11, green 0x22, blue 0x33, or index 0x33 at 8 bits. The fourth byte
    // still varies.
    const auto flat = [grey, colour](int x, int y) {
        const uint8_t blue = static_cast<uint8_t>(colour);
        return Rgba{grey ? blue : static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), blue,
                    static_cast<uint8_t>(x + y)};
    };
    const std::vector<uint8_t> bytes = uniform ? MakeBmp(layout, flat) : MakeBmp(layout, pattern);
    return WriteWholeFile(path, bytes.data(), bytes.size());
}
