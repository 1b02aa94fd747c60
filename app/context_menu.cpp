#include "context_menu.h"

#include <process.h>

#include <cstring>

#include "drift_thread.h"
#include "menu_position.h"
#include "owned.h"
#include "quit_request.h"
#include "resource_ids.h"
#include "window_names.h"

namespace {

using OwnedMenu = Owned<HMENU__, DestroyMenu>;

constexpr UINT kTrackFlags = TPM_RETURNCMD | TPM_NONOTIFY;
constexpr unsigned kDriftStackBytes = 1024;
constexpr int kTitleBufferBytes = 128;
// How long "Close All" waits for one copy to take the message: a copy that
// is hung or stopped must not hold up the one that chose it, nor the copies
// after it.
constexpr UINT kDestroyAnswerMs = 3000;

void StartDrift()
{
    _beginthread(DriftThread, kDriftStackBytes, nullptr);
}

void CloseAll()
{
    EnumWindows(CloseAllEnumProc, 0);
}

// A copy that did not take the message in time gets it posted as well: the
// system drops a sent message that timed out before it was received, and
// does not send at all to a thread it counts as hung, so the post is what
// reaches such a copy once it runs again.
void TellCopyToEnd(HWND hwnd)
{
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(hwnd, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, kDestroyAnswerMs, &ignored))
        PostMessageA(hwnd, WM_DESTROY, 0, 0);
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
    RepostRequestedQuit();

    switch (command) {
    case ID_CLOSE: RequestQuit(); break;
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
        TellCopyToEnd(hwnd);
    return TRUE;
}
