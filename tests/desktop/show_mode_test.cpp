// Started minimised or maximised, as a shortcut or a launcher may ask, the
// picture still shows as a normal window where the program puts it, and
// still drags; started without activation, it leaves the focus where it was.

#include <gtest/gtest.h>

#include <string>

#include "build_locations.h"
#include "desktop_test_fixture.h"
#include "picture_on_screen.h"
#include "test_picture.h"
#include "wait_until.h"

namespace {

// Wine's own "start" in the prefix, which hands the program the show mode of
// its option.
constexpr char kWineStart[] = "/drive_c/windows/system32/start.exe";
constexpr int kDragDx = 113;
constexpr int kDragDy = 71;

struct ShowModeCase {
    const char* name;
    const char* option;
};

class ShowModeTest : public DesktopTest, public ::testing::WithParamInterface<ShowModeCase> {};

TEST_P(ShowModeTest, PictureShowsAtHomeAndDrags)
{
    const std::string picture = WriteTestPicture("picture.bmp");
    ASSERT_FALSE(picture.empty());
    // "start" ends once the program is started; the fixture's Wine server
    // stop ends the program.
    StartOptions options;
    options.args = {GetParam().option, "/unix", kBrellowExe, picture};
    ASSERT_NE(Start(wine().prefix + kWineStart, options), nullptr);

    WindowState window;
    ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &window)) << "no window appeared";
    ExpectTestPictureAtHome(window);
    if (HasFailure())
        return;

    WindowState now;
    ASSERT_TRUE(DragWindow(window.id, kHomeX, kHomeY, kDragDx, kDragDy, &now))
        << "the window is at (" << now.x << ", " << now.y << ")";
    std::string mismatch;
    EXPECT_TRUE(WaitForPictureAt(display(), window.id, kHomeX + kDragDx, kHomeY + kDragDy, kRootColour, &mismatch))
        << mismatch;
}

INSTANTIATE_TEST_SUITE_P(WineStart, ShowModeTest,
                         ::testing::Values(ShowModeCase{"Minimised", "/min"}, ShowModeCase{"Maximised", "/max"},
                                           ShowModeCase{"Normal", "/normal"}),
                         CaseName<ShowModeCase>);

// Wine keeps the foreground window to itself (without a window manager it
// moves no X input focus), so a helper holds the focus and tells where it is.
constexpr char kForegroundHelper[] = "foreground_window.exe";
constexpr char kHolderTitle[] = "Focus holder";
constexpr int kForegroundIsHolder = 0;
constexpr int kForegroundIsAnother = 1;
// Wine's "start /min" hands over SW_SHOWMINIMIZED, which activates.
constexpr int kShowMinNoActive = 7; // SW_SHOWMINNOACTIVE

class ShowModeFocusTest : public DesktopTest {
protected:
    // The helper's answer: kForegroundIsHolder, kForegroundIsAnother, or
    // another number when there is no foreground window or it did not run.
    int ForegroundWindow()
    {
        WineProgram* check = StartHelper(kForegroundHelper, {"check"});
        int exitCode = -1;
        if (!check || !check->WaitForExit(kHelperTimeout, &exitCode))
            return -1;
        return exitCode;
    }
};

TEST_F(ShowModeFocusTest, MinimisedWithoutActivationLeavesTheFocusWhereItWas)
{
    ASSERT_NE(StartHelper(kForegroundHelper, {"hold"}), nullptr);
    WindowState holder;
    ASSERT_TRUE(WaitForWindow(kHolderTitle, &holder)) << "the focus holder did not show";
    ASSERT_EQ(ForegroundWindow(), kForegroundIsHolder) << "the holder does not have the focus";

    const std::string picture = WriteTestPicture("picture.bmp");
    ASSERT_FALSE(picture.empty());
    StartOptions options;
    options.commandLine = "brellow.exe " + picture;
    options.showMode = kShowMinNoActive;
    ASSERT_NE(Start(kBrellowExe, options), nullptr);
    WindowState window;
    ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &window)) << "no window appeared";
    // Painted, so shown: a window that takes the focus has it by now.
    ExpectTestPictureAtHome(window);
    EXPECT_EQ(ForegroundWindow(), kForegroundIsHolder) << "the picture took the focus";

    // A copy started the usual way does take it, as the helper sees.
    ASSERT_NE(StartBrellow({picture}), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return ForegroundWindow() == kForegroundIsAnother; }, kReactionTimeout))
        << "a copy started the usual way did not take the focus";
}

} // namespace
