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
    EXPECT_TRUE(EndsWithExitCodeZero(copy.program, kReactionTimeout));
}

// "Close All" from another process while a system loop of the copy runs:
// its menu's, or the move loop of a drag.
enum class SystemLoop { Menu, Drag };

struct CloseAllInLoopCase {
    const char* name;
    SystemLoop loop;
    // The copy ends inside the loop, the user doing nothing there; otherwise
    // it may end once the user has left the loop (Esc, the button let go).
    bool atOnce;
};

const CloseAllInLoopCase kCloseAllInLoopCases[] = {
    {"WhileTheMenuIsOpen", SystemLoop::Menu, false},
    {"DuringADrag", SystemLoop::Drag, false},
};
// Their deadline is short: they run alone.
const CloseAllInLoopCase kCloseAllInLoopAtOnceCases[] = {
    {"WhoseMenuIsOpenAtOnce", SystemLoop::Menu, true},
    {"BeingDraggedAtOnce", SystemLoop::Drag, true},
};

class CloseAllInSystemLoopTest : public QuitInSystemLoopTest,
                                 public ::testing::WithParamInterface<CloseAllInLoopCase> {
protected:
    // Starts the case's loop in the copy.
    bool EnterLoop(const BrellowCopy& copy)
    {
        if (GetParam().loop == SystemLoop::Menu)
            return OpenMenuNearBottomRight(copy, &menu_);
        int x = 0;
        int y = 0;
        return StartDragging(copy, &x, &y);
    }

    // Does what ends the loop for the user: Esc should the menu still be
    // open, the left button let go after a drag.
    bool LeaveLoop()
    {
        if (GetParam().loop == SystemLoop::Drag)
            return ReleaseButton(display(), kLeftButton);
        if (!WaitForMenuClosed(display(), menu_, std::chrono::milliseconds(0)) && !TapKey(display(), XK_Escape))
            return false;
        return WaitForMenuClosed(display(), menu_);
    }

private:
    WindowState menu_;
};

TEST_P(CloseAllInSystemLoopTest, EndsTheCopy)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    ASSERT_TRUE(EnterLoop(copy)) << "the menu or the drag did not start";
    const bool told = RunHelper(kCloseAllHelper, {});
    // Inside the loop, before anything ends it for the user.
    const ::testing::AssertionResult endedAtOnce =
        GetParam().atOnce ? EndsWithExitCodeZero(copy.program, kEndsInsideLoopTimeout)
                          : ::testing::AssertionSuccess();
    // Left in any case, so a failed check leaves no button down.
    ASSERT_TRUE(LeaveLoop()) << "the menu stayed open";
    ASSERT_TRUE(told) << "the helper found no copy";
    if (GetParam().atOnce) {
        EXPECT_TRUE(endedAtOnce) << "inside its loop";
    } else {
        EXPECT_TRUE(EndsWithExitCodeZero(copy.program, kReactionTimeout));
    }
}

INSTANTIATE_TEST_SUITE_P(QuitInSystemLoop, CloseAllInSystemLoopTest, ::testing::ValuesIn(kCloseAllInLoopCases),
                         CaseName<CloseAllInLoopCase>);
INSTANTIATE_TEST_SUITE_P(QuitInSystemLoopRunAlone, CloseAllInSystemLoopTest,
                         ::testing::ValuesIn(kCloseAllInLoopAtOnceCases), CaseName<CloseAllInLoopCase>);

} // namespace
