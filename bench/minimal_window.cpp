// The least a Win32 program can do to put a picture-sized window on the
// screen: the yardstick for the whole program's start-up under Wine. Built
// like the program (same compiler, flags and link options), it opens a
// borderless topmost tool window at the program's position and paints it one
// flat colour. Command line: WIDTH HEIGHT RRGGBB [layered] [erase] [picture].
//
// The optional words each add one piece of the program's own work, for the
// break-down of where the program's start-up goes:
//   layered  white made see-through with a layered window's colour key, set
//            up as the program does it, before the window is shown;
//   erase    the program's class background (the window colour), which the
//            first paint fills in before the picture is drawn over it;
//   picture  the colour painted from a fresh 32-bit display block with a
//            one-to-one StretchDIBits, as the program paints its picture,
//            in place of the brush.

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app.h"

namespace {

constexpr int kWindowX = 200;
constexpr int kWindowY = 200;
constexpr char kClassName[] = "MINIMAL_WINDOW_CLASS";
constexpr char kTitle[] = "Minimal_Window";
constexpr COLORREF kTransparentColour = 0x00FFFFFF;

int g_width = 100;
int g_height = 100;
HBRUSH g_brush = nullptr;
uint32_t* g_pixels = nullptr;
BITMAPINFOHEADER g_bmi = {};

// The display block of one colour, bottom row first as the program's.
bool MakePicture(unsigned long colour)
{
    const size_t count = static_cast<size_t>(g_width) * static_cast<size_t>(g_height);
    g_pixels = static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
    if (!g_pixels)
        return false;
    for (size_t i = 0; i < count; ++i)
        g_pixels[i] = static_cast<uint32_t>(colour & 0xFFFFFFu);
    g_bmi.biSize = sizeof g_bmi;
    g_bmi.biWidth = g_width;
    g_bmi.biHeight = g_height;
    g_bmi.biPlanes = 1;
    g_bmi.biBitCount = 32;
    g_bmi.biCompression = BI_RGB;
    return true;
}

void Paint(HDC dc)
{
    if (g_pixels) {
        StretchDIBits(dc, 0, 0, g_width, g_height, 0, 0, g_width, g_height, g_pixels,
                      reinterpret_cast<const BITMAPINFO*>(&g_bmi), DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    RECT all = {0, 0, g_width, g_height};
    FillRect(dc, &all, g_brush);
}

LRESULT CALLBACK MinimalWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(dc);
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
    const bool layered = std::strstr(next, "layered") != nullptr;
    const bool erase = std::strstr(next, "erase") != nullptr;
    if (std::strstr(next, "picture")) {
        if (!MakePicture(colour))
            return 1;
    } else {
        g_brush = CreateSolidBrush(RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    }

    // The program's class, with its background brush only when asked for.
    const HBRUSH background = erase ? reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1) : nullptr;
    const WNDCLASSEXA wc = {sizeof wc, CS_HREDRAW | CS_VREDRAW, MinimalWndProc, 0, 0, instance,
                            nullptr, LoadCursorA(nullptr, IDC_ARROW), background, nullptr,
                            kClassName, nullptr};
    RegisterClassExA(&wc);
    HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, kTitle, WS_POPUP, kWindowX,
                                kWindowY, g_width, g_height, nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 1;
    if (layered)
        MakeColourTransparent(hwnd, kTransparentColour);
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
