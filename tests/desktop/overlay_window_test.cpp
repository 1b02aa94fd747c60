// brellow.exe on a real display: where its window appears, what it shows,
// how it stays above other windows and off the taskbar, how it moves under
// the mouse, how it lets clicks through its white, and how Alt+F4 or
// another process ends it.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop_test_fixture.h"
#include "keyboard.h"
#include "picture_on_screen.h"
#include "plain_window.h"
#include "pointer.h"
#include "screen.h"
#include "test_picture.h"
#include "wait_until.h"

namespace {

class OverlayWindowTest : public DesktopTest {
protected:
    // Starts the program on the test picture and waits until its window is
    // on screen, in window_.
    void ShowTestPicture()
    {
        const std::string windowsPath = WriteTestPicture("picture.bmp");
        ASSERT_FALSE(windowsPath.empty());
        program_ = StartBrellow({windowsPath});
        ASSERT_NE(program_, nullptr);
        ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &window_)) << "no window appeared";
    }

    // Drags the picture, now at (fromX, fromY), by (dx, dy), each step
    // followed.
    void DragBy(int fromX, int fromY, int dx, int dy)
    {
        WindowState now;
        ASSERT_TRUE(DragWindow(window_.id, fromX, fromY, dx, dy, &now))
            << "dragged by (" << dx << ", " << dy << ") from (" << fromX << ", " << fromY
            << "), the window is at (" << now.x << ", " << now.y << ")";
    }

    void ExpectProgramEndsWithExitCodeZero()
    {
        ASSERT_TRUE(EndsWithExitCodeZero(program_, kReactionTimeout));
        EXPECT_TRUE(WaitForNoWindow(kBrellowWindowTitle));
    }

    WineProgram* program_ = nullptr;
    WindowState window_;
};

std::string Joined(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined.empty() ? "(none)" : joined;
}

TEST_F(OverlayWindowTest, ShowsThePictureAtItsPlaceWithWhiteSeeThrough)
{
    ShowTestPicture();
    ExpectTestPictureAtHome(window_);
}

// Wine tells a window manager of the window's extended style through these
// states, on the windows it manages such as this one.
TEST_F(OverlayWindowTest, StaysAboveOtherWindowsAndOffTheTaskbar)
{
    ShowTestPicture();
    const struct {
        const char* state;
        const char* style;
    } cases[] = {
        {"_NET_WM_STATE_ABOVE", "WS_EX_TOPMOST"},
        {"_NET_WM_STATE_SKIP_TASKBAR", "WS_EX_TOOLWINDOW"},
    };
    std::vector<std::string> states;
    const auto has = [&](const char* state) {
        return std::find(states.begin(), states.end(), state) != states.end();
    };
    WaitUntil(
        [&] {
            states = WindowStates(display(), window_.id);
            return std::all_of(std::begin(cases), std::end(cases), [&](const auto& c) { return has(c.state); });
        },
        kReactionTimeout);
    for (const auto& c : cases)
        EXPECT_TRUE(has(c.state)) << c.state << " is missing, as on a window made without " << c.style
                                  << "; the window's states: " << Joined(states);
}

TEST_F(OverlayWindowTest, LeftDragMovesTheWindowByExactlyThePointersMovement)
{
    ShowTestPicture();
    struct Move {
        int dx;
        int dy;
    };
    // Far enough each time that the old and the new place do not overlap.
    const Move moves[] = {{137, 64}, {-150, -101}, {0, 90}, {-70, 0}};
    int x = kHomeX;
    int y = kHomeY;
    for (const Move& move : moves) {
        SCOPED_TRACE("drag by (" + std::to_string(move.dx) + ", " + std::to_string(move.dy) + ")");
        DragBy(x, y, move.dx, move.dy);
        if (HasFatalFailure())
            return;
        const int oldX = x;
        const int oldY = y;
        x += move.dx;
        y += move.dy;
        std::string mismatch;
        EXPECT_TRUE(WaitForPictureAt(display(), window_.id, x, y, kRootColour, &mismatch)) << mismatch;
        EXPECT_TRUE(AreaIsColour(display(), oldX, oldY, kPictureWidth, kPictureHeight, kRootColour))
            << "the old place still shows something";
        WindowState now;
        ASSERT_TRUE(ReadWindowState(display(), window_.id, &now));
        EXPECT_EQ(now.width, kPictureWidth);
        EXPECT_EQ(now.height, kPictureHeight);
    }
}

