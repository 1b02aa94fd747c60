/*
 * Reorders pixel bytes between layouts, with no state beyond its arguments. On little-endian hosts
 * the loops move whole words, then a byte loop finishes the remainder or, on other hosts, does the
 * entire run. A count of zero writes nothing.
 */
#include "pixel_runs.h"

#include "pixel_words.h"

void SwapRedBlue24(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    size_t p = 0;
    if (kHostIsLittleEndian) {
        // In:  b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3
        // Out: r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3
        for (; p + 4 <= count; p += 4) {
            const FourPixelWords w = LoadFourPixels(src + 3 * p);
            // The shift drops b1 and the reversal gives r0 g0 b0 0; r1, from w1's second byte,
            // fills that zero top byte.
            StoreWord(dst + 3 * p, ReverseBytes(w.w0 << 8) | ((w.w1 & 0xFF00u) << 16));
            StoreWord(dst + 3 * p + 4, (w.w1 & 0xFF0000FFu) | ((w.w0 >> 24) << 8) | ((w.w2 & 0xFFu) << 16));
            StoreWord(dst + 3 * p + 8, (ReverseBytes(w.w2) << 8) | ((w.w1 >> 16) & 0xFFu));
        }
    }
    for (; p < count; ++p) {
        dst[3 * p + 0] = src[3 * p + 2];
        dst[3 * p + 1] = src[3 * p + 1];
        dst[3 * p + 2] = src[3 * p + 0];
    }
}

void SwapRedBlue32(const uint8_t* src, uint8_t* dst, size_t count)
{
    FourByteRun<true, true>(src, dst, count);
}

void GreyRunToDisplay(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    size_t p = 0;
    if (kHostIsLittleEndian) {
        // Multiplying copies the level into three bytes without carries: 0x80 becomes 0x00808080,
        // and even 0xFF leaves the fourth byte zero.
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

void RgbRunToDisplay(const uint8_t* src, uint8_t* dst, size_t count)
{
    ThreeByteRunToDisplay<true>(src, dst, count);
}

void RgbxRunToDisplay(const uint8_t* src, uint8_t* dst, size_t count)
{
    FourByteRun<true, false>(src, dst, count);
}
