#include "app.h"

namespace {

// The monitor functions came with Windows 98 and 2000, so they are looked up
// at run time.
using EnumDisplayMonitorsFunction = BOOL(WINAPI*)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
using GetMonitorInfoFunction = BOOL(WINAPI*)(HMONITOR, LPMONITORINFO);
using MonitorFromRectFunction = HMONITOR(WINAPI*)(LPCRECT, DWORD);

struct MonitorFunctions {
    EnumDisplayMonitorsFunction enumerate;
    GetMonitorInfoFunction info;
    MonitorFromRectFunction fromRect;
};

bool MonitorRect(const MonitorFunctions& functions, HMONITOR monitor, ScreenRect* rect)
{
    MONITORINFO info = {};
    // GetMonitorInfoA fails unless cbSize holds the structure's size.
    info.cbSize = sizeof info;
    if (!monitor || !functions.info(monitor, &info))
        return false;
    *rect = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    return true;
}

// Carries two pointers through the callback's single LPARAM; it may live on the stack because the
// enumeration ends before ReadMonitors returns.
struct Enumeration {
    const MonitorFunctions* functions;
    MonitorLayout* layout;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    const auto* e = reinterpret_cast<const Enumeration*>(data);
    MonitorLayout& layout = *e->layout;
    // The limit is tested before the slot is written, and a slot counts only once it is filled, so
    // an unreadable monitor leaves no gap.
    if (layout.count < kMostMonitors && MonitorRect(*e->functions, monitor, &layout.monitors[layout.count]))
        ++layout.count;
    // FALSE would stop the enumeration and make ReadMonitors fail as well.
    return TRUE;
}

} // namespace

RECT NormalPosition(HWND hwnd)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    return placement.rcNormalPosition;
}

// Read afresh on every call: monitors come and go, and nothing is kept that
// the drift threads would have to share.
bool ReadMonitors(ScreenPoint at, int32_t width, int32_t height, MonitorLayout* layout)
{
    const MonitorFunctions functions = {
        FindUser32Function<EnumDisplayMonitorsFunction>("EnumDisplayMonitors"),
        FindUser32Function<GetMonitorInfoFunction>("GetMonitorInfoA"),
        FindUser32Function<MonitorFromRectFunction>("MonitorFromRect"),
    };
    if (!functions.enumerate || !functions.info || !functions.fromRect)
        return false;
    layout->count = 0;
    Enumeration enumeration = {&functions, layout};
    if (!functions.enumerate(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&enumeration)))
        return false;
    const RECT picture = {at.x, at.y, at.x + width, at.y + height};
    return MonitorRect(functions, functions.fromRect(&picture, MONITOR_DEFAULTTONEAREST), &layout->nearest);
}

void BringWindowBackOntoMonitor(HWND hwnd, int32_t width, int32_t height)
{
    const RECT window = NormalPosition(hwnd);
    const ScreenPoint at = {window.left, window.top};
    MonitorLayout layout;
    ScreenPoint to;
    // The point is set only when BringBackOntoMonitor returns true.
    if (ReadMonitors(at, width, height, &layout) && BringBackOntoMonitor(layout, at, width, height, &to))
        MoveWindow(hwnd, to.x, to.y, width, height, TRUE);
}
