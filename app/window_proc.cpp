#include "window_proc.h"

#include "context_menu.h"
#include "display_picture.h"
#include "quit_request.h"

namespace {

void PaintPicture()
{
    if (!g_pixels)
        return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(g_hwnd, &ps);
    StretchDIBits(dc, 0, 0, g_width, g_height, 0, 0, g_width, g_height, g_pixels,
                  reinterpret_cast<const BITMAPINFO*>(&g_bmi), DIB_RGB_COLORS, SRCCOPY);
    EndPaint(g_hwnd, &ps);
}

LRESULT OnPaint(WPARAM wParam, LPARAM lParam)
{
    PaintPicture();
    return DefWindowProcA(g_hwnd, WM_PAINT, wParam, lParam);
}

// A press anywhere on the picture counts as a press on a caption, so the
// system's own move loop drags the window while the button is held.
LRESULT OnLeftButtonDown(HWND hwnd, LPARAM lParam)
{
    SendMessageA(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
    RepostRequestedQuit();
    return 1;
}

LRESULT OnRightButtonDown(HWND hwnd, LPARAM lParam)
{
    RunContextMenu(hwnd, lParam);
    return 1;
}

LRESULT OnDestroy()
{
    RequestQuit();
    return 1;
}

} // namespace

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: return OnPaint(wParam, lParam);
    case WM_LBUTTONDOWN: return OnLeftButtonDown(hwnd, lParam);
    case WM_RBUTTONDOWN: return OnRightButtonDown(hwnd, lParam);
    case WM_DESTROY: return OnDestroy();
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}
