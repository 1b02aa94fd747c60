/*
 * Gives a desktop test its own temporary folder, virtual X display and Wine server, and runs
 * Windows programs there. SetUp works in a fixed order, since Wine needs the name of a display
 * that has already started. Programs go through Start, which keeps them in programs_, so that
 * TearDown can kill them before it stops the server and then the display.
 */
#include "desktop_test_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "build_locations.h"
#include "wait_until.h"

namespace {

constexpr std::chrono::milliseconds kHelperTimeout{60000};

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

void DesktopTest::SetUp()
{
    ASSERT_TRUE(FileExists(kBrellowExe)) << kBrellowExe
                                         << " is missing: build the windows preset first";
    char pattern[] = "/tmp/brellow_desktop_XXXXXX";
    // mkdtemp puts the real name in place of the X's, so pattern has to be a writable array and is
    // copied to workDir_ only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    workDir_ = pattern;

    ASSERT_TRUE(display_.Start()) << "Xvfb did not start";
    ASSERT_TRUE(display_.PaintRoot(kRootColour));
    wine_.prefix = kWinePrefix;
    wine_.display = display_.name();
    // A Wine server left from elsewhere would keep its desktop on another
    // display.
    StopWineServer(wine_);
    ASSERT_TRUE(EnsureWinePrefix(wine_, kMakePrefixScript)) << "no Wine prefix at " << kWinePrefix;
}

// GoogleTest calls this even when SetUp failed halfway, so an empty prefix or workDir_ means that
// step was never reached and there is nothing to undo.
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
}

// The result belongs to programs_ and stays valid until TearDown, because a growing vector moves
// the unique_ptrs and not the programs. Null if the program did not start.
WineProgram* DesktopTest::Start(const std::string& exePath, const std::vector<std::string>& args)
{
    auto program = std::make_unique<WineProgram>();
    if (!program->Start(wine_, exePath, args))
        return nullptr;
    programs_.push_back(std::move(program));
    return programs_.back().get();
}

WineProgram* DesktopTest::StartBrellow(const std::vector<std::string>& args)
{
    return Start(kBrellowExe, args);
}

WineProgram* DesktopTest::StartHelper(const std::string& exeName, const std::vector<std::string>& args)
{
    return Start(std::string(kHelpersDir) + "/" + exeName, args);
}

bool DesktopTest::RunHelper(const std::string& exeName, const std::vector<std::string>& args)
{
    WineProgram* helper = StartHelper(exeName, args);
    int exitCode = -1;
    // False for a helper that did not start, ran past the timeout or ended with a code other than
    // 0.
    return helper && helper->WaitForExit(kHelperTimeout, &exitCode) && exitCode == 0;
}

bool DesktopTest::WaitForWindow(const std::string& name, WindowState* state,
                                std::chrono::milliseconds timeout)
{
    return WaitUntil([&] { return FindViewableWindow(display(), name, state); }, timeout);
}

bool DesktopTest::WaitForNoWindow(const std::string& name, std::chrono::milliseconds timeout)
{
    WindowState ignored;
    return WaitUntil([&] { return !FindViewableWindow(display(), name, &ignored); }, timeout);
}

std::string DesktopTest::WriteFile(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path path = std::filesystem::path(workDir_) / fileName;
    std::error_code ignored;
    // A failure here shows up in fopen, which cannot open a file in a folder that does not exist.
    std::filesystem::create_directories(path.parent_path(), ignored);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return std::string();
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
    const bool closed = std::fclose(f) == 0;
    return written && closed ? path.string() : std::string();
}

std::string DesktopTest::WindowsPathOf(const std::string& unixPath)
{
    std::string windowsPath;
    return WindowsPath(wine_, unixPath, &windowsPath) ? windowsPath : std::string();
}
