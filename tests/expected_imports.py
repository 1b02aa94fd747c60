"""Every function brellow.exe imports, by DLL: exactly these and no others,
for the shipped gcc build (IMPORTS) and for the clang build (CLANG_IMPORTS).

Each name here is one the DLL already exported in Windows 95 OSR2 and NT 4.0
(msvcrt.dll of Visual C++ 4.2, which those two shipped). Before adding a
name, make sure of that: a function a newer Windows brought would stop the
program from starting on the older ones. Take a name out as soon as the
program no longer imports it, so the table stays a true account of what the
executable needs. DLL names are compared without regard to case, as the
loader does; function names exactly, as GetProcAddress does.
"""

IMPORTS = {
    'GDI32.DLL': {
        'StretchDIBits',
    },
    'KERNEL32.DLL': {
        'DeleteCriticalSection',
        'EnterCriticalSection',
        'FreeLibrary',
        'GetCommandLineA',
        'GetCurrentThreadId',
        'GetLastError',
        'GetModuleHandleA',
        'GetProcAddress',
        'GetStartupInfoA',
        'InitializeCriticalSection',
        'LeaveCriticalSection',
        'LoadLibraryA',
        'SetUnhandledExceptionFilter',
        'Sleep',
        'TlsGetValue',
        'VirtualProtect',
        'VirtualQuery',
    },
    # The runtime's start-up and exit code, and the C functions the program
    # and the static runtime call.
    'MSVCRT.DLL': {
        '__getmainargs',
        '__initenv',
        '__p__acmdln',
        '__p__commode',
        '__p__fmode',
        '__set_app_type',
        '__setusermatherr',
        '_amsg_exit',
        '_beginthread',
        '_cexit',
        '_fileno',
        '_fstat',
        '_initterm',
        '_iob',
        '_onexit',
        'abort',
        'calloc',
        'exit',
        'fclose',
        'feof',
        'fopen',
        'fprintf',
        'fread',
        'free',
        'fseek',
        'ftell',
        'fwrite',
        'malloc',
        'memcpy',
        'setvbuf',
        'signal',
        'strchr',
        'strcmp',
        'strlen',
        'strncmp',
        'vfprintf',
    },
    'USER32.DLL': {
        'BeginPaint',
        'CallNextHookEx',
        'CreateWindowExA',
        'DefWindowProcA',
        'DestroyMenu',
        'DispatchMessageA',
        'EndPaint',
        'EnumWindows',
        'GetClassNameA',
        'GetDesktopWindow',
        'GetMessageA',
        'GetSubMenu',
        'GetWindowLongA',
        'GetWindowPlacement',
        'GetWindowTextA',
        'LoadCursorA',
        'LoadMenuA',
        'MessageBoxA',
        'MoveWindow',
        'PostQuitMessage',
        'RegisterClassExA',
        'SendMessageA',
        'SendNotifyMessageA',
        'SetWindowLongA',
        'SetWindowPos',
        'SetWindowsHookExA',
        'ShowWindow',
        'TrackPopupMenu',
        'TranslateMessage',
        'UnhookWindowsHookEx',
        'UpdateWindow',
    },
}


# The clang build imports the same but for three C functions: clang compares
# the window's title and class name, held in buffers of known size, with
# memcmp where gcc calls strcmp, and calls memset where gcc writes the stores
# inline. memcmp and memset were in msvcrt.dll of Visual C++ 4.2 too.
CLANG_ADDED = {'MSVCRT.DLL': {'memcmp', 'memset'}}
CLANG_DROPPED = {'MSVCRT.DLL': {'strcmp'}}
CLANG_IMPORTS = {dll: (names - CLANG_DROPPED.get(dll, set())) | CLANG_ADDED.get(dll, set())
                 for dll, names in IMPORTS.items()}

# The table of each compiler check_executable.py is told of (--compiler).
IMPORTS_BY_COMPILER = {'gcc': IMPORTS, 'clang': CLANG_IMPORTS}
