#include "dll_search.h"

#include <windows.h>

#include "system_function.h"

namespace {

// Both are looked up at run time: the first came with Windows 8 (and an
// update of Vista and 7), the second with XP SP1.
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
