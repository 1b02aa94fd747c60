"""Every function brellow.exe imports, by DLL: exactly these and no others.

Each name here is one the DLL already exported in Windows 95 OSR2 and NT 4.0
(msvcrt.dll of Visual C++ 4.2, which those two shipped). Before adding a
name, make sure of that: a function a newer Windows brought would stop the
program from starting on the older ones. Take a name out as soon as the
program no longer imports it, so the table stays a true account of what the
executable needs. DLL names are compared without regard to case, as the
loader does; function names exactly, as GetProcAddress does.
"""

IMPORTS = {
    'COMDLG32.DLL': {
        'GetOpenFileNameA',
    },
    'GDI32.DLL': {
        'StretchDIBits',
    },
    'KERNEL32.DLL': {
        'DeleteCriticalSection',
        'EnterCriticalSection',
        'FreeLibrary',
        'GetCommandLineA',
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
        'signal',
        'strchr',
        'strcmp',
        'strlen',
        'strncmp',
        'vfprintf',
    },
    'USER32.DLL': {
        'BeginPaint',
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
        'PostMessageA',
        'PostQuitMessage',
        'RegisterClassExA',
        'SendMessageA',
        'SendMessageTimeoutA',
        'SetWindowLongA',
        'ShowWindow',
        'TrackPopupMenu',
        'TranslateMessage',
        'UpdateWindow',
    },
}
