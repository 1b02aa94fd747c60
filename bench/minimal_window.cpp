// The least a Win32 program can do to put a picture-sized window on the
// screen: the yardstick for the whole program's start-up under Wine. Built
// like the program (same compiler, flags and link options), it opens a
// borderless topmost tool window at the program's position and paints it one
// flat colour. Command line: WIDTH HEIGHT RRGGBB.

#include <windows.h>

#include <cstdlib>

namespace {

constexpr int kWindowX = 200;
constexpr int kWindowY = 200;
constexpr char kClassName[] = "MINIMAL_WINDOW_CLASS";
constexpr char kTitle[] = "Minimal_Window";

int g_width = 100;
int g_height = 100;
HBRUSH g_brush = nullptr;

LRESULT CALLBACK MinimalWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all = {0, 0, g_width, g_height};
        FillRect(dc, &all, g_brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    // The C library's own number parsing, which the program imports rather
    // than links in.
    char* next = commandLine;
    g_width = static_cast<int>(std::strtol(next, &next, 10));
    g_height = static_cast<int>(std::strtol(next, &next, 10));
    const unsigned long colour = std::strtoul(next, &next, 16);
    if (g_width <= 0 || g_height <= 0)
        return 1;
    g_brush = CreateSolidBrush(RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MinimalWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExA(&wc);
    HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, kTitle, WS_POPUP, kWindowX,
                                kWindowY, g_width, g_height, nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 1;
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
