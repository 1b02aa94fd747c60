#include "app.h"

bool SetColourKey(HWND hwnd, SetLayeredWindowAttributesFunction setLayered, COLORREF colour)
{
    const LONG style = GetWindowLongA(hwnd, GWL_EXSTYLE);
    SetWindowLongA(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    // The alpha of 0 has no effect here, since LWA_COLORKEY alone makes the call use only the
    // colour.
    if (setLayered(hwnd, colour, 0, LWA_COLORKEY))
        return true;
    SetWindowLongA(hwnd, GWL_EXSTYLE, style);
    return false;
}

void MakeColourTransparent(HWND hwnd, COLORREF colour)
{
    const auto setLayered = FindUser32Function<SetLayeredWindowAttributesFunction>("SetLayeredWindowAttributes");
    if (setLayered)
        SetColourKey(hwnd, setLayered, colour);
}
