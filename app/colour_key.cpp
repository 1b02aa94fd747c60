#include "colour_key.h"

bool SetColourKey(HWND hwnd, SetLayeredWindowAttributesFunction setLayered, COLORREF colour)
{
    const LONG style = GetWindowLongA(hwnd, GWL_EXSTYLE);
    SetWindowLongA(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    if (setLayered(hwnd, colour, 0, LWA_COLORKEY))
        return true;
    SetWindowLongA(hwnd, GWL_EXSTYLE, style);
    return false;
}

void MakeColourTransparent(HWND hwnd, COLORREF colour)
{
    // Stays loaded for the life of the process.
    HMODULE user32 = LoadLibraryA("user32.dll");
    if (!user32)
        return;
    const auto setLayered = reinterpret_cast<SetLayeredWindowAttributesFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetLayeredWindowAttributes")));
    if (setLayered)
        SetColourKey(hwnd, setLayered, colour);
}
