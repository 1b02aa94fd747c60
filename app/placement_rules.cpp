#include "placement_rules.h"

#include <algorithm>

namespace {

// The rows of the picture meet the monitor's.
bool AtRowsOf(const ScreenRect& monitor, int32_t top, int32_t height)
{
    return monitor.top < top + height && top < monitor.bottom;
}

bool Shows(const ScreenRect& monitor, ScreenPoint at, int32_t width, int32_t height)
{
    return AtRowsOf(monitor, at.y, height) && monitor.left < at.x + width && at.x < monitor.right;
}

// The picture's edge from `from`, moved as little as needed to keep its
// first pixel inside [low, high) and, where it fits, its last one too.
int32_t ClampInto(int32_t from, int32_t size, int32_t low, int32_t high)
{
    return std::max(low, std::min(from, high - size));
}

} // namespace

ScreenPoint MenuPosition(int32_t left, int32_t top, uint32_t lParam)
{
    return {left + static_cast<int32_t>(lParam & 0xFFFFu), top + static_cast<int32_t>((lParam >> 16) & 0xFFFFu)};
}

uint32_t NextRandom(uint32_t* state)
{
    *state = *state * 214013u + 2531011u;
    return (*state >> 16) & 0x7FFFu;
}

uint32_t DriftIntervalMs()
{
    constexpr uint32_t kFirstState = 1;
    constexpr uint32_t kMsPerUnit = 20;
    uint32_t state = kFirstState;
    return (NextRandom(&state) % 100u) * kMsPerUnit;
}

int32_t NextDriftLeft(int32_t left, int32_t width, int32_t spanLeft, int32_t spanRight)
{
    constexpr int32_t kReentryGap = 2;
    return width + left > spanLeft ? left - 1 : spanRight + kReentryGap;
}

// A gap between monitors at the picture's rows is simply crossed: only the
// outermost edges count.
ScreenPoint NextDriftPosition(const MonitorLayout& layout, ScreenPoint at, int32_t width, int32_t height)
{
    bool found = false;
    int32_t spanLeft = 0;
    int32_t spanRight = 0;
    for (size_t i = 0; i < layout.count; ++i) {
        const ScreenRect& m = layout.monitors[i];
        if (!AtRowsOf(m, at.y, height))
            continue;
        spanLeft = found ? std::min(spanLeft, m.left) : m.left;
        spanRight = found ? std::max(spanRight, m.right) : m.right;
        found = true;
    }
    if (!found) {
        at.y = ClampInto(at.y, height, layout.nearest.top, layout.nearest.bottom);
        spanLeft = layout.nearest.left;
        spanRight = layout.nearest.right;
    }
    return {NextDriftLeft(at.x, width, spanLeft, spanRight), at.y};
}

bool BringBackOntoMonitor(const MonitorLayout& layout, ScreenPoint at, int32_t width, int32_t height,
                          ScreenPoint* to)
{
    for (size_t i = 0; i < layout.count; ++i)
        if (Shows(layout.monitors[i], at, width, height))
            return false;
    const ScreenRect& m = layout.nearest;
    *to = {ClampInto(at.x, width, m.left, m.right), ClampInto(at.y, height, m.top, m.bottom)};
    return true;
}
