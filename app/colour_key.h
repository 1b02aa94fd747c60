#pragma once

#include <windows.h>

// SetLayeredWindowAttributes, which the program looks up at run time.
using SetLayeredWindowAttributesFunction = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Makes every pixel of the colour in hwnd see-through; true if it is. On
// failure the window gets its former style back, since a layered window whose
// attributes were never set is never drawn.
bool SetColourKey(HWND hwnd, SetLayeredWindowAttributesFunction setLayered, COLORREF colour);

// Makes the colour see-through with SetLayeredWindowAttributes, looked up in
// user32 at run time; without it, or when it fails, the window stays opaque.
void MakeColourTransparent(HWND hwnd, COLORREF colour);
