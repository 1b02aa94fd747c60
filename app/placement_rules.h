#pragma once

// Where the picture's window goes on the screen: the point its menu opens
// at, where and how often the drift moves it, and the monitors it is kept
// on. Standard C++ only, so the unit tests reach them on every platform.

#include <cstddef>
#include <cstdint>

struct ScreenPoint {
    int32_t x;
    int32_t y;
};

// The screen point of a press whose client coordinates are packed in
// `lParam`, for a window without a border whose top-left is (left, top).
// Both halves are taken as unsigned 16-bit values.
ScreenPoint MenuPosition(int32_t left, int32_t top, uint32_t lParam);

// The generator behind the drift interval: the next value from the state
// the caller holds, which it advances. Nothing is shared between callers.
uint32_t NextRandom(uint32_t* state);
// The drift's step interval: the first draw from a state started at 1 on
// every call, so every drift thread, which calls it once, steps at the same
// interval.
uint32_t DriftIntervalMs();

// A rectangle of the screen, right and bottom outside it, as RECT has them.
struct ScreenRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The monitors as the system reports them at one moment, and the one it
// finds nearest the picture. More monitors than this are not looked at.
constexpr size_t kMostMonitors = 16;
struct MonitorLayout {
    ScreenRect monitors[kMostMonitors];
    size_t count = 0;
    ScreenRect nearest = {};
};

// Where the picture's left edge goes next on a screen that spans from
// spanLeft to spanRight: one pixel left while part of the picture is still
// right of spanLeft, else just beyond spanRight.
int32_t NextDriftLeft(int32_t left, int32_t width, int32_t spanLeft, int32_t spanRight);

// One drift step across every monitor: the span is that of the monitors at
// the picture's rows. A picture at no monitor's rows is first put on the rows
// of the nearest monitor, keeping its left, and drifts across that one.
ScreenPoint NextDriftPosition(const MonitorLayout& layout, ScreenPoint at, int32_t width, int32_t height);

// Where a picture that lies on no monitor at all is brought back to: onto the
// nearest monitor, its top-left corner inside it. False, with `to`
// untouched, when some monitor shows part of it.
bool BringBackOntoMonitor(const MonitorLayout& layout, ScreenPoint at, int32_t width, int32_t height,
                          ScreenPoint* to);
