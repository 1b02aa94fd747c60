#pragma once

// What the program's parts offer each other on Windows: the names it shows
// the system, the window procedure, "Close All", the window's place on the
// screen, the drift, the colour key, and how they look up system functions
// at run time.

#include <windows.h>

#include "placement_rules.h"

// The names the program shows the system; copies find each other by them.
constexpr char kWindowClassName[] = "BRELLOW_CLASS";
constexpr char kWindowTitle[] = "Brellow_App";

// The overlay window's procedure (window_proc.cpp): paints the picture, drags
// it, runs its context menu, keeps it on a monitor and ends the program when
// the window is destroyed.
LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// "Close All" (close_all.cpp): every running copy is told that its window is
// being destroyed, the copy that chose it included.

// True for a copy's window: the program's title and window class. The class
// check keeps other programs' windows that happen to share the title out.
bool IsCopyWindow(HWND hwnd);
// Sends WM_DESTROY to one copy's window without waiting for it: a hung copy
// holds up no other, and still gets the message once it runs again.
void SendDestroyToCopy(HWND hwnd);
void CloseAll();

// The window's place on the screen (window_place.cpp), which the window
// procedure and the drift threads both read.

// The window's place; in screen coordinates, the window being a tool window.
RECT NormalPosition(HWND hwnd);
// The monitors as they are now, and the one nearest the picture at `at`.
// False where the system has no monitor functions (before Windows 98 and
// 2000) or they fail.
bool ReadMonitors(ScreenPoint at, int32_t width, int32_t height, MonitorLayout* layout);
// A window of that size left on no monitor, which could be neither seen nor
// reached, is moved onto the nearest one.
void BringWindowBackOntoMonitor(HWND hwnd, int32_t width, int32_t height);

// The drift (drift.cpp): each call starts one more thread that moves the
// picture's window leftwards for ever.
void StartDrift();
// What a drift thread sends the window at each step; the window procedure
// answers it with StepDrift, so that steps, drags and the bring-back are
// taken one at a time on the window's own thread.
constexpr UINT kDriftStepMessage = WM_APP;
// One step: one pixel left, or back in beyond the right edge.
void StepDrift(HWND hwnd);

// System functions are looked up at run time so that the program still
// starts on a Windows without them.

// A function of a system library; null when the library or the function is
// missing.
template <typename Function>
Function FindSystemFunction(HMODULE library, const char* name)
{
    if (!library)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A function of user32, which the program imports and so is loaded for the
// life of the process: finding it loads nothing.
template <typename Function>
Function FindUser32Function(const char* name)
{
    return FindSystemFunction<Function>(GetModuleHandleA("user32.dll"), name);
}

// The colour key (colour_key.cpp).

// SetLayeredWindowAttributes, which came with Windows 2000.
using SetLayeredWindowAttributesFunction = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
// Makes every pixel of the colour in hwnd see-through; true if it is. On
// failure the window gets its former style back, since a layered window whose
// attributes were never set is never drawn.
bool SetColourKey(HWND hwnd, SetLayeredWindowAttributesFunction setLayered, COLORREF colour);
// The same with SetLayeredWindowAttributes from user32; without it, or when
// it fails, the window stays opaque.
void MakeColourTransparent(HWND hwnd, COLORREF colour);
