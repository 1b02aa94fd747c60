#pragma once

#include <windows.h>

// A function of a system library, looked up at run time so that the program
// still starts on a Windows without it; null when the library or the
// function is missing.
template <typename Function>
Function FindSystemFunction(HMODULE library, const char* name)
{
    if (!library)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
