// Does from a process of its own what "Close All" in a copy does, with the
// program's own code for it. The tests use it to reach a copy whose menu or
// move loop holds the mouse. Exit code 0 once every copy's window was told,
// 1 if there was none.
#include <windows.h>

#include "app.h"

namespace {

constexpr int kExitNoWindow = 1;

BOOL CALLBACK TellCopy(HWND hwnd, LPARAM found)
{
    if (IsCopyWindow(hwnd)) {
        SendDestroyToCopy(hwnd);
        ++*reinterpret_cast<int*>(found);
    }
    return TRUE;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int found = 0;
    EnumWindows(TellCopy, reinterpret_cast<LPARAM>(&found));
    return found > 0 ? 0 : kExitNoWindow;
}
