// Started minimised or maximised, as a shortcut or a launcher may ask, the
// picture still shows as a normal window where the program puts it, and
// still drags.

#include <gtest/gtest.h>

#include <string>

#include "build_locations.h"
#include "desktop_test_fixture.h"
#include "picture_on_screen.h"
#include "test_picture.h"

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
    ASSERT_NE(StartProgram(wine().prefix + kWineStart, {GetParam().option, "/unix", kBrellowExe, picture}), nullptr);

    WindowState window;
    ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &window)) << "no window appeared";
    ExpectTestPictureAtHome(window);
    if (HasFailure())
        return;

    WindowState now;
    const bool followed = Drag(kHomeX + kGripX, kHomeY + kGripY, kHomeX + kGripX + kDragDx,
                               kHomeY + kGripY + kDragDy, [&](int x, int y) {
                                   return WaitForWindowAt(window.id, x - kGripX, y - kGripY,
                                                          kReactionTimeout, &now);
                               });
    ASSERT_TRUE(followed) << "the window is at (" << now.x << ", " << now.y << ")";
    std::string mismatch;
    EXPECT_TRUE(WaitForPictureAt(display(), kHomeX + kDragDx, kHomeY + kDragDy, kRootColour, &mismatch))
        << mismatch;
}

INSTANTIATE_TEST_SUITE_P(WineStart, ShowModeTest,
                         ::testing::Values(ShowModeCase{"Minimised", "/min"}, ShowModeCase{"Maximised", "/max"},
                                           ShowModeCase{"Normal", "/normal"}),
                         CaseName<ShowModeCase>);

} // namespace
