#include "colour_key.h"

namespace {

constexpr DWORD kColourKey = 0x00000001; // LWA_COLORKEY

} // namespace

bool SetColourKey(HWND hwnd, SetLayeredWindowAttributesFunction setLayered, COLORREF colour)
{
    const LONG style = GetWindowLongA(hwnd, GWL_EXSTYLE);
    SetWindowLongA(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    if (setLayered(hwnd, colour, 0, kColourKey))
        return true;
    SetWindowLongA(hwnd, GWL_EXSTYLE, style);
    return false;
}
