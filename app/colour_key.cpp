#include "app.h"

namespace {

// Each came later than Windows 95 and NT 4.0: SetDefaultDllDirectories with
// Windows 8 (and an update of Vista and 7), SetDllDirectoryA with XP SP1.
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);

} // namespace

void RestrictDllSearch()
{
    HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    const auto setDefaultDirectories =
        FindSystemFunction<SetDefaultDllDirectoriesFunction>(kernel32, "SetDefaultDllDirectories");
    if (setDefaultDirectories && setDefaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    // An empty string takes the current folder out of the search.
    const auto setDllDirectory = FindSystemFunction<SetDllDirectoryFunction>(kernel32, "SetDllDirectoryA");
    if (setDllDirectory)
        setDllDirectory("");
}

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
    // The library stays loaded for the life of the process.
    const auto setLayered = FindSystemFunction<SetLayeredWindowAttributesFunction>(
        LoadLibraryA("user32.dll"), "SetLayeredWindowAttributes");
    if (setLayered)
        SetColourKey(hwnd, setLayered, colour);
}

