// A window of another program that happens to carry the overlay's title:
// "Close All" must leave it alone. It runs until it is killed; should it
// ever be told it is being destroyed, it exits with kExitCodeOnDestroy
// so that the test watching it can tell.
#include <windows.h>

#include "app.h"

namespace {

constexpr char kClassName[] = "IMPOSTOR_CLASS";
constexpr int kExitCodeOnDestroy = 77;
// Away from where the tests put the overlay's copies; they find it here.
constexpr int kX = 700;
constexpr int kY = 500;
constexpr int kWidth = 120;
constexpr int kHeight = 90;

LRESULT CALLBACK ImpostorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(kExitCodeOnDestroy);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool CreateImpostor(HINSTANCE instance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ImpostorProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    if (!RegisterClassExA(&wc))
        return false;
    HWND hwnd = CreateWindowExA(0, kClassName, kWindowTitle, WS_POPUP | WS_VISIBLE, kX, kY, kWidth,
                                kHeight, nullptr, nullptr, instance, nullptr);
    return hwnd != nullptr;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (!CreateImpostor(instance))
        return 1;
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}
