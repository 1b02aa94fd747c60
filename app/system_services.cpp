#include "app.h"

namespace {

// Each came later than Windows 95 and NT 4.0: SetDefaultDllDirectories with
// Windows 8 (and an update of Vista and 7), SetDllDirectoryA with XP SP1,
// the monitor functions with 98 and 2000.
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);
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
    info.cbSize = sizeof info;
    if (!monitor || !functions.info(monitor, &info))
        return false;
    *rect = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    return true;
}

struct Enumeration {
    const MonitorFunctions* functions;
    MonitorLayout* layout;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    const auto* e = reinterpret_cast<const Enumeration*>(data);
    MonitorLayout& layout = *e->layout;
    if (layout.count < kMostMonitors && MonitorRect(*e->functions, monitor, &layout.monitors[layout.count]))
        ++layout.count;
    return TRUE;
}

} // namespace

void RestrictDllSearch()
{
    HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    const auto setDefaultDirectories =
        FindSystemFunction<SetDefaultDllDirectoriesFunction>(kernel32, "SetDefaultDllDirectories");
    if (setDefaultDirectories && setDefaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    // An empty string takes the current folder out of the search.
    const auto setDllDirectory = FindSystemFunction<SetDllDirectoryFunction>(kernel32, "SetDllDirectoryA");
    if (setDllDirectory)
        setDllDirectory("");
}

bool SetColourKey(HWND hwnd, SetLayeredWindowAttributesFunction setLayered, COLORREF colour)
{
    const LONG style = GetWindowLongA(hwnd, GWL_EXSTYLE);
    SetWindowLongA(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    if (setLayered(hwnd, colour, 0, LWA_COLORKEY))
        return true;
    SetWindowLongA(hwnd, GWL_EXSTYLE, style);
    return false;
}

void MakeColourTransparent(HWND hwnd, COLORREF colour)
{
    // The library stays loaded for the life of the process.
    const auto setLayered = FindSystemFunction<SetLayeredWindowAttributesFunction>(
        LoadLibraryA("user32.dll"), "SetLayeredWindowAttributes");
    if (setLayered)
        SetColourKey(hwnd, setLayered, colour);
}

// Read afresh on every call: monitors come and go, and nothing is kept that
// the drift threads would have to share.
bool ReadMonitors(ScreenPoint at, int32_t width, int32_t height, MonitorLayout* layout)
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    const MonitorFunctions functions = {
        FindSystemFunction<EnumDisplayMonitorsFunction>(user32, "EnumDisplayMonitors"),
        FindSystemFunction<GetMonitorInfoFunction>(user32, "GetMonitorInfoA"),
        FindSystemFunction<MonitorFromRectFunction>(user32, "MonitorFromRect"),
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
