#pragma once

#include <cstdint>

// The per-thread generator behind the drift interval.
inline uint32_t NextRandom(uint32_t* state)
{
    *state = *state * 214013u + 2531011u;
    return (*state >> 16) & 0x7FFFu;
}

// Every drift thread starts its generator at 1, so every thread draws the
// same first value and steps at the same interval.
inline uint32_t DriftIntervalMs()
{
    constexpr uint32_t kFirstState = 1;
    constexpr uint32_t kMsPerUnit = 20;
    uint32_t state = kFirstState;
    return (NextRandom(&state) % 100u) * kMsPerUnit;
}

// Part of the picture is still at or right of the screen's left edge.
inline bool DriftStillOnScreen(int32_t left, int32_t width)
{
    return width + left > 0;
}

// Where the window's left edge goes next: one pixel left while the picture is
// still on screen, else just beyond the desktop's right edge.
inline int32_t NextDriftLeft(int32_t left, int32_t width, int32_t desktopRight)
{
    constexpr int32_t kReentryGap = 2;
    return DriftStillOnScreen(left, width) ? left - 1 : desktopRight + kReentryGap;
}
