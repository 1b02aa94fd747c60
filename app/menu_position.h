#pragma once

#include <cstdint>

struct ScreenPoint {
    int32_t x;
    int32_t y;
};

// The screen point of a press whose client coordinates are packed in
// `lParam`, for a window without a border whose top-left is (left, top).
// Both halves are taken as unsigned 16-bit values.
inline ScreenPoint MenuPosition(int32_t left, int32_t top, uint32_t lParam)
{
    return {left + static_cast<int32_t>(lParam & 0xFFFFu),
            top + static_cast<int32_t>((lParam >> 16) & 0xFFFFu)};
}
