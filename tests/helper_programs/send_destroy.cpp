// Tells the overlay window, from a process of its own, that it is being
// destroyed, and waits until the message is delivered, where "Close All"
// does not wait. Exit code 0 once it was delivered, 1 if there was no such
// window.
#include <windows.h>

#include "app.h"

namespace {

constexpr int kExitNoWindow = 1;

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    HWND hwnd = FindWindowA(kWindowClassName, kWindowTitle);
    if (!hwnd)
        return kExitNoWindow;
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    return 0;
}
