// The context menu asked for from the keyboard, as a user does once a click
// has given the picture the focus: Shift+F10 and the Menu key each open it
// with its top-left corner at the picture's, Esc closes it, and an item
// chosen with the arrow keys and Enter does what it says. A right click
// still opens one menu only, on the press.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <vector>

#include "brellow_copies.h"
#include "context_menu_driver.h"
#include "keyboard.h"
#include "pointer.h"
#include "wait_until.h"

namespace {

struct MenuKeyCase {
    const char* name;
    std::vector<KeySym> keys; // held in order, released in reverse
};

const MenuKeyCase kMenuKeyCases[] = {
    {"ShiftF10", {XK_Shift_L, XK_F10}},
    {"MenuKey", {XK_Menu}},
};

class KeyboardMenuTest : public BrellowCopiesTest, public ::testing::WithParamInterface<MenuKeyCase> {
protected:
    // A left click on the picture gives it the focus. The press starts the
    // system's move loop, which ends on the release without moving it.
    ::testing::AssertionResult Focus(const BrellowCopy& copy)
    {
        WindowState before;
        if (!ReadCopy(copy, &before))
            return ::testing::AssertionFailure() << "the picture's window cannot be read";
        if (!Click(display(), before.x + kGripX, before.y + kGripY))
            return ::testing::AssertionFailure() << "the click was not sent";
        WindowState after;
        if (!ReadCopy(copy, &after))
            return ::testing::AssertionFailure() << "the picture's window cannot be read after the click";
        if (!SameState(after, before))
            return ::testing::AssertionFailure() << "the click moved the picture";
        return ::testing::AssertionSuccess();
    }

    // Focuses the picture, sends the case's keys to it and waits for the
    // menu.
    ::testing::AssertionResult OpenMenuFromKeyboard(const BrellowCopy& copy, WindowState* menu)
    {
        const ::testing::AssertionResult focused = Focus(copy);
        if (!focused)
            return focused;
        const std::vector<Window> before = ViewablePopups(display());
        if (!SendKeyChord(display(), copy.window, GetParam().keys))
            return ::testing::AssertionFailure() << "the keys were not sent";
        if (!WaitForNewPopup(display(), before, menu))
            return ::testing::AssertionFailure() << "no menu appeared";
        return ::testing::AssertionSuccess();
    }

    // Down to the item from none chosen, then Enter; waits for the menu to
    // close.
    ::testing::AssertionResult ChooseWithKeys(const WindowState& menu, MenuItem item)
    {
        for (int i = 0; i <= static_cast<int>(item); ++i) {
            if (!TapKey(display(), XK_Down))
                return ::testing::AssertionFailure() << "Down was not sent";
        }
        if (!TapKey(display(), XK_Return))
            return ::testing::AssertionFailure() << "Enter was not sent";
        if (!WaitForMenuClosed(display(), menu))
            return ::testing::AssertionFailure() << "the menu stayed open";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(KeyboardMenuTest, OpensTheMenuWithItsTopLeftCornerAtThePicturesTopLeftCorner)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    struct Place {
        const char* what;
        int x, y;
    };
    const Place places[] = {{"where it first shows", kHomeX, kHomeY}, {"after a drag", kAwayX, kAwayY}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        WindowState window;
        ASSERT_TRUE(ReadCopy(copy, &window));
        if (window.x != place.x || window.y != place.y) {
            ASSERT_TRUE(DragCopyTo(copy, place.x, place.y));
        }
        WindowState menu;
        ASSERT_TRUE(OpenMenuFromKeyboard(copy, &menu));
        EXPECT_EQ(menu.x, place.x);
        EXPECT_EQ(menu.y, place.y);
        ASSERT_TRUE(DismissWithEscape(display(), menu)) << "Esc left the menu open";
    }
}

TEST_P(KeyboardMenuTest, EscClosesTheMenuAndChangesNothing)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    WindowState before;
    ASSERT_TRUE(ReadCopy(copy, &before));
    WindowState menu;
    ASSERT_TRUE(OpenMenuFromKeyboard(copy, &menu));
    ASSERT_TRUE(DismissWithEscape(display(), menu)) << "Esc left the menu open";
    EXPECT_FALSE(ChangesWithin(copy, before, kQuietPeriod)) << "the window moved or the program ended";
}

// Another copy stays, which "Close All" would have ended too.
TEST_P(KeyboardMenuTest, CloseChosenWithTheKeysEndsOnlyThatCopy)
{
    BrellowCopy other;
    ASSERT_TRUE(StartCopy(&other));
    ASSERT_TRUE(DragCopyTo(other, kAwayX, kAwayY));
    WindowState otherBefore;
    ASSERT_TRUE(ReadCopy(other, &otherBefore));
    BrellowCopy chosen;
    ASSERT_TRUE(StartCopy(&chosen));

    WindowState menu;
    ASSERT_TRUE(OpenMenuFromKeyboard(chosen, &menu));
    ASSERT_TRUE(ChooseWithKeys(menu, MenuItem::Close));
    EXPECT_TRUE(EndsWithExitCodeZero(chosen.program, kReactionTimeout)) << "the copy that chose";
    EXPECT_FALSE(ChangesWithin(other, otherBefore, kQuietPeriod)) << "the other copy was touched";
}

TEST_P(KeyboardMenuTest, GiveSpeedChosenWithTheKeysSetsThePictureDrifting)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    WindowState before;
    ASSERT_TRUE(ReadCopy(copy, &before));
    WindowState menu;
    ASSERT_TRUE(OpenMenuFromKeyboard(copy, &menu));
    ASSERT_TRUE(ChooseWithKeys(menu, MenuItem::GiveSpeed));
    EXPECT_TRUE(WaitForWindowAt(copy.window, before.x - 1, before.y)) << "no step one pixel left";
    EXPECT_TRUE(copy.program->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(KeyboardMenu, KeyboardMenuTest, ::testing::ValuesIn(kMenuKeyCases),
                         CaseName<MenuKeyCase>);

class RightClickTest : public BrellowCopiesTest {};

// The right button let go only once Esc has closed the menu its press
// opened: the release reaches the window, whose default answer asks for the
// menu at the pointer, and no second menu follows.
TEST_F(RightClickTest, ReleaseAfterEscOpensNoSecondMenu)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(PicturePoint(copy, kNearBottomRightX, kNearBottomRightY, &x, &y));
    WindowState menu;
    ASSERT_TRUE(RightPressForMenu(display(), x, y, &menu)) << "no menu appeared";
    ASSERT_TRUE(DismissWithEscape(display(), menu)) << "Esc left the menu open";
    const std::vector<Window> before = ViewablePopups(display());
    ASSERT_TRUE(ReleaseButton(display(), kRightButton));
    WindowState other;
    EXPECT_FALSE(WaitForNewPopup(display(), before, &other, kQuietPeriod))
        << "a second menu opened at (" << other.x << ", " << other.y << ")";
    EXPECT_TRUE(copy.program->IsRunning());
}

} // namespace
