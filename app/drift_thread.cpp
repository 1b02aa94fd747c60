/*
 * Moves the window in g_hwnd leftwards one pixel a step, and past the desktop's right edge once it
 * has left the screen.
 */
#include "drift_thread.h"

#include <windows.h>

#include "display_picture.h"
#include "drift_motion.h"

namespace {

RECT NormalPosition(HWND hwnd)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    return placement.rcNormalPosition;
}

} // namespace

void __cdecl DriftThread(void*)
{
    // Drawn once per thread: the first value is 41, so the wait is 41 * 20 = 820 ms.
    const DWORD interval = DriftIntervalMs();
    for (;;) {
        const RECT window = NormalPosition(g_hwnd);
        // The desktop is read only when the picture re-enters from the right.
        const int32_t desktopRight = DriftStillOnScreen(window.left, g_width)
                                         ? 0
                                         : NormalPosition(GetDesktopWindow()).right;
        // Width 100, desktop 1920: -99 goes to -100, then to 1922.
        const int32_t left = NextDriftLeft(window.left, g_width, desktopRight);
        MoveWindow(g_hwnd, left, window.top, g_width, g_height, TRUE);
        Sleep(interval);
    }
}
