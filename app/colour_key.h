#pragma once

#include <windows.h>

// SetLayeredWindowAttributes, which the program looks up at run time.
using SetLayeredWindowAttributesFunction = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Makes every pixel of the given colour in hwnd see-through with setLayered.
// When setLayered fails the window gets its former extended style back: a
// layered window whose attributes were never set is never drawn, so it stays
// opaque and usable instead, as without layered windows. True if the colour
// is see-through.
bool SetColourKey(HWND hwnd, SetLayeredWindowAttributesFunction setLayered, COLORREF colour);
