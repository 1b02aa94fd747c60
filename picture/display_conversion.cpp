#include "display_conversion.h"

#include <cstddef>

#include "pixel_words.h"

namespace {

// The image's rows carry no alignment bytes and display rows need none, so
// each conversion walks all pixels as one run.
//
// The loops work on whole 32-bit words: four 24-bit pixels are three words
// in and four out. The words are read and written through memcpy, which the
// compiler turns into plain unaligned moves, and the byte shuffles are shifts
// and masks that a little-endian host can do on whole words (and, for 8 and
// 32 bits, on whole vector registers). Anything left over goes byte by byte.

// Bytes r, g, b in the low three bytes of `v` (r lowest) to a display word:
// b, g, r, then zero. Shifts and masks, so a vector register can do it too.
uint32_t RgbWordToDisplay(uint32_t v)
{
    return ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16);
}

// The same as RgbWordToDisplay for one word at a time, in fewer instructions:
// r g b x shifted up to 0 r g b, then reversed to b g r 0.
uint32_t RgbToDisplayByReversal(uint32_t v)
{
    return ReverseBytes(v << 8);
}

void ConvertGrey8(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    size_t p = 0;
    if (kWordsWork) {
        for (; p + kBlockPixels <= count; p += kBlockPixels)
            for (size_t i = 0; i < kBlockPixels; ++i)
                StoreWord(dst + 4 * (p + i), src[p + i] * 0x010101u);
    }
    for (; p < count; ++p) {
        dst[4 * p + 0] = src[p];
        dst[4 * p + 1] = src[p];
        dst[4 * p + 2] = src[p];
        dst[4 * p + 3] = 0;
    }
}

void ConvertRgb24(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    size_t p = 0;
    if (kWordsWork) {
        // Words w0 w1 w2 hold r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3.
        for (; p + 4 <= count; p += 4) {
            const uint32_t w0 = LoadWord(src + 3 * p);
            const uint32_t w1 = LoadWord(src + 3 * p + 4);
            const uint32_t w2 = LoadWord(src + 3 * p + 8);
            StoreWord(dst + 4 * p, RgbToDisplayByReversal(w0));
            StoreWord(dst + 4 * p + 4, RgbToDisplayByReversal((w0 >> 24) | (w1 << 8)));
            StoreWord(dst + 4 * p + 8, RgbToDisplayByReversal((w1 >> 16) | (w2 << 16)));
            StoreWord(dst + 4 * p + 12, RgbToDisplayByReversal(w2 >> 8));
        }
    }
    for (; p < count; ++p) {
        dst[4 * p + 0] = src[3 * p + 2];
        dst[4 * p + 1] = src[3 * p + 1];
        dst[4 * p + 2] = src[3 * p + 0];
        dst[4 * p + 3] = 0;
    }
}

void ConvertRgb32(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    size_t p = 0;
    if (kWordsWork) {
        for (; p + kBlockPixels <= count; p += kBlockPixels)
            for (size_t i = 0; i < kBlockPixels; ++i)
                StoreWord(dst + 4 * (p + i), RgbWordToDisplay(LoadWord(src + 4 * (p + i))));
    }
    for (; p < count; ++p) {
        dst[4 * p + 0] = src[4 * p + 2];
        dst[4 * p + 1] = src[4 * p + 1];
        dst[4 * p + 2] = src[4 * p + 0];
        dst[4 * p + 3] = 0;
    }
}

} // namespace

void ConvertToDisplay(const ImageBuffer& image, uint8_t* display)
{
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    switch (image.bitsPerPixel) {
    case 8: ConvertGrey8(image.pixels, display, count); break;
    case 24: ConvertRgb24(image.pixels, display, count); break;
    case 32: ConvertRgb32(image.pixels, display, count); break;
    default: break;
    }
}
