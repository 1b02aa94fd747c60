// The foreground window as Wine keeps it, which X cannot show: without a
// window manager Wine moves no X input focus to the windows it manages.
//   foreground_window hold    shows a window of its own, makes it the
//                             foreground window, names it "Focus holder" and
//                             runs until it is killed
//   foreground_window check   exits 0 if that window is still the foreground
//                             window, 1 if another one is, 2 if none is
#include <windows.h>

#include <cstring>

namespace {

constexpr char kClassName[] = "FOCUS_HOLDER_CLASS";
constexpr char kTitle[] = "Focus holder";
constexpr char kHoldOption[] = "hold";
constexpr char kCheckOption[] = "check";
constexpr int kExitOtherWindow = 1;
constexpr int kExitNoWindow = 2;
constexpr int kExitUsage = 120;
constexpr int kExitNotShown = 121;
// Away from where the tests put the picture.
constexpr int kX = 600;
constexpr int kY = 450;
constexpr int kWidth = 160;
constexpr int kHeight = 100;

int Hold(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = kClassName;
    HWND hwnd = RegisterClassA(&wc) ? CreateWindowExA(0, kClassName, "", WS_POPUP, kX, kY, kWidth, kHeight,
                                                      nullptr, nullptr, instance, nullptr)
                                    : nullptr;
    if (!hwnd)
        return kExitNotShown;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    // Named only now, so a test that sees the name knows the focus is here.
    SetWindowTextA(hwnd, kTitle);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

int Check()
{
    HWND foreground = GetForegroundWindow();
    if (!foreground)
        return kExitNoWindow;
    return foreground == FindWindowA(kClassName, nullptr) ? 0 : kExitOtherWindow;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    if (std::strcmp(commandLine, kHoldOption) == 0)
        return Hold(instance);
    if (std::strcmp(commandLine, kCheckOption) == 0)
        return Check();
    return kExitUsage;
}
