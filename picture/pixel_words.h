#pragma once

// Whole 32-bit words of pixel bytes, for the conversion loops: read and
// written through memcpy, which compiles to plain unaligned moves.

#include <cstddef>
#include <cstdint>
#include <cstring>

// The word tricks assume little-endian bytes; a big-endian host keeps the
// byte loops.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kWordsWork = false;
#else
constexpr bool kWordsWork = true;
#endif

// Pixels per step of the fixed-length inner loops, which the compiler turns
// into vector code without leaving a scalar remainder of its own.
constexpr size_t kBlockPixels = 16;

inline uint32_t LoadWord(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreWord(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, sizeof v);
}

// A word's four bytes in reverse order: one instruction where the compiler
// offers it.
inline uint32_t ReverseBytes(uint32_t v)
{
#if defined(__GNUC__)
    return __builtin_bswap32(v);
#else
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
#endif
}
