#include "pixel_runs.h"

#include <cstring>

namespace {

// The loops work on whole 32-bit words, read and written through memcpy
// (plain unaligned moves), with shifts and masks for the byte shuffles: four
// 3-byte pixels are three words, 4-byte pixels one word each. That holds only
// for little-endian bytes; elsewhere, and for what is left of a run, the
// loops go byte by byte.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kHostIsLittleEndian = false;
#else
constexpr bool kHostIsLittleEndian = true;
#endif

// Pixels per step of the fixed-length inner loops, which the compiler turns
// into vector code without leaving a scalar remainder of its own.
constexpr size_t kBlockPixels = 16;

constexpr uint32_t kLowThreeBytes = 0x00FFFFFFu;

uint32_t LoadWord(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void StoreWord(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, sizeof v);
}

// Four 3-byte pixels as the three words that hold them.
struct FourPixelWords {
    uint32_t w0, w1, w2;
};

FourPixelWords LoadFourPixels(const uint8_t* p)
{
    return {LoadWord(p), LoadWord(p + 4), LoadWord(p + 8)};
}

// A word's four bytes in reverse order: one instruction where the compiler
// offers it.
uint32_t ReverseBytes(uint32_t v)
{
#if defined(__GNUC__)
    return __builtin_bswap32(v);
#else
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
#endif
}

// A four-byte pixel as one word: its first and third bytes exchanged or kept
// in place, its fourth kept or made zero. Shifts and masks, so a vector
// register can do it too.
template <bool kSwap, bool kKeepFourth>
uint32_t FourBytePixel(uint32_t v)
{
    constexpr uint32_t kFourth = kKeepFourth ? 0xFF000000u : 0;
    if constexpr (kSwap)
        return ((v >> 16) & 0xFFu) | (v & (0xFF00u | kFourth)) | ((v & 0xFFu) << 16);
    else
        return v & (kLowThreeBytes | kFourth);
}

// Three pixel bytes in the low bytes of `v` (first byte lowest) as a display
// word: with the exchange, shifted up and reversed is fewest instructions.
template <bool kSwap>
uint32_t DisplayWordOf3(uint32_t v)
{
    if constexpr (kSwap)
        return ReverseBytes(v << 8);
    else
        return v & kLowThreeBytes;
}

// Three-byte pixels to display pixels, the first and third bytes exchanged
// when kSwap is set.
template <bool kSwap>
void ThreeByteRunToDisplay(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    constexpr size_t kFirst = kSwap ? 2 : 0;
    constexpr size_t kThird = kSwap ? 0 : 2;
    size_t p = 0;
    if (kHostIsLittleEndian) {
        // The words hold p0 p0 p0 p1 | p1 p1 p2 p2 | p2 p3 p3 p3.
        for (; p + 4 <= count; p += 4) {
            const FourPixelWords w = LoadFourPixels(src + 3 * p);
            StoreWord(dst + 4 * p, DisplayWordOf3<kSwap>(w.w0));
            StoreWord(dst + 4 * p + 4, DisplayWordOf3<kSwap>((w.w0 >> 24) | (w.w1 << 8)));
            StoreWord(dst + 4 * p + 8, DisplayWordOf3<kSwap>((w.w1 >> 16) | (w.w2 << 16)));
            StoreWord(dst + 4 * p + 12, DisplayWordOf3<kSwap>(w.w2 >> 8));
        }
    }
    for (; p < count; ++p) {
        dst[4 * p + 0] = src[3 * p + kFirst];
        dst[4 * p + 1] = src[3 * p + 1];
        dst[4 * p + 2] = src[3 * p + kThird];
        dst[4 * p + 3] = 0;
    }
}

// Four-byte pixels to four-byte pixels, the first and third bytes exchanged
// when kSwap is set, the fourth kept or made zero.
template <bool kSwap, bool kKeepFourth>
void FourByteRun(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    constexpr size_t kFirst = kSwap ? 2 : 0;
    constexpr size_t kThird = kSwap ? 0 : 2;
    size_t p = 0;
    if (kHostIsLittleEndian) {
        for (; p + kBlockPixels <= count; p += kBlockPixels)
            for (size_t i = 0; i < kBlockPixels; ++i)
                StoreWord(dst + 4 * (p + i), FourBytePixel<kSwap, kKeepFourth>(LoadWord(src + 4 * (p + i))));
    }
    for (; p < count; ++p) {
        dst[4 * p + 0] = src[4 * p + kFirst];
        dst[4 * p + 1] = src[4 * p + 1];
        dst[4 * p + 2] = src[4 * p + kThird];
        dst[4 * p + 3] = kKeepFourth ? src[4 * p + 3] : 0;
    }
}

} // namespace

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

void BgrRunToDisplay(const uint8_t* src, uint8_t* dst, size_t count)
{
    ThreeByteRunToDisplay<false>(src, dst, count);
}

void BgrxRunToDisplay(const uint8_t* src, uint8_t* dst, size_t count)
{
    FourByteRun<false, false>(src, dst, count);
}
