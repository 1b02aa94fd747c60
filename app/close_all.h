#pragma once

#include <windows.h>

// "Close All": every running copy is told that its window is being
// destroyed, the copy that chose it included.

// True for a copy's window: the program's title and window class. The class
// check keeps other programs' windows that happen to share the title out.
bool IsCopyWindow(HWND hwnd);
// Sends WM_DESTROY to one copy's window without waiting for it: a hung copy
// holds up no other, and still gets the message once it runs again.
void SendQuitToCopy(HWND hwnd);
void CloseAll();
