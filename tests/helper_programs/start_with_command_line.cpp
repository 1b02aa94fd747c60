// Starts a program with a command line given byte for byte, which Wine's own
// start-up cannot do: it builds the line from separate arguments and quotes
// every one that holds a blank.
//   start_with_command_line [-utf8] [-show <mode>] <program path>
//                           <command line, %XX-escaped>
//                           [<current folder, %XX-escaped>]
// Every %XX in the command line and the folder is the byte 0xXX, so blanks,
// quotes and bytes above 0x7F pass through untouched: as bytes in this
// helper's ANSI code page, or with -utf8 as UTF-8 handed over in Unicode, so
// that letters outside that code page arrive whole. -show hands the program
// a show mode (an SW_ number), as a shortcut or a launcher does. Without a
// current folder the program gets this one's. Waits for the program and
// exits with its exit code; 120 if the arguments are wrong, 121 if the
// program did not start.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kExitUsage = 120;
constexpr int kExitNotStarted = 121;
constexpr int kHexBase = 16;
constexpr char kUtf8Option[] = "-utf8";
constexpr char kShowOption[] = "-show";
constexpr int kDecimalBase = 10;
constexpr int kSystemShowMode = -1; // no -show: whatever the system hands over

template <typename StartupInfo>
void SetShowMode(int showMode, StartupInfo* startup)
{
    if (showMode == kSystemShowMode)
        return;
    startup->dwFlags |= STARTF_USESHOWWINDOW;
    startup->wShowWindow = static_cast<WORD>(showMode);
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string Unescape(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && IsHexDigit(p[1]) && IsHexDigit(p[2])) {
            const char hex[3] = {p[1], p[2], '\0'};
            out.push_back(static_cast<char>(std::strtol(hex, nullptr, kHexBase)));
            p += 2;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

std::wstring Widened(UINT codePage, const std::string& text)
{
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), size, &wide[0], length);
    return wide;
}

bool StartProgram(bool utf8, int showMode, const char* program, const std::string& commandLine,
                  const std::string* currentFolder, PROCESS_INFORMATION* process)
{
    if (!utf8) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        SetShowMode(showMode, &startup);
        std::string line = commandLine;
        return CreateProcessA(program, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                              currentFolder ? currentFolder->c_str() : nullptr, &startup, process);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    SetShowMode(showMode, &startup);
    std::wstring line = Widened(CP_UTF8, commandLine);
    const std::wstring folder = currentFolder ? Widened(CP_UTF8, *currentFolder) : std::wstring();
    return CreateProcessW(Widened(CP_ACP, program).c_str(), &line[0], nullptr, nullptr, FALSE, 0,
                          nullptr, currentFolder ? folder.c_str() : nullptr, &startup, process);
}

} // namespace

int main(int argc, char** argv)
{
    const bool utf8 = argc > 1 && std::strcmp(argv[1], kUtf8Option) == 0;
    if (utf8) {
        --argc;
        ++argv;
    }
    int showMode = kSystemShowMode;
    if (argc > 2 && std::strcmp(argv[1], kShowOption) == 0) {
        showMode = static_cast<int>(std::strtol(argv[2], nullptr, kDecimalBase));
        argc -= 2;
        argv += 2;
    }
    if (argc != 3 && argc != 4)
        return kExitUsage;
    const std::string currentFolder = argc == 4 ? Unescape(argv[3]) : std::string();
    PROCESS_INFORMATION process = {};
    if (!StartProgram(utf8, showMode, argv[1], Unescape(argv[2]), argc == 4 ? &currentFolder : nullptr,
                      &process))
        return kExitNotStarted;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
