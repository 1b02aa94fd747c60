#pragma once

// The base of every desktop test: a fresh Xvfb display with a known root
// colour, Wine programs started on it in the Wine prefix of the test's slot,
// and a working folder for pictures; all of it is taken down after each
// test, the Wine server included, so no test sees another's windows.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop_slot.h"
#include "desktop_timeouts.h"
#include "screen.h"
#include "virtual_display.h"
#include "wine_program.h"

// Where the program's window first appears.
constexpr int kHomeX = 200;
constexpr int kHomeY = 200;
// Pointer steps of a drag: a few pixels, each its own motion event.
constexpr int kDragStepPixels = 4;
constexpr char kBrellowWindowTitle[] = "Brellow_App";
constexpr char kOpenDialogTitle[] = "Open";

// A table case's ctest name, from the case's own name field.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// Success if the program ends by the deadline with exit code 0; otherwise
// the failure says whether it was still running or how it ended.
::testing::AssertionResult EndsWithExitCodeZero(WineProgram* program,
                                                std::chrono::steady_clock::time_point deadline);
::testing::AssertionResult EndsWithExitCodeZero(WineProgram* program, std::chrono::milliseconds timeout);

// The show mode of an exact command line's start left out: the program gets
// the starter's own.
constexpr int kStartersShowMode = -1;

// How a program is started: on args, which Wine joins into its command line
// (see WineProgram::Start), or with an exact command line, which
// start_with_command_line.exe hands over as it is; that starter lives as long
// as the program and exits with its exit code. The starter's options (utf8,
// showMode, currentFolder) go only with an exact command line.
struct StartOptions {
    std::vector<std::string> args;
    // When not empty, the whole process command line, program name
    // included: blanks, quotes and bytes above 0x7F as they are.
    std::string commandLine;
    // commandLine is UTF-8, handed over in Unicode, so that letters outside
    // the ANSI code page reach the program whole.
    bool utf8 = false;
    // A show mode (an SW_ number) handed over as a shortcut or a launcher
    // does, which Wine's own "start" cannot give every one of.
    int showMode = kStartersShowMode;
    // The program's current folder, a Linux path; empty for the starter's.
    std::string currentFolder;
    // When not empty, the file (a Linux path) that the program's standard
    // output goes to, made anew.
    std::string stdoutPath;
};

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the display the test runs on: Xvfb, unless a fixture needs
    // another; such a one skips the test (GTEST_SKIP) where this machine
    // cannot run it. The working folder is there already.
    virtual void StartDisplay(VirtualDisplay* display);

    Display* display() const { return display_.display(); }
    const WineEnvironment& wine() const { return wine_; }
    // Programs started from now on find no DLL of that name, as on a system
    // without it.
    void DisableWineDll(const std::string& dll) { wine_.disabledDlls.push_back(dll); }

    // Starts a Windows program (a Linux path) under Wine as the options say;
    // the fixture owns the program and stops it after the test. Null if it
    // could not be started, or, failing the test, if the options hold both
    // args and a command line, or the starter's options without the line.
    WineProgram* Start(const std::string& exePath, const StartOptions& options);
    // Starts brellow.exe on args.
    WineProgram* StartBrellow(const std::vector<std::string>& args);
    // The Linux path of a helper program of the Windows build.
    static std::string HelperPath(const std::string& exeName);
    // Starts a helper program of the Windows build's tests/helper_programs
    // folder, such as "send_destroy.exe", on args.
    WineProgram* StartHelper(const std::string& exeName, const std::vector<std::string>& args);
    // Runs a helper to its end; true if it exited in time with exit code 0.
    bool RunHelper(const std::string& exeName, const std::vector<std::string>& args);

    // Waits until a top-level window of that name is viewable.
    bool WaitForWindow(const std::string& name, WindowState* state,
                       std::chrono::milliseconds timeout = kWindowTimeout);
    // Puts the pointer in the middle of a window: with no window manager,
    // keys go to the window under the pointer.
    bool PointAt(const WindowState& window);
    // Waits until no viewable top-level window has that name.
    bool WaitForNoWindow(const std::string& name, std::chrono::milliseconds timeout = kReactionTimeout);
    // Waits until the window is viewable with its top-left corner at (x, y),
    // nudging it while it is elsewhere, as the driver's WaitForWindowAt does;
    // last, when given, gets its state as last seen.
    bool WaitForWindowAt(Window window, int x, int y, std::chrono::milliseconds timeout = kReactionTimeout,
                         WindowState* last = nullptr);
    // Checks that the window shows the test picture where the program first
    // puts it, at the picture's size, with its white see-through.
    void ExpectTestPictureAtHome(const WindowState& window);

    // Drags with the left button the way a hand does: pressed at (fromX,
    // fromY) on the screen, moved to (toX, toY) in steps of kDragStepPixels,
    // each its own motion event, and released.
    bool Drag(int fromX, int fromY, int toX, int toY);
    // Drags the window, its top-left corner now at (x, y), by (dx, dy), held
    // at the test picture's grip pixel: after each step it waits until the
    // corner is exactly where the pointer puts it, so no step races the
    // window's own move. False from the first step not followed (the button
    // is still released); last, when given, gets the window's state as last
    // seen.
    bool DragWindow(Window window, int x, int y, int dx, int dy, WindowState* last = nullptr);

    // Writes bytes to fileName in the test's working folder (which may have
    // sub-folders in fileName, made as needed); returns the full path.
    std::string WriteFile(const std::string& fileName, const std::vector<uint8_t>& bytes);
    // Writes the test picture to fileName in the working folder; returns its
    // Windows path, or an empty one on failure.
    std::string WriteTestPicture(const std::string& fileName);
    const std::string& workDir() const { return workDir_; }
    std::string WindowsPathOf(const std::string& unixPath);

private:
    DesktopSlot slot_;
    VirtualDisplay display_;
    WineEnvironment wine_;
    std::string workDir_;
    std::vector<std::unique_ptr<WineProgram>> programs_;
};
