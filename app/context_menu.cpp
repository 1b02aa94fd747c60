/*
 * Shows the context menu at the press, waits for the choice and then carries it out.
 */
#include "context_menu.h"

#include <process.h>

#include "close_all.h"
#include "drift_thread.h"
#include "menu_position.h"
#include "owned.h"
#include "quit_request.h"
#include "resource_ids.h"

namespace {

using OwnedMenu = Owned<HMENU__, DestroyMenu>;

// TPM_RETURNCMD makes TrackPopupMenu return the chosen id, or 0 when nothing was chosen, so the
// switch below sees it directly.
constexpr UINT kTrackFlags = TPM_RETURNCMD | TPM_NONOTIFY;
constexpr unsigned kDriftStackBytes = 1024;

void StartDrift()
{
    _beginthread(DriftThread, kDriftStackBytes, nullptr);
}

} // namespace

void RunContextMenu(HWND hwnd, LPARAM lParam)
{
    const OwnedMenu menu(LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_CONTEXT_MENU)));
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    // With the window at (200, 200), an lParam of 0x000A0005 opens the menu at (205, 210).
    const ScreenPoint at = MenuPosition(placement.rcNormalPosition.left,
                                        placement.rcNormalPosition.top,
                                        static_cast<uint32_t>(lParam));
    // Left button only: releasing the right button that opened the menu
    // chooses nothing.
    const int command =
        TrackPopupMenu(GetSubMenu(menu.get(), 0), kTrackFlags, at.x, at.y, 0, hwnd, nullptr);
    // Stands before the switch: after it, ID_CLOSE would have its quit posted twice.
    RepostRequestedQuit();

    switch (command) {
    case ID_CLOSE: RequestQuit(); break;
    case ID_CLOSE_ALL: CloseAll(); break;
    case ID_GIVE_SPEED: StartDrift(); break;
    default: break;
    }
}
