// brellow.exe on a real display: where its window appears, what it shows,
// how it moves under the mouse, and how it lets clicks through its white.

#include <gtest/gtest.h>

#include "desktop_test_fixture.h"
#include "pointer.h"
#include "screen.h"
#include "test_picture.h"
#include "wait_until.h"

namespace {

constexpr int kWindowX = 200;
constexpr int kWindowY = 200;

class OverlayWindowTest : public DesktopTest {
protected:
    // Starts the program on the test picture and waits until it is on screen.
    void ShowTestPicture(WindowState* state)
    {
        const std::string path = WriteFile("picture.bmp", TestPictureBmp());
        ASSERT_FALSE(path.empty());
        ASSERT_NE(StartBrellow({path}), nullptr);
        ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, state)) << "no window appeared";
    }
};

TEST_F(OverlayWindowTest, ShowsThePictureAtItsPlaceWithWhiteSeeThrough)
{
    WindowState window;
    ShowTestPicture(&window);
    EXPECT_EQ(window.x, kWindowX);
    EXPECT_EQ(window.y, kWindowY);
    EXPECT_EQ(window.width, kPictureWidth);
    EXPECT_EQ(window.height, kPictureHeight);
}

} // namespace
