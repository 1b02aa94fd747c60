#pragma once

// The picture the desktop tests show: an odd width (so the file's rows carry
// padding), a different colour in every corner, a white hole in the middle,
// a white column, near-white pixels that must stay opaque, and a gradient
// everywhere else so a flipped or mirrored picture cannot pass for the right
// one.

#include <cstdint>
#include <vector>

#include "bmp_writer.h"

constexpr int kPictureWidth = 61;
constexpr int kPictureHeight = 45;
constexpr uint32_t kWhite = 0xFFFFFF;

constexpr int kCornerSize = 5;
constexpr uint32_t kTopLeftColour = 0xD02020;
constexpr uint32_t kTopRightColour = 0x20D020;
constexpr uint32_t kBottomLeftColour = 0x2020D0;
constexpr uint32_t kBottomRightColour = 0x101010;

// The hole, in picture coordinates (y from the top).
constexpr int kHoleLeft = 20;
constexpr int kHoleTop = 12;
constexpr int kHoleWidth = 22;
constexpr int kHoleHeight = 16;
constexpr int kWhiteColumn = 10;
constexpr int kNearWhiteRow = 35;

// An opaque pixel well away from the hole, for pressing on.
constexpr int kGripX = 50;
constexpr int kGripY = 36;

// The root's colour, which the test picture does not use, so the root shows
// wherever the picture is see-through.
constexpr uint32_t kRootColour = 0x3366CC;
// The colour of a window of the tests' own put beneath the picture; the
// test picture does not use it either.
constexpr uint32_t kBeneathColour = 0x808000;

// The colour at (x, y), y from the top row, as 0xRRGGBB.
inline uint32_t TestPictureColour(int x, int y)
{
    const bool left = x < kCornerSize;
    const bool right = x >= kPictureWidth - kCornerSize;
    const bool top = y < kCornerSize;
    const bool bottom = y >= kPictureHeight - kCornerSize;
    if (top && left)
        return kTopLeftColour;
    if (top && right)
        return kTopRightColour;
    if (bottom && left)
        return kBottomLeftColour;
    if (bottom && right)
        return kBottomRightColour;
    if (x >= kHoleLeft && x < kHoleLeft + kHoleWidth && y >= kHoleTop && y < kHoleTop + kHoleHeight)
        return kWhite;
    if (x == kWhiteColumn)
        return kWhite;
    if (y == kNearWhiteRow && x >= kHoleLeft && x < kHoleLeft + kHoleWidth) {
        static const uint32_t nearWhite[] = {0xFEFFFF, 0xFFFEFF, 0xFFFFFE};
        return nearWhite[x % 3];
    }
    // Red steps by 4 and green by 5: never the root colour or white.
    return static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x80;
}

inline Rgba TestPicturePixel(int x, int yFromBottom)
{
    const uint32_t c = TestPictureColour(x, kPictureHeight - 1 - yFromBottom);
    return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0};
}

// The picture as a 24-bit BMP file.
inline std::vector<uint8_t> TestPictureBmp()
{
    BmpLayout layout;
    layout.width = kPictureWidth;
    layout.height = kPictureHeight;
    layout.bitCount = 24;
    return MakeBmp(layout, TestPicturePixel);
}
