#include <process.h>

#include "app.h"
#include "display_picture.h"

namespace {

// The thread keeps almost nothing on its stack; the system rounds the
// request up to whole pages.
constexpr unsigned kDriftStackBytes = 1024;

// Without the monitor functions the screen is the desktop window, from x = 0
// to its right edge, which is read only when the picture re-enters.
int32_t NextLeftOnDesktop(int32_t left)
{
    const bool stillOnScreen = g_width + left > 0;
    const int32_t desktopRight = stillOnScreen ? 0 : NormalPosition(GetDesktopWindow()).right;
    return NextDriftLeft(left, g_width, 0, desktopRight);
}

// The thread only keeps the time: each step is sent to the window and taken
// there, between the window's other messages. Two threads that read the
// place at once would both move to the same next place and lose a step; a
// lock held across the move would wait on the window's thread, to which a
// move from another thread is sent anyway.
void __cdecl DriftThread(void*)
{
    const DWORD interval = DriftIntervalMs();
    for (;;) {
        SendMessageA(g_hwnd, kDriftStepMessage, 0, 0);
        Sleep(interval);
    }
}

} // namespace

// The monitors are read at every step, so a monitor added, removed or moved
// while the picture drifts counts from the next step on.
void StepDrift(HWND hwnd)
{
    const RECT window = NormalPosition(hwnd);
    const ScreenPoint at = {window.left, window.top};
    MonitorLayout layout;
    const ScreenPoint next = ReadMonitors(at, g_width, g_height, &layout)
                                 ? NextDriftPosition(layout, at, g_width, g_height)
                                 : ScreenPoint{NextLeftOnDesktop(at.x), at.y};
    MoveWindow(hwnd, next.x, next.y, g_width, g_height, TRUE);
}

void StartDrift()
{
    _beginthread(DriftThread, kDriftStackBytes, nullptr);
}
