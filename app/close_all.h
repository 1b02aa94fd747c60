#pragma once

#include <windows.h>

// "Close All": every running copy is told that its window is being
// destroyed, the copy that chose it included.

// True for a copy's window: the program's title and window class. The class
// check keeps other programs' windows that happen to share the title out.
bool IsCopyWindow(HWND hwnd);
// Sends WM_DESTROY to one copy's window, waiting a bounded time; a copy that
// did not take it in time gets it posted instead.
void TellCopyToEnd(HWND hwnd);
// Tells the window if it is a copy's; always goes on to the next window.
BOOL CALLBACK CloseAllEnumProc(HWND hwnd, LPARAM lParam);
void CloseAll();
