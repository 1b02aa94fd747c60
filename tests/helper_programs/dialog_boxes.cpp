// What a user reads in the dialog boxes on the screen, and the OK a user
// presses in a message box. Wine draws a dialog box's controls itself, so X
// shows only its caption; show.sh reads the rest here.
//   dialog_boxes            prints each visible top-level dialog box: a line
//                           "dialog<TAB>handle<TAB>caption", a line
//                           "topmost<TAB>yes" or "topmost<TAB>no" (whether
//                           it is in the band above every ordinary window,
//                           where the pictures are), then a line
//                           "text<TAB>..." for each line of its static text
//   dialog_boxes ok HANDLE  presses the OK button of the dialog box of that
//                           handle (hexadecimal, as printed), as a click does
// Text is printed in UTF-8, as a user reads it. Exit code 0 on success, 1 if
// there was no dialog box (or it has no OK button), 2 for an unknown command.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kDialogClass[] = "#32770";
constexpr char kStaticClass[] = "Static";
constexpr char kOkOption[] = "ok ";
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
// More than any caption or message the program shows; the rest is cut.
constexpr int kTextUnits = 2048;
// UTF-8 takes at most three bytes for each UTF-16 unit.
constexpr int kTextBytes = 3 * kTextUnits;
// Longer than a class name we look for.
constexpr int kClassChars = 16;
// A dialog box answers at once unless its program hangs.
constexpr UINT kSendTimeoutMs = 10000;

bool HasClass(HWND hwnd, const char* name)
{
    char found[kClassChars];
    return GetClassNameA(hwnd, found, sizeof found) > 0 && lstrcmpiA(found, name) == 0;
}

bool IsShownDialog(HWND hwnd)
{
    return IsWindowVisible(hwnd) && HasClass(hwnd, kDialogClass);
}

// A single "&" underlines the next letter and is not shown; "&&" shows one.
void DropMnemonics(wchar_t* text)
{
    wchar_t* to = text;
    for (const wchar_t* from = text; *from; ++from) {
        if (*from == L'&') {
            ++from;
            if (*from == L'\0')
                break;
        }
        *to++ = *from;
    }
    *to = L'\0';
}

// Each line on a line of its own, after the record's name and a tab.
void PrintLines(const char* record, const wchar_t* text)
{
    char utf8[kTextBytes];
    if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr))
        return;
    for (char* line = std::strtok(utf8, "\r\n"); line; line = std::strtok(nullptr, "\r\n"))
        std::printf("%s\t%s\n", record, line);
}

BOOL CALLBACK PrintStaticText(HWND hwnd, LPARAM)
{
    wchar_t text[kTextUnits];
    if (!IsWindowVisible(hwnd) || !HasClass(hwnd, kStaticClass) || GetWindowTextW(hwnd, text, kTextUnits) == 0)
        return TRUE;
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & SS_NOPREFIX))
        DropMnemonics(text);
    PrintLines("text", text);
    return TRUE;
}

BOOL CALLBACK PrintDialog(HWND hwnd, LPARAM found)
{
    if (!IsShownDialog(hwnd))
        return TRUE;
    wchar_t caption[kTextUnits] = {};
    GetWindowTextW(hwnd, caption, kTextUnits);
    char utf8[kTextBytes] = {};
    WideCharToMultiByte(CP_UTF8, 0, caption, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("dialog\t%lx\t%s\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)), utf8);
    std::printf("topmost\t%s\n", (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) ? "yes" : "no");
    EnumChildWindows(hwnd, PrintStaticText, 0);
    ++*reinterpret_cast<int*>(found);
    return TRUE;
}

int PrintDialogs()
{
    int found = 0;
    EnumWindows(PrintDialog, reinterpret_cast<LPARAM>(&found));
    return found > 0 ? 0 : kExitNotFound;
}

// BM_CLICK is what the button does with a click: pressed, released, and
// BN_CLICKED to the dialog box.
int PressOk(const char* handleText)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(handleText, &end, 16);
    if (end == handleText || *end != '\0')
        return kExitUsage;
    HWND dialog = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
    HWND button = IsWindow(dialog) && IsShownDialog(dialog) ? GetDlgItem(dialog, IDOK) : nullptr;
    if (!button)
        return kExitNotFound;
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(button, BM_CLICK, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &result) ? 0 : kExitNotFound;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    // Lines end in "\n" alone, as the shell reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    if (*commandLine == '\0')
        return PrintDialogs();
    if (std::strncmp(commandLine, kOkOption, sizeof kOkOption - 1) == 0)
        return PressOk(commandLine + sizeof kOkOption - 1);
    return kExitUsage;
}
