/*
 * Builds up and takes down the surroundings of a desktop test, and gives tests their ways to start
 * programs, find windows, drag and write files. SetUp takes the slot first, since wine_ needs its
 * prefix, and brings up the display before it touches Wine; TearDown gives the slot back last.
 * StartBrellow, StartHelper and RunHelper all come down to Start, which keeps what it started in
 * programs_ for TearDown to kill.
 */
#include "desktop_test_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "build_locations.h"
#include "picture_on_screen.h"
#include "pointer.h"
#include "test_files.h"
#include "test_picture.h"
#include "wait_until.h"

namespace {

// Long enough for a desktop test of another run to finish.
constexpr std::chrono::milliseconds kSlotTimeout{150000};
constexpr char kCommandLineStarter[] = "start_with_command_line.exe";
constexpr char kUtf8Option[] = "-utf8";
constexpr char kShowOption[] = "-show";

// The starter's own arguments pass through Wine's quoting, so every byte
// that is not a letter or digit travels as %XX.
std::string PercentEscaped(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : text) {
        // The cast keeps a byte such as 0xC3 positive, where a signed char would give hex a
        // negative index. That byte travels as %C3, and a blank as %20.
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

// The starter's arguments for an exact command line: its options, the
// program, the line and the current folder; false if a path has no Windows
// form.
bool StarterArgs(const std::string& exePath, const StartOptions& options, std::vector<std::string>* args)
{
    std::string program;
    if (!WindowsPath(exePath, &program))
        return false;
    if (options.utf8)
        args->push_back(kUtf8Option);
    if (options.showMode != kStartersShowMode) {
        args->push_back(kShowOption);
        args->push_back(std::to_string(options.showMode));
    }
    args->push_back(program);
    args->push_back(PercentEscaped(options.commandLine));
    if (options.currentFolder.empty())
        return true;
    std::string folder;
    if (!WindowsPath(options.currentFolder, &folder))
        return false;
    args->push_back(PercentEscaped(folder));
    return true;
}

} // namespace

::testing::AssertionResult EndsWithExitCodeZero(WineProgram* program,
                                                std::chrono::steady_clock::time_point deadline)
{
    // Null is let in so that the result of a start can be passed straight on, as RunHelper does.
    if (!program)
        return ::testing::AssertionFailure() << "the program was not started";
    // Negative once the deadline is past; the max below raises it to zero, so WaitForExit gets no
    // negative timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    int exitCode = -1;
    if (!program->WaitForExit(std::max(left, std::chrono::milliseconds(0)), &exitCode))
        return ::testing::AssertionFailure() << "still running at its deadline";
    if (exitCode != 0)
        return ::testing::AssertionFailure() << "ended with exit code " << exitCode;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EndsWithExitCodeZero(WineProgram* program, std::chrono::milliseconds timeout)
{
    return EndsWithExitCodeZero(program, std::chrono::steady_clock::now() + timeout);
}

void DesktopTest::SetUp()
{
    std::error_code error;
    ASSERT_TRUE(std::filesystem::exists(kBrellowExe, error))
        << kBrellowExe << " is missing: build the windows preset first";
    ASSERT_TRUE(slot_.Acquire(kSlotTimeout)) << "no desktop test slot: " << slot_.Describe();
    // mkdtemp writes the folder's name over the X's, so the pattern has to be an array that can be
    // changed.
    char pattern[] = "/tmp/brellow_desktop_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    workDir_ = pattern;

    StartDisplay(&display_);
    // A fatal failure or a skip in StartDisplay returns from that function alone, so SetUp has to
    // look for it and stop by itself.
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(display_.PaintRoot(kRootColour));
    wine_.prefix = slot_.prefix();
    wine_.display = display_.name();
    // A Wine server left by a test that was killed would keep its desktop on
    // another display.
    StopWineServer(wine_);
    // The server has to be gone by now: it holds the registry in memory and writes it out later,
    // which would overwrite the files put back here.
    ASSERT_TRUE(slot_.ResetRegistry()) << "could not put back the registry of " << wine_.prefix;
    // Made here only when the tests run without their setup; that is the one
    // slow first start of Wine on the prefix, with a deadline of its own.
    ASSERT_TRUE(EnsureWinePrefix(wine_, kMakePrefixScript)) << "no Wine prefix at " << wine_.prefix;
}

void DesktopTest::StartDisplay(VirtualDisplay* display)
{
    ASSERT_TRUE(display->Start()) << "Xvfb did not start";
}

// GoogleTest calls this even when SetUp stopped half way, hence the checks for a prefix and a
// folder that may not have been set. The slot is released last: once its lock is free another test
// may take the prefix, and ending the Wine server after that would end the other test's programs.
void DesktopTest::TearDown()
{
    for (auto& program : programs_)
        program->Kill();
    programs_.clear();
    if (!wine_.prefix.empty())
        StopWineServer(wine_);
    display_.Stop();
    if (!workDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(workDir_, ignored);
    }
    slot_.Release();
}

std::string DesktopTest::HelperPath(const std::string& exeName)
{
    return std::string(kHelpersDir) + "/" + exeName;
}

WineProgram* DesktopTest::Start(const std::string& exePath, const StartOptions& options)
{
    const bool exactLine = !options.commandLine.empty();
    if (exactLine && !options.args.empty()) {
        ADD_FAILURE() << "a start takes args or an exact command line, not both";
        return nullptr;
    }
    if (!exactLine && (options.utf8 || options.showMode != kStartersShowMode || !options.currentFolder.empty())) {
        ADD_FAILURE() << "the starter's options go only with an exact command line";
        return nullptr;
    }
    std::vector<std::string> starterArgs;
    if (exactLine && !StarterArgs(exePath, options, &starterArgs))
        return nullptr;
    // The program's standard output gets a descriptor of its own; this one is
    // closed as soon as it is started.
    const bool toFile = !options.stdoutPath.empty();
    const int stdoutFd = toFile ? open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    if (toFile && stdoutFd < 0)
        return nullptr;
    auto program = std::make_unique<WineProgram>();
    // With an exact line the process started here is the starter, so the WineProgram returned
    // stands for it and not for exePath itself.
    const bool started = program->Start(wine_, exactLine ? HelperPath(kCommandLineStarter) : exePath,
                                        exactLine ? starterArgs : options.args, stdoutFd);
    if (toFile)
        close(stdoutFd);
    if (!started)
        return nullptr;
    // The pointer handed out stays good while programs_ grows, since the vector moves the
    // unique_ptrs and not the programs. It is good until TearDown clears the list.
    programs_.push_back(std::move(program));
    return programs_.back().get();
}

WineProgram* DesktopTest::StartBrellow(const std::vector<std::string>& args)
{
    StartOptions options;
    options.args = args;
    return Start(kBrellowExe, options);
}

WineProgram* DesktopTest::StartHelper(const std::string& exeName, const std::vector<std::string>& args)
{
    StartOptions options;
    options.args = args;
    return Start(HelperPath(exeName), options);
}

bool DesktopTest::RunHelper(const std::string& exeName, const std::vector<std::string>& args)
{
    return EndsWithExitCodeZero(StartHelper(exeName, args), kHelperTimeout);
}

bool DesktopTest::WaitForWindow(const std::string& name, WindowState* state,
                                std::chrono::milliseconds timeout)
{
    return WaitUntil([&] { return FindViewableWindow(display(), name, state); }, timeout);
}

bool DesktopTest::PointAt(const WindowState& window)
{
    return MovePointer(display(), window.x + window.width / 2, window.y + window.height / 2);
}

bool DesktopTest::WaitForNoWindow(const std::string& name, std::chrono::milliseconds timeout)
{
    // A window that has not shown yet also counts as gone, so a test that waits for one to close
    // must have seen it first.
    WindowState ignored;
    return WaitUntil([&] { return !FindViewableWindow(display(), name, &ignored); }, timeout);
}

bool DesktopTest::WaitForWindowAt(Window window, int x, int y, std::chrono::milliseconds timeout,
                                  WindowState* last)
{
    return ::WaitForWindowAt(display(), window, x, y, timeout, last);
}

void DesktopTest::ExpectTestPictureAtHome(const WindowState& window)
{
    // EXPECT rather than ASSERT lets one run report a wrong place, size and picture together. The
    // picture check takes the bare root to lie beneath, in the colour SetUp painted.
    EXPECT_EQ(window.x, kHomeX);
    EXPECT_EQ(window.y, kHomeY);
    EXPECT_EQ(window.width, kPictureWidth);
    EXPECT_EQ(window.height, kPictureHeight);
    std::string mismatch;
    EXPECT_TRUE(WaitForPictureAt(display(), window.id, kHomeX, kHomeY, kRootColour, &mismatch)) << mismatch;
}

bool DesktopTest::Drag(int fromX, int fromY, int toX, int toY)
{
    return ::Drag(display(), fromX, fromY, toX, toY, kDragStepPixels);
}

bool DesktopTest::DragWindow(Window window, int x, int y, int dx, int dy, WindowState* last)
{
    // The pointer holds the window at the grip's offset from its corner, so taking the grip off
    // the pointer's place gives the corner to wait for. With x = 200 and dx = 8 the pointer goes
    // from 200 + kGripX to 208 + kGripX, and the corner has to end at 208.
    return ::Drag(display(), x + kGripX, y + kGripY, x + kGripX + dx, y + kGripY + dy, kDragStepPixels,
                  [&](int pointerX, int pointerY) {
                      return WaitForWindowAt(window, pointerX - kGripX, pointerY - kGripY, kReactionTimeout, last);
                  });
}

std::string DesktopTest::WriteTestPicture(const std::string& fileName)
{
    const std::string path = WriteFile(fileName, TestPictureBmp());
    return path.empty() ? path : WindowsPathOf(path);
}

std::string DesktopTest::WriteFile(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    // fileName has to be relative: joining an absolute path would drop workDir_ and write outside
    // the folder that TearDown removes.
    const std::filesystem::path path = std::filesystem::path(workDir_) / fileName;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return WriteWholeFile(path.c_str(), bytes.data(), bytes.size()) ? path.string() : std::string();
}

std::string DesktopTest::WindowsPathOf(const std::string& unixPath)
{
    std::string windowsPath;
    return WindowsPath(unixPath, &windowsPath) ? windowsPath : std::string();
}
