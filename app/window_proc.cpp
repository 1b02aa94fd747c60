#include "app.h"
#include "display_picture.h"
#include "owned.h"
#include "resource_ids.h"

namespace {

using OwnedMenu = Owned<HMENU__, DestroyMenu>;

// Left button only: releasing the right button that opened the menu chooses
// nothing.
constexpr UINT kTrackFlags = TPM_RETURNCMD | TPM_NONOTIFY;
// The point of a WM_CONTEXTMENU asked for from the keyboard (Shift+F10, the
// Menu key) rather than by a click.
constexpr LPARAM kMenuFromKeyboard = -1;

// The menu's and the move's own loops take a posted quit and end on it, so
// the message loop in WinMain would never see it: a quit asked for is kept,
// and posted again after each call that runs such a loop. Only the window's
// thread touches it.
bool g_quitRequested = false;

void RequestQuit()
{
    g_quitRequested = true;
    PostQuitMessage(0);
}

void RepostRequestedQuit()
{
    if (g_quitRequested)
        PostQuitMessage(0);
}

// The menu's commands, chosen in the menu or sent as WM_COMMAND.
void RunCommand(int command)
{
    switch (command) {
    case ID_CLOSE: RequestQuit(); break;
    case ID_CLOSE_ALL: CloseAll(); break;
    case ID_GIVE_SPEED: StartDrift(); break;
    default: break;
    }
}

void RunContextMenu(HWND hwnd, LPARAM lParam)
{
    const OwnedMenu menu(LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_CONTEXT_MENU)));
    const RECT window = NormalPosition(hwnd);
    const ScreenPoint at = MenuPosition(window.left, window.top, static_cast<uint32_t>(lParam));
    const int command =
        TrackPopupMenu(GetSubMenu(menu.get(), 0), kTrackFlags, at.x, at.y, 0, hwnd, nullptr);
    RepostRequestedQuit();
    RunCommand(command);
}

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

// The picture covers the whole window, so erasing it first would only show
// the class background for a moment; without a picture it is erased as usual.
LRESULT OnEraseBackground(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (g_pixels)
        return 1;
    return DefWindowProcA(hwnd, WM_ERASEBKGND, wParam, lParam);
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

// Shift+F10 and the Menu key open the menu at the picture's top-left corner,
// where a right press at that corner would. A right click has opened its menu
// on the press, and its release came inside the menu's loop, so a
// WM_CONTEXTMENU with a point is left to the default.
LRESULT OnContextMenu(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (lParam != kMenuFromKeyboard)
        return DefWindowProcA(hwnd, WM_CONTEXTMENU, wParam, lParam);
    RunContextMenu(hwnd, 0);
    return 0;
}

LRESULT OnCommand(WPARAM wParam)
{
    RunCommand(LOWORD(wParam));
    return 0;
}

LRESULT OnDriftStep(HWND hwnd)
{
    StepDrift(hwnd);
    return 0;
}

// A monitor added, removed or resized may have left the picture on none.
LRESULT OnDisplayChange(HWND hwnd)
{
    BringWindowBackOntoMonitor(hwnd, g_width, g_height);
    return 0;
}

// Cancelling the mode ends an open menu or a drag, whose loop would otherwise
// hold the quit until the user closed the menu or let go.
LRESULT OnDestroy(HWND hwnd)
{
    RequestQuit();
    SendMessageA(hwnd, WM_CANCELMODE, 0, 0);
    return 1;
}

} // namespace

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: return OnPaint(wParam, lParam);
    case WM_ERASEBKGND: return OnEraseBackground(hwnd, wParam, lParam);
    case WM_LBUTTONDOWN: return OnLeftButtonDown(hwnd, lParam);
    case WM_RBUTTONDOWN: return OnRightButtonDown(hwnd, lParam);
    case WM_CONTEXTMENU: return OnContextMenu(hwnd, wParam, lParam);
    case WM_COMMAND: return OnCommand(wParam);
    case kDriftStepMessage: return OnDriftStep(hwnd);
    case WM_DISPLAYCHANGE: return OnDisplayChange(hwnd);
    case WM_DESTROY: return OnDestroy(hwnd);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}
