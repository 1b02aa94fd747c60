// Does from a process of its own what "Close All" in a copy does: tells
// every top-level window titled "Brellow_App" of class "BRELLOW_CLASS" that
// it is being destroyed, waiting a bounded time for each and posting the
// message to one that did not take it in time. The tests use it to reach a
// copy whose menu or move loop holds the mouse. Exit code 0 once every such
// window was told, 1 if there was none.
#include <windows.h>

#include <cstring>

namespace {

constexpr char kClassName[] = "BRELLOW_CLASS";
constexpr char kTitle[] = "Brellow_App";
constexpr int kNameBufferBytes = 128;
constexpr UINT kAnswerTimeoutMs = 3000;
constexpr int kExitNoWindow = 1;

bool IsCopy(HWND hwnd)
{
    char title[kNameBufferBytes];
    char className[kNameBufferBytes];
    return GetWindowTextA(hwnd, title, sizeof title) > 0 && std::strcmp(title, kTitle) == 0 &&
           GetClassNameA(hwnd, className, sizeof className) > 0 && std::strcmp(className, kClassName) == 0;
}

BOOL CALLBACK TellCopy(HWND hwnd, LPARAM found)
{
    if (!IsCopy(hwnd))
        return TRUE;
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(hwnd, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &ignored))
        PostMessageA(hwnd, WM_DESTROY, 0, 0);
    ++*reinterpret_cast<int*>(found);
    return TRUE;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int found = 0;
    EnumWindows(TellCopy, reinterpret_cast<LPARAM>(&found));
    return found > 0 ? 0 : kExitNoWindow;
}
