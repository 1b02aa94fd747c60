#include <windows.h>
#include <commdlg.h>

#include <cstdlib>
#include <cstring>

#include "app.h"
#include "display_picture.h"
#include "owned.h"
#include "start_rules.h"

namespace {

constexpr int kWindowX = 200;
constexpr int kWindowY = 200;
// The longest path the dialog can hand back in the process's code page: in
// UTF-8, which the manifest asks for, each of MAX_PATH UTF-16 units may take
// three bytes.
constexpr DWORD kDialogPathBytes = 3 * MAX_PATH + 1;
constexpr COLORREF kTransparentColour = 0x00FFFFFF;
using GetOpenFileNameFunction = BOOL(WINAPI*)(OPENFILENAMEA*);
using OwnedHook = Owned<HHOOK__, UnhookWindowsHookEx>;

// Every picture is a topmost window, and a window outside that band stays
// below them all, even when it is active: another copy's picture, started
// with Windows, could hide this copy's message or its open dialog for good.
// So each window the thread activates while it asks for a picture joins the
// band as it comes up. A thread's own CBT hook does that on every Windows
// from 95 on, for the message box and the dialog alike, and needs no DLL; a
// hook in the dialog's options would bring back the old-style dialog on
// Vista and later, and MB_TOPMOST is not honoured everywhere.
LRESULT CALLBACK JoinTopmostBand(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE)
        SetWindowPos(reinterpret_cast<HWND>(wParam), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Until the hook is released; without it the windows keep the ordinary band.
OwnedHook KeepAskingAbovePictures()
{
    return OwnedHook(SetWindowsHookExA(WH_CBT, JoinTopmostBand, nullptr, GetCurrentThreadId()));
}

// Each came later than Windows 95 and NT 4.0: SetDefaultDllDirectories with
// Windows 8 (and an update of Vista and 7), SetDllDirectoryA with XP SP1.
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);

// Keeps the libraries the program and the system's own libraries load later
// (the open dialog brings many) from being taken from the program's folder
// or the current folder, where a downloaded file may lie beside it: only the
// system folder is searched where the system allows it, else the current
// folder is left out; older systems search as they always did.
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

// The whole command line names the picture, or a quoted path at its start.
bool LoadFromCommandLine(const char* line)
{
    if (!line || !*line)
        return false;
    const size_t capacity = std::strlen(line) + 1;
    char* path = static_cast<char*>(std::malloc(capacity));
    const bool loaded = path && PathFromCommandLine(line, path, capacity) && LoadPicture(path);
    std::free(path);
    return loaded;
}

// The dialog library is loaded only when the dialog is shown, so a start
// from the command line does not pay for it and the libraries it brings.
GetOpenFileNameFunction FindOpenDialog()
{
    return FindSystemFunction<GetOpenFileNameFunction>(LoadLibraryA("comdlg32.dll"), "GetOpenFileNameA");
}

// Without the dialog library the program goes on as after a cancelled dialog.
void LoadFromOpenDialog()
{
    const GetOpenFileNameFunction getOpenFileName = FindOpenDialog();
    if (!getOpenFileName)
        return;
    char path[kDialogPathBytes] = {};
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    // No owner: a modal dialog disables its owner, and a disabled desktop
    // window would leave every other window unusable until it closed.
    ofn.hwndOwner = nullptr;
    ofn.lpstrFilter = "All\0*.bmp\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = kDialogPathBytes;
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (getOpenFileName(&ofn))
        LoadPicture(path);
}

void RegisterOverlayClass(HINSTANCE instance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kWindowClassName;
    RegisterClassExA(&wc);
}

HWND CreateOverlayWindow(HINSTANCE instance)
{
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kWindowClassName, kWindowTitle,
                           WS_POPUP, kWindowX, kWindowY, g_width, g_height, nullptr, nullptr,
                           instance, nullptr);
}

void RunMessageLoop()
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

// Shows the picture the command line names, else the one chosen in the open
// dialog, else the blank one, in the overlay window until it is destroyed.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    RestrictDllSearch();
    InitBlankPicture();
    {
        const OwnedHook aboveThePictures = KeepAskingAbovePictures();
        // The process's own line, not the runtime's cut of it (see CommandTail).
        if (!LoadFromCommandLine(CommandTail(GetCommandLineA())))
            LoadFromOpenDialog();
    }

    RegisterOverlayClass(instance);
    g_hwnd = CreateOverlayWindow(instance);
    if (!g_hwnd)
        return 0;
    MakeColourTransparent(g_hwnd, kTransparentColour);
    ShowWindow(g_hwnd, PictureShowMode(showCommand));
    UpdateWindow(g_hwnd);
    RunMessageLoop();
    return 0;
}