TEST_F(OverlayWindowTest, PressAndReleaseWithoutMovingLeavesTheWindowInPlace)
{
    ShowTestPicture();
    const int pressX = kHomeX + kGripX;
    const int pressY = kHomeY + kGripY;
    ASSERT_TRUE(Click(display(), pressX, pressY));
    // Were the release lost, the window would follow this motion.
    ASSERT_TRUE(MovePointerGradually(display(), pressX, pressY, pressX + 80, pressY + 40, kDragStepPixels));

    WindowState now;
    EXPECT_FALSE(WaitUntil(
        [&] { return ReadWindowState(display(), window_.id, &now) && (now.x != kHomeX || now.y != kHomeY); },
        kQuietPeriod))
        << "the window moved to (" << now.x << ", " << now.y << ")";
    std::string mismatch;
    EXPECT_TRUE(PictureShownAt(display(), kHomeX, kHomeY, kRootColour, &mismatch)) << mismatch;

    // The program still answers the mouse: a drag starts from where it is.
    DragBy(kHomeX, kHomeY, 40, 30);
}

TEST_F(OverlayWindowTest, ClickOnWhiteReachesTheWindowBeneath)
{
    // A window of another program under the whole picture.
    constexpr int kBeneathX = 150;
    constexpr int kBeneathY = 150;
    PlainWindow beneath;
    ASSERT_TRUE(beneath.Create(display(), "Beneath", kBeneathX, kBeneathY, 200, 200, kBeneathColour,
                               ButtonPressMask));
    ShowTestPicture();
    std::string mismatch;
    ASSERT_TRUE(WaitForPictureAt(display(), window_.id, kHomeX, kHomeY, kBeneathColour, &mismatch))
        << "the white does not show the window beneath: " << mismatch;

    // An opaque pixel takes the press itself.
    beneath.DiscardEvents();
    ASSERT_TRUE(Click(display(), kHomeX + kGripX, kHomeY + kGripY));
    EXPECT_FALSE(beneath.WaitForEvent(ButtonPress, nullptr, kQuietPeriod))
        << "a press on an opaque pixel went through";

    struct Spot {
        const char* what;
        int x; // picture coordinates
        int y;
    };
    const Spot spots[] = {
        {"the middle of the hole", kHoleLeft + kHoleWidth / 2, kHoleTop + kHoleHeight / 2},
        {"the hole's top-left pixel", kHoleLeft, kHoleTop},
        {"the one-pixel white column", kWhiteColumn, kPictureHeight / 2},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        const int screenX = kHomeX + spot.x;
        const int screenY = kHomeY + spot.y;
        ASSERT_TRUE(Click(display(), screenX, screenY));
        XEvent press;
        ASSERT_TRUE(beneath.WaitForEvent(ButtonPress, &press)) << "the press did not reach the window beneath";
        EXPECT_EQ(press.xbutton.x, screenX - kBeneathX);
        EXPECT_EQ(press.xbutton.y, screenY - kBeneathY);
    }
    WindowState now;
    EXPECT_TRUE(WaitForWindowAt(window_.id, kHomeX, kHomeY, std::chrono::milliseconds(0), &now))
        << "the window is at (" << now.x << ", " << now.y << ")";
}

TEST_F(OverlayWindowTest, DestroyMessageFromAnotherProcessEndsItWithExitCodeZero)
{
    ShowTestPicture();
    ASSERT_TRUE(RunHelper("send_destroy.exe", {})) << "send_destroy.exe found no overlay window";
    ExpectProgramEndsWithExitCodeZero();
}

// The key the menu's first item names. The window closes as any does (the
// class's close box, the default answer to WM_CLOSE) and that ends the
// program. Wine hides the window first and waits a moment for a window
// manager to see it go, so the end comes a second or two later.
TEST_F(OverlayWindowTest, AltF4EndsItWithExitCodeZero)
{
    WindowState window;
    ShowTestPicture();
    // Painted, so shown and made the foreground window, which keys go to.
    std::string mismatch;
    ASSERT_TRUE(WaitForPictureAt(display(), window_.id, kHomeX, kHomeY, kRootColour, &mismatch)) << mismatch;
    ASSERT_TRUE(SendKeyChord(display(), window_.id, {XK_Alt_L, XK_F4}));
    ExpectProgramEndsWithExitCodeZero();
}

} // namespace
