#include "desktop_test_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "build_locations.h"
#include "picture_on_screen.h"
#include "pointer.h"
#include "temp_file.h"
#include "test_picture.h"
#include "wait_until.h"

namespace {

// Long enough for a desktop test of another run to finish.
constexpr std::chrono::milliseconds kSlotTimeout{150000};
constexpr char kCommandLineStarter[] = "start_with_command_line.exe";
constexpr char kUtf8Option[] = "-utf8";
constexpr char kShowOption[] = "-show";

// The starter's own arguments pass through Wine's quoting and its ANSI code
// page, so every byte of the command line and the current folder that is not
// a letter or digit travels as %XX.
std::string PercentEscaped(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : text) {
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

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

::testing::AssertionResult EndsWithExitCodeZero(WineProgram* program,
                                                std::chrono::steady_clock::time_point deadline)
{
    if (!program)
        return ::testing::AssertionFailure() << "the program was not started";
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
    ASSERT_TRUE(FileExists(kBrellowExe)) << kBrellowExe
                                         << " is missing: build the windows preset first";
    ASSERT_TRUE(slot_.Acquire(kSlotTimeout)) << "no desktop test slot: " << slot_.Describe();
    char pattern[] = "/tmp/brellow_desktop_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    workDir_ = pattern;

    StartDisplay(&display_);
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(display_.PaintRoot(kRootColour));
    wine_.prefix = slot_.prefix();
    wine_.display = display_.name();
    // A Wine server left by a test that was killed would keep its desktop on
    // another display.
    StopWineServer(wine_);
    // Made here only when the tests run without their setup; that is the one
    // slow first start of Wine on the prefix, with a deadline of its own.
    ASSERT_TRUE(EnsureWinePrefix(wine_, kMakePrefixScript)) << "no Wine prefix at " << wine_.prefix;
}

void DesktopTest::StartDisplay(VirtualDisplay* display)
{
    ASSERT_TRUE(display->Start()) << "Xvfb did not start";
}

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

WineProgram* DesktopTest::StartProgram(const std::string& exePath, const std::vector<std::string>& args,
                                       int stdoutFd)
{
    auto program = std::make_unique<WineProgram>();
    if (!program->Start(wine_, exePath, args, stdoutFd))
        return nullptr;
    programs_.push_back(std::move(program));
    return programs_.back().get();
}

WineProgram* DesktopTest::StartBrellow(const std::vector<std::string>& args)
{
    return StartProgram(kBrellowExe, args);
}

WineProgram* DesktopTest::StartBrellowWithCommandLine(const std::string& tail, const std::string& currentFolder)
{
    return StartWithCommandLine(kBrellowExe, "brellow.exe" + tail, -1, currentFolder);
}

WineProgram* DesktopTest::StartBrellowWithUtf8CommandLine(const std::string& tail,
                                                          const std::string& currentFolder)
{
    return StartWithCommandLineIn(true, kNoShowMode, kBrellowExe, "brellow.exe" + tail, -1, currentFolder);
}

WineProgram* DesktopTest::StartBrellowWithShowMode(int showMode, const std::string& picture)
{
    return StartWithCommandLineIn(false, showMode, kBrellowExe, "brellow.exe " + picture, -1, {});
}

WineProgram* DesktopTest::StartWithCommandLine(const std::string& exePath, const std::string& commandLine,
                                               int stdoutFd, const std::string& currentFolder)
{
    return StartWithCommandLineIn(false, kNoShowMode, exePath, commandLine, stdoutFd, currentFolder);
}

WineProgram* DesktopTest::StartWithCommandLineIn(bool utf8, int showMode, const std::string& exePath,
                                                 const std::string& commandLine, int stdoutFd,
                                                 const std::string& currentFolder)
{
    const std::string program = WindowsPathOf(exePath);
    if (program.empty())
        return nullptr;
    std::vector<std::string> args = {program, PercentEscaped(commandLine)};
    if (showMode != kNoShowMode)
        args.insert(args.begin(), {kShowOption, std::to_string(showMode)});
    if (utf8)
        args.insert(args.begin(), kUtf8Option);
    if (!currentFolder.empty()) {
        const std::string folder = WindowsPathOf(currentFolder);
        if (folder.empty())
            return nullptr;
        args.push_back(PercentEscaped(folder));
    }
    return StartProgram(HelperPath(kCommandLineStarter), args, stdoutFd);
}

WineProgram* DesktopTest::StartHelper(const std::string& exeName, const std::vector<std::string>& args)
{
    return StartProgram(HelperPath(exeName), args);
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
    WindowState ignored;
    return WaitUntil([&] { return !FindViewableWindow(display(), name, &ignored); }, timeout);
}

bool DesktopTest::WaitForWindowAt(Window window, int x, int y, std::chrono::milliseconds timeout,
                                  WindowState* last)
{
    WindowState seen;
    const bool there = WaitUntil(
        [&] { return ReadWindowState(display(), window, &seen) && seen.viewable && seen.x == x && seen.y == y; },
        timeout);
    if (last)
        *last = seen;
    return there;
}

void DesktopTest::ExpectTestPictureAtHome(const WindowState& window)
{
    EXPECT_EQ(window.x, kHomeX);
    EXPECT_EQ(window.y, kHomeY);
    EXPECT_EQ(window.width, kPictureWidth);
    EXPECT_EQ(window.height, kPictureHeight);
    std::string mismatch;
    EXPECT_TRUE(WaitForPictureAt(display(), kHomeX, kHomeY, kRootColour, &mismatch)) << mismatch;
}

bool DesktopTest::Drag(int fromX, int fromY, int toX, int toY, const DragStepCheck& followed)
{
    if (!MovePointer(display(), fromX, fromY) || !PressButton(display(), kLeftButton))
        return false;
    const int distance = std::max(std::abs(toX - fromX), std::abs(toY - fromY));
    const int steps = std::max(1, (distance + kDragStepPixels - 1) / kDragStepPixels);
    bool moved = true;
    for (int i = 1; i <= steps && moved; ++i) {
        const int x = fromX + (toX - fromX) * i / steps;
        const int y = fromY + (toY - fromY) * i / steps;
        moved = MovePointer(display(), x, y) && (!followed || followed(x, y));
    }
    return ReleaseButton(display(), kLeftButton) && moved;
}

std::string DesktopTest::WriteTestPicture(const std::string& fileName)
{
    const std::string path = WriteFile(fileName, TestPictureBmp());
    return path.empty() ? path : WindowsPathOf(path);
}

std::string DesktopTest::WriteFile(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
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
