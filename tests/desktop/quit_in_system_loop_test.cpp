// A quit asked for while one of the system's own loops runs (the pop-up
// menu's, or the move loop of a drag) still ends the program once that loop
// is over: "Close (Alt+F4)" from a menu opened during a drag, and "Close All"
// from another process arriving while the menu is open or the picture is
// being dragged, which ends the menu or the drag at once.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "brellow_copies.h"
#include "context_menu_driver.h"
#include "keyboard.h"
#include "pointer.h"
#include "wait_until.h"

namespace {

// Does what "Close All" in another copy does.
constexpr char kCloseAllHelper[] = "close_all_copies.exe";
// "Close All" ends a copy inside its menu or its drag within this time, the
// user doing nothing there.
constexpr std::chrono::milliseconds kEndsInsideLoopTimeout{1000};
// How far a drag goes before the test acts in it.
constexpr int kDragDx = 40;
constexpr int kDragDy = 24;

class QuitInSystemLoopTest : public BrellowCopiesTest {
protected:
    // Presses the left button on the copy's grip pixel and drags by (kDragDx,
    // kDragDy), waiting until the window has followed: the move loop is then
    // running. The button stays down; x and y get the pointer's place.
    bool StartDragging(const BrellowCopy& copy, int* x, int* y)
    {
        int fromX = 0;
        int fromY = 0;
        WindowState before;
        if (!ReadCopy(copy, &before) || !PicturePoint(copy, kGripX, kGripY, &fromX, &fromY))
            return false;
        *x = fromX + kDragDx;
        *y = fromY + kDragDy;
        return MovePointer(display(), fromX, fromY) && PressButton(display(), kLeftButton) &&
               MovePointerGradually(display(), fromX, fromY, *x, *y, kDragStepPixels) &&
               WaitForWindowAt(copy.window, before.x + kDragDx, before.y + kDragDy);
    }

    void ExpectEnds(const BrellowCopy& copy, std::chrono::milliseconds timeout = kReactionTimeout)
    {
        int exitCode = -1;
        ASSERT_TRUE(copy.program->WaitForExit(timeout, &exitCode)) << "the copy is still running";
        EXPECT_EQ(exitCode, 0);
    }
};

TEST_F(QuitInSystemLoopTest, CloseFromAMenuOpenedDuringADragEndsTheCopy)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(StartDragging(copy, &x, &y));
    WindowState menu;
    ASSERT_TRUE(RightPressForMenu(display(), x, y, &menu)) << "no menu appeared during the drag";
    ASSERT_TRUE(ReleaseButton(display(), kRightButton));
    // The left button, still down from the drag, chooses where it is let go.
    int itemX = 0;
    int itemY = 0;
    ItemCentre(menu, MenuItem::Close, &itemX, &itemY);
    ASSERT_TRUE(MovePointer(display(), itemX, itemY));
    ASSERT_TRUE(ReleaseButton(display(), kLeftButton));
    ExpectEnds(copy);
}

TEST_F(QuitInSystemLoopTest, CloseAllFromOutsideWhileTheMenuIsOpenEndsTheCopy)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    WindowState menu;
    ASSERT_TRUE(OpenMenuNearBottomRight(copy, &menu)) << "no menu appeared";
    ASSERT_TRUE(RunHelper(kCloseAllHelper, {})) << "the helper found no copy";
    // Should the menu still be open, Esc dismisses it.
    if (!WaitForMenuClosed(display(), menu, std::chrono::milliseconds(0))) {
        ASSERT_TRUE(TapKey(display(), XK_Escape));
    }
    ASSERT_TRUE(WaitForMenuClosed(display(), menu));
    ExpectEnds(copy);
}

TEST_F(QuitInSystemLoopTest, CloseAllFromOutsideDuringADragEndsTheCopy)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(StartDragging(copy, &x, &y));
    const bool told = RunHelper(kCloseAllHelper, {});
    ASSERT_TRUE(ReleaseButton(display(), kLeftButton));
    ASSERT_TRUE(told) << "the helper found no copy";
    ExpectEnds(copy);
}

TEST_F(QuitInSystemLoopTest, CloseAllFromOutsideEndsTheCopyWhoseMenuIsOpenAtOnce)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    WindowState menu;
    ASSERT_TRUE(OpenMenuNearBottomRight(copy, &menu)) << "no menu appeared";
    ASSERT_TRUE(RunHelper(kCloseAllHelper, {})) << "the helper found no copy";
    ExpectEnds(copy, kEndsInsideLoopTimeout);
}

TEST_F(QuitInSystemLoopTest, CloseAllFromOutsideEndsTheCopyBeingDraggedAtOnce)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(StartDragging(copy, &x, &y));
    const bool told = RunHelper(kCloseAllHelper, {});
    int exitCode = -1;
    const bool ended = copy.program->WaitForExit(kEndsInsideLoopTimeout, &exitCode);
    ASSERT_TRUE(ReleaseButton(display(), kLeftButton));
    ASSERT_TRUE(told) << "the helper found no copy";
    EXPECT_TRUE(ended) << "the copy was still running with the button down";
    EXPECT_EQ(exitCode, 0);
}

} // namespace
