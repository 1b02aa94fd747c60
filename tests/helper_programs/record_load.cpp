// A library that leaves a mark when a process loads it: a file named after
// itself with ".loaded" added, beside it. Copied under the names of system
// libraries, it shows which of them a program took from its own folder.
#include <windows.h>

namespace {

constexpr char kMarkSuffix[] = ".loaded";

void LeaveMark(HINSTANCE self)
{
    char path[MAX_PATH + sizeof kMarkSuffix] = {};
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    lstrcatA(path, kMarkSuffix);
    HANDLE mark = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE)
        CloseHandle(mark);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        LeaveMark(self);
    return TRUE;
}
