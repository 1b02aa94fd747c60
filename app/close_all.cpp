#include "close_all.h"

#include <cstring>

#include "window_names.h"

namespace {

constexpr int kNameBufferBytes = 128;
// How long "Close All" waits for one copy to take the message: a copy that
// is hung or stopped must not hold up the one that chose it, nor the copies
// after it.
constexpr UINT kDestroyAnswerMs = 3000;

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

// The post is there because the system drops a sent message that timed out
// before it was received, and does not send at all to a thread it counts as
// hung: the post is what reaches such a copy once it runs again.
void TellCopyToEnd(HWND hwnd)
{
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(hwnd, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, kDestroyAnswerMs, &ignored))
        PostMessageA(hwnd, WM_DESTROY, 0, 0);
}

BOOL CALLBACK CloseAllEnumProc(HWND hwnd, LPARAM)
{
    if (IsCopyWindow(hwnd))
        TellCopyToEnd(hwnd);
    return TRUE;
}

void CloseAll()
{
    EnumWindows(CloseAllEnumProc, 0);
}
