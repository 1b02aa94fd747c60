#pragma once

// Windows programs run under Wine on a given X display, in the Wine prefix
// the environment names: each desktop test's slot has one of its own.

#include <chrono>
#include <string>
#include <vector>

#include "child_process.h"

struct WineEnvironment {
    std::string prefix;  // WINEPREFIX
    std::string display; // DISPLAY, such as ":12"
    // Windows DLLs Wine is to refuse to load, such as "comdlg32"; empty
    // for none.
    std::vector<std::string> disabledDlls;

    // The variables a Wine process gets; no debug output, no offer to
    // install Mono or Gecko, and one locale whoever runs the tests: English
    // window titles, code page 1252 for Windows, UTF-8 file names on disk.
    std::vector<std::string> Variables() const;
};

class WineProgram {
public:
    // Wine builds the Windows command line from args: each one is written as
    // it is, joined by single spaces, and one holding a blank (or empty) is
    // put in double quotes. stdoutFd, when not -1, becomes the program's
    // standard output.
    bool Start(const WineEnvironment& environment, const std::string& exePath,
               const std::vector<std::string>& args, int stdoutFd = -1);
    bool IsRunning() { return process_.IsRunning(); }
    bool WaitForExit(std::chrono::milliseconds timeout, int* exitCode)
    {
        return process_.WaitForExit(timeout, exitCode);
    }
    void Kill() { process_.Stop(); }
    // The Wine loader becomes the Windows program in the same process, so
    // the process started here is the program itself.
    bool Suspend() { return process_.Suspend(); }
    bool Resume() { return process_.Resume(); }
    pid_t pid() const { return process_.pid(); }

private:
    ChildProcess process_;
};

// Runs a program under Wine to its end; true if it exited within timeout,
// with its exit code in exitCode.
bool RunWineProgram(const WineEnvironment& environment, const std::string& exePath,
                    const std::vector<std::string>& args, std::chrono::milliseconds timeout, int* exitCode);

// The Windows form of an absolute Linux path on no other drive than Z:, as
// `winepath -w` gives it, without starting a Wine process for it: every
// prefix Wine makes maps Z: to the root of the file system.
bool WindowsPath(const std::string& unixPath, std::string* windowsPath);

// Makes the prefix if it does not exist yet, with the build's own script.
bool EnsureWinePrefix(const WineEnvironment& environment, const std::string& makePrefixScript);

// Ends every Wine process of the prefix and the Wine server itself, and
// waits until the server is gone.
bool StopWineServer(const WineEnvironment& environment);
