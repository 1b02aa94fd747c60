#include <cstring>

#include "app.h"

namespace {

constexpr int kNameBufferBytes = 128;

BOOL CALLBACK CloseAllEnumProc(HWND hwnd, LPARAM)
{
    if (IsCopyWindow(hwnd))
        SendDestroyToCopy(hwnd);
    return TRUE;
}

} // namespace

bool IsCopyWindow(HWND hwnd)
{
    char title[kNameBufferBytes];
    if (GetWindowTextA(hwnd, title, sizeof title) <= 0 || std::strcmp(title, kWindowTitle) != 0)
        return false;
    char className[kNameBufferBytes];
    return GetClassNameA(hwnd, className, sizeof className) > 0 &&
           std::strcmp(className, kWindowClassName) == 0;
}

// A notify send returns at once for another thread's window, yet arrives as
// a sent message, so the menu's and the move's loops take it too; unlike a
// send that timed out, it is never dropped.
void SendDestroyToCopy(HWND hwnd)
{
    SendNotifyMessageA(hwnd, WM_DESTROY, 0, 0);
}

void CloseAll()
{
    EnumWindows(CloseAllEnumProc, 0);
}
