// Tells the overlay window, from a process of its own, that it is being
// destroyed, the way "Close All" in another copy does. Exit code 0 once the
// message was delivered, 1 if there was no such window.
#include <windows.h>

namespace {

constexpr char kClassName[] = "BRELLOW_CLASS";
constexpr char kTitle[] = "Brellow_App";
constexpr int kExitNoWindow = 1;

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    HWND hwnd = FindWindowA(kClassName, kTitle);
    if (!hwnd)
        return kExitNoWindow;
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    return 0;
}
