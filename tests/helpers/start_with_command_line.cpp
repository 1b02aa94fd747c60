// Starts a program with a command line given byte for byte, which Wine's own
// start-up cannot do: it builds the line from separate arguments and quotes
// every one that holds a blank.
//   start_with_command_line <program path> <command line, %XX-escaped>
//                           [<current folder>]
// Every %XX in the second argument is the byte 0xXX, so blanks, quotes and
// bytes above 0x7F pass through untouched. Without a current folder the
// program gets this one's. Waits for the program and exits with its exit
// code; 120 if the arguments are wrong, 121 if the program did not start.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kExitUsage = 120;
constexpr int kExitNotStarted = 121;
constexpr int kHexBase = 16;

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return kExitUsage;
    std::string commandLine = Unescape(argv[2]);
    const char* currentFolder = argc == 4 ? argv[3] : nullptr;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(argv[1], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        currentFolder, &startup, &process))
        return kExitNotStarted;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
