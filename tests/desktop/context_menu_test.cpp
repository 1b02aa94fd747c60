// The right-click menu of brellow.exe as a user meets it: where it opens,
// how it goes away, which button chooses, and what "Close (Alt+F4)" ends.
// "Close All" has tests of its own.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>

#include "brellow_copies.h"
#include "context_menu_driver.h"
#include "keyboard.h"
#include "pointer.h"
#include "wait_until.h"

namespace {

using std::chrono::milliseconds;

// A point of the desktop away from every window the tests make.
constexpr int kDesktopX = 900;
constexpr int kDesktopY = 700;

using ContextMenuTest = BrellowCopiesTest;

TEST_F(ContextMenuTest, RightPressOpensTheMenuWithItsTopLeftCornerAtThePointer)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    struct Case {
        const char* what;
        int windowX, windowY; // where the copy is dragged first
        int pressX, pressY;   // in the picture
    };
    const Case cases[] = {
        {"near the bottom-right, first place", kHomeX, kHomeY, kNearBottomRightX, kNearBottomRightY},
        {"near the top-left", kHomeX, kHomeY, 2, 2},
        {"near the bottom-right, after a drag", kAwayX, kAwayY, kNearBottomRightX, kNearBottomRightY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowState window;
        ASSERT_TRUE(ReadCopy(copy, &window));
        // The first two cases share one place, so the second normally goes without a drag; only
        // the third moves the copy.
        if (window.x != c.windowX || window.y != c.windowY) {
            ASSERT_TRUE(DragCopyTo(copy, c.windowX, c.windowY));
        }
        // From picture to desktop coordinates: the second case presses at (kHomeX + 2, kHomeY +
        // 2), and the menu's corner must be exactly there.
        const int x = c.windowX + c.pressX;
        const int y = c.windowY + c.pressY;
        WindowState menu;
        ASSERT_TRUE(OpenMenu(display(), x, y, &menu)) << "no menu appeared";
        EXPECT_EQ(menu.x, x);
        EXPECT_EQ(menu.y, y);
        // The menu has to be gone before the next case, which may drag the window and opens a menu
        // of its own.
        ASSERT_TRUE(DismissWithEscape(display(), menu));
    }
}

// Both ways of dismissing are tried on one copy, so the second round also shows that the menu
// opens again after Esc.
TEST_F(ContextMenuTest, DismissingTheMenuChangesNothing)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    WindowState before;
    ASSERT_TRUE(ReadCopy(copy, &before));
    enum class Dismiss { Escape, ClickOnTheDesktop };
    for (Dismiss how : {Dismiss::Escape, Dismiss::ClickOnTheDesktop}) {
        SCOPED_TRACE(how == Dismiss::Escape ? "Esc" : "click on the desktop");
        WindowState menu;
        ASSERT_TRUE(OpenMenuNearBottomRight(copy, &menu)) << "no menu appeared";
        if (how == Dismiss::Escape) {
            ASSERT_TRUE(TapKey(display(), XK_Escape));
        } else {
            ASSERT_TRUE(Click(display(), kDesktopX, kDesktopY));
        }
        ASSERT_TRUE(WaitForMenuClosed(display(), menu)) << "the menu stayed open";
        // Compared with the state before the first menu, so a shift left over from the Esc round
        // would show in the second round too.
        EXPECT_FALSE(ChangesWithin(copy, before, kQuietPeriod))
            << "the window moved or the program ended";
    }
    EXPECT_TRUE(copy.program->IsRunning());
}

TEST_F(ContextMenuTest, ReleasingTheRightButtonOverAnItemChoosesNothing)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    WindowState before;
    ASSERT_TRUE(ReadCopy(copy, &before));
    for (MenuItem item : {MenuItem::Close, MenuItem::CloseAll, MenuItem::GiveSpeed}) {
        SCOPED_TRACE(static_cast<int>(item));
        int x = 0;
        int y = 0;
        ASSERT_TRUE(PicturePoint(copy, kNearBottomRightX, kNearBottomRightY, &x, &y));
        WindowState menu;
        // The right button is still down after this; it is let go only once the pointer is over
        // the item.
        ASSERT_TRUE(RightPressForMenu(display(), x, y, &menu)) << "no menu appeared";
        int itemX = 0;
        int itemY = 0;
        ItemCentre(menu, item, &itemX, &itemY);
        ASSERT_TRUE(MovePointerGradually(display(), x, y, itemX, itemY, 4));
        ASSERT_TRUE(ReleaseButton(display(), kRightButton));
        // Here running out of time is the good outcome: the menu must still be open when the quiet
        // period is over.
        EXPECT_FALSE(WaitForMenuClosed(display(), menu, kQuietPeriod)) << "the menu closed";
        // No further waiting is needed, as the line above has already let the quiet period pass.
        EXPECT_FALSE(ChangesWithin(copy, before, milliseconds(0)));
        // Each item gets a freshly opened menu, so this one is closed without a choice.
        ASSERT_TRUE(DismissWithEscape(display(), menu));
    }
    // A last look over a full quiet period, now that the menu is gone, catches a choice that takes
    // effect late.
    EXPECT_FALSE(ChangesWithin(copy, before, kQuietPeriod)) << "an item was taken after all";
}

TEST_F(ContextMenuTest, CloseEndsOnlyTheCopyItIsChosenIn)
{
    BrellowCopy chosen;
    ASSERT_TRUE(StartCopy(&chosen));
    // Moved aside before the second copy starts, so that the two do not lie in the same place and
    // the press for the menu meets the intended one.
    ASSERT_TRUE(DragCopyTo(chosen, kAwayX, kAwayY));
    BrellowCopy other;
    ASSERT_TRUE(StartCopy(&other));
    WindowState otherBefore;
    // Read before the menu opens, so whatever the choice does to the other copy counts as a
    // change.
    ASSERT_TRUE(ReadCopy(other, &otherBefore));

    WindowState menu;
    ASSERT_TRUE(OpenMenuNearBottomRight(chosen, &menu)) << "no menu appeared";
    ASSERT_TRUE(ChooseItem(display(), menu, MenuItem::Close));
    // The other copy is watched from the moment the chosen one has ended, so an effect that
    // follows this ending is noticed as well.
    ASSERT_TRUE(EndsWithExitCodeZero(chosen.program, kReactionTimeout)) << "the copy that chose";
    EXPECT_FALSE(ChangesWithin(other, otherBefore, kQuietPeriod)) << "the other copy was touched";
}

} // namespace
