#include "dll_search.h"

#include <windows.h>

namespace {

// Both are looked up at run time: the first came with Windows 8 (and an
// update of Vista and 7), the second with XP SP1.
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);

template <typename Function>
Function FindInKernel32(HMODULE kernel32, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel32, name)));
}

} // namespace

void RestrictDllSearch()
{
    HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    if (!kernel32)
        return;
    const auto setDefaultDirectories =
        FindInKernel32<SetDefaultDllDirectoriesFunction>(kernel32, "SetDefaultDllDirectories");
    if (setDefaultDirectories && setDefaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    // An empty string takes the current folder out of the search.
    const auto setDllDirectory = FindInKernel32<SetDllDirectoryFunction>(kernel32, "SetDllDirectoryA");
    if (setDllDirectory)
        setDllDirectory("");
}
