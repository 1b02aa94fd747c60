#include "context_menu.h"

#include <process.h>

#include <cstring>

#include "drift_thread.h"
#include "menu_position.h"
#include "owned.h"
#include "resource_ids.h"
#include "window_names.h"

namespace {

using OwnedMenu = Owned<HMENU__, DestroyMenu>;

constexpr UINT kTrackFlags = TPM_RETURNCMD | TPM_NONOTIFY;
constexpr unsigned kDriftStackBytes = 1024;
constexpr int kTitleBufferBytes = 128;

void StartDrift()
{
    _beginthread(DriftThread, kDriftStackBytes, nullptr);
}

void CloseAll()
{
    EnumWindows(CloseAllEnumProc, 0);
}

} // namespace

void RunContextMenu(HWND hwnd, LPARAM lParam)
{
    const OwnedMenu menu(LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_CONTEXT_MENU)));
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    const ScreenPoint at = MenuPosition(placement.rcNormalPosition.left,
                                        placement.rcNormalPosition.top,
                                        static_cast<uint32_t>(lParam));
    // Left button only: releasing the right button that opened the menu
    // chooses nothing.
    const int command =
        TrackPopupMenu(GetSubMenu(menu.get(), 0), kTrackFlags, at.x, at.y, 0, hwnd, nullptr);

    switch (command) {
    case ID_CLOSE: PostQuitMessage(0); break;
    case ID_CLOSE_ALL: CloseAll(); break;
    case ID_GIVE_SPEED: StartDrift(); break;
    default: break;
    }
}

// Copies find each other by title; the class check keeps other programs'
// windows that happen to share the title out of it.
BOOL CALLBACK CloseAllEnumProc(HWND hwnd, LPARAM)
{
    char title[kTitleBufferBytes];
    if (GetWindowTextA(hwnd, title, sizeof title) <= 0 || std::strcmp(title, kWindowTitle) != 0)
        return TRUE;
    char className[kTitleBufferBytes];
    if (GetClassNameA(hwnd, className, sizeof className) > 0 &&
        std::strcmp(className, kWindowClassName) == 0)
        SendMessageA(hwnd, WM_DESTROY, 0, 0);
    return TRUE;
}
