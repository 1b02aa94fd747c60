// What the tests of several monitors read and do inside Windows, whose
// coordinates differ from X's by the width of a monitor left of the primary,
// and where Wine keeps a window's place when an X output goes:
//   windows         prints every copy's window rectangle, "left top right
//                   bottom" in screen coordinates, one a line
//   watch           prints the rectangle of a copy's window at once and again
//                   each time it changes, until the window goes or the
//                   helper is stopped
//   monitors        prints each monitor's rectangle, one a line, the
//                   primary first
//   work-areas      prints each monitor's work area the same way: the
//                   monitor less the bands a taskbar keeps for itself
//   display-change  sends every copy's window WM_DISPLAYCHANGE, as the
//                   system does when a monitor comes, goes or changes mode
//   give-speed N    sends every copy's window the menu's "Give Horiz. Speed"
//                   N times, as fast as the copy takes them: N drifts that
//                   start within moments of each other
// Exit code 0 on success, 1 if there was no window (or monitor), 2 for an
// unknown command.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app.h"
#include "resource_ids.h"

namespace {

constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
// A copy answers at once unless it hangs; a hung one counts as not told.
constexpr UINT kSendTimeoutMs = 10000;
// Well under a drift step, so that every step is seen.
constexpr DWORD kWatchPollMs = 5;

void PrintRect(const RECT& r)
{
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    std::fflush(stdout);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

BOOL CALLBACK PrintCopy(HWND hwnd, LPARAM found)
{
    RECT r;
    if (IsCopyWindow(hwnd) && GetWindowRect(hwnd, &r)) {
        PrintRect(r);
        ++*reinterpret_cast<int*>(found);
    }
    return TRUE;
}

int PrintCopies()
{
    int found = 0;
    EnumWindows(PrintCopy, reinterpret_cast<LPARAM>(&found));
    return found > 0 ? 0 : kExitNotFound;
}

int WatchCopy()
{
    HWND hwnd = FindWindowA(kWindowClassName, kWindowTitle);
    RECT last;
    if (!hwnd || !GetWindowRect(hwnd, &last))
        return kExitNotFound;
    PrintRect(last);
    RECT now;
    while (GetWindowRect(hwnd, &now)) {
        if (!SameRect(now, last))
            PrintRect(now);
        last = now;
        Sleep(kWatchPollMs);
    }
    return 0;
}

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info))
        reinterpret_cast<std::vector<MONITORINFO>*>(list)->push_back(info);
    return TRUE;
}

// rect is MONITORINFO's rcMonitor or rcWork.
int PrintMonitors(RECT MONITORINFO::*rect)
{
    std::vector<MONITORINFO> monitors;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    for (const MONITORINFO& m : monitors)
        if (m.dwFlags & MONITORINFOF_PRIMARY)
            PrintRect(m.*rect);
    for (const MONITORINFO& m : monitors)
        if (!(m.dwFlags & MONITORINFOF_PRIMARY))
            PrintRect(m.*rect);
    return monitors.empty() ? kExitNotFound : 0;
}

struct DisplayChange {
    WPARAM bitsPerPixel;
    LPARAM size; // the primary's width and height
    int told;
};

BOOL CALLBACK TellCopy(HWND hwnd, LPARAM param)
{
    DisplayChange* change = reinterpret_cast<DisplayChange*>(param);
    DWORD_PTR ignored = 0;
    if (IsCopyWindow(hwnd) && SendMessageTimeoutA(hwnd, WM_DISPLAYCHANGE, change->bitsPerPixel, change->size,
                                                  SMTO_NORMAL, kSendTimeoutMs, &ignored))
        ++change->told;
    return TRUE;
}

// Sent, not posted, as the system does: once it returns, each copy has
// handled the message.
int SendDisplayChange()
{
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    DisplayChange change = {static_cast<WPARAM>(bits),
                            MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)), 0};
    EnumWindows(TellCopy, reinterpret_cast<LPARAM>(&change));
    return change.told > 0 ? 0 : kExitNotFound;
}

struct Choices {
    int count;
    int told;
};

BOOL CALLBACK GiveSpeed(HWND hwnd, LPARAM param)
{
    Choices* choices = reinterpret_cast<Choices*>(param);
    if (!IsCopyWindow(hwnd))
        return TRUE;
    DWORD_PTR ignored = 0;
    for (int i = 0; i < choices->count; ++i)
        if (!SendMessageTimeoutA(hwnd, WM_COMMAND, ID_GIVE_SPEED, 0, SMTO_NORMAL, kSendTimeoutMs, &ignored))
            return TRUE;
    ++choices->told;
    return TRUE;
}

int SendGiveSpeed(const char* countText)
{
    Choices choices = {std::atoi(countText), 0};
    if (choices.count <= 0)
        return kExitUsage;
    EnumWindows(GiveSpeed, reinterpret_cast<LPARAM>(&choices));
    return choices.told > 0 ? 0 : kExitNotFound;
}

} // namespace

int main(int argc, char** argv)
{
    const char* command = argc >= 2 ? argv[1] : "";
    if (std::strcmp(command, "give-speed") == 0 && argc == 3)
        return SendGiveSpeed(argv[2]);
    if (argc != 2)
        return kExitUsage;
    if (std::strcmp(command, "windows") == 0)
        return PrintCopies();
    if (std::strcmp(command, "watch") == 0)
        return WatchCopy();
    if (std::strcmp(command, "monitors") == 0)
        return PrintMonitors(&MONITORINFO::rcMonitor);
    if (std::strcmp(command, "work-areas") == 0)
        return PrintMonitors(&MONITORINFO::rcWork);
    if (std::strcmp(command, "display-change") == 0)
        return SendDisplayChange();
    return kExitUsage;
}
