/*
 * Runs Wine and its helper commands as child processes that share one environment.
 * WineEnvironment::Variables turns the prefix, display and disabled DLLs into the variable list
 * that the programs, the prefix script and both wineserver calls receive, so they act on the same
 * prefix. A caller makes the prefix first, runs programs in it, and stops the server last.
 */
#include "wine_program.h"

#include <sys/stat.h>

namespace {

constexpr std::chrono::milliseconds kServerStopTimeout{30000};
constexpr std::chrono::milliseconds kPrefixTimeout{240000};

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

std::vector<std::string> WineEnvironment::Variables() const
{
    // Disabling "comdlg32" gives mscoree=d;mshtml=d;comdlg32=d as the value.
    std::string overrides = "WINEDLLOVERRIDES=mscoree=d;mshtml=d";
    for (const std::string& dll : disabledDlls)
        overrides += ";" + dll + "=d";
    return {"WINEPREFIX=" + prefix, "DISPLAY=" + display, "WINEDEBUG=-all", overrides, "LC_ALL=C.UTF-8"};
}

bool WineProgram::Start(const WineEnvironment& environment, const std::string& exePath,
                        const std::vector<std::string>& args, int stdoutFd)
{
    // The process started is wine itself, so without this check a missing program would show only
    // later, in how wine exits.
    if (!FileExists(exePath))
        return false;
    std::vector<std::string> argv = {"wine", exePath};
    argv.insert(argv.end(), args.begin(), args.end());
    return process_.Start(argv, environment.Variables(), -1, stdoutFd);
}

bool RunWineProgram(const WineEnvironment& environment, const std::string& exePath,
                    const std::vector<std::string>& args, std::chrono::milliseconds timeout, int* exitCode)
{
    WineProgram program;
    return program.Start(environment, exePath, args) && program.WaitForExit(timeout, exitCode);
}

bool WindowsPath(const std::string& unixPath, std::string* windowsPath)
{
    if (unixPath.empty() || unixPath[0] != '/')
        return false;
    // "/tmp/a.bmp" becomes "Z:\tmp\a.bmp"; a relative or empty path has returned already, leaving
    // windowsPath as it was.
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    *windowsPath = path;
    return true;
}

bool EnsureWinePrefix(const WineEnvironment& environment, const std::string& makePrefixScript)
{
    // Only the file's existence counts: once it is there, the script is not run again.
    if (FileExists(environment.prefix + "/system.reg"))
        return true;
    ChildProcess maker;
    int exitCode = -1;
    return maker.Start({"sh", makePrefixScript}, environment.Variables()) &&
           maker.WaitForExit(kPrefixTimeout, &exitCode) && exitCode == 0;
}

bool StopWineServer(const WineEnvironment& environment)
{
    int killCode = -1;
    int waitCode = -1;
    ChildProcess killer;
    const bool killed = killer.Start({"wineserver", "-k"}, environment.Variables()) &&
                        killer.WaitForExit(kServerStopTimeout, &killCode);
    // -k returns non-zero when no server was running, which is fine.
    ChildProcess waiter;
    // -w comes after -k because by itself it would wait for a server nobody had told to end.
    const bool waited = waiter.Start({"wineserver", "-w"}, environment.Variables()) &&
                        waiter.WaitForExit(kServerStopTimeout, &waitCode);
    return killed && waited;
}
