// The desktop harness against a display alone: if these fail, the overlay
// window tests could not tell a fault of the program from one of their own.

#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <string>

#include "keyboard.h"
#include "plain_window.h"
#include "pointer.h"
#include "screen.h"
#include "virtual_display.h"
#include "wait_until.h"

namespace {

// Drives each harness helper on a virtual display and checks the result by a second route where
// there is one: pixels read back for painting, the pointer's position for a move, and the events a
// plain window receives for clicks and keys. The fixture starts the display and paints its root
// before each test body, so later checks can tell window from root by colour. Windows are made on
// that display, and requests sent straight through Xlib are followed by XSync where the next check
// depends on them.
constexpr uint32_t kFirstColour = 0x3366CC;
constexpr uint32_t kSecondColour = 0xC08040;
constexpr uint32_t kWindowColour = 0x20A050;

class HarnessTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a display that
    // did not start.
    void SetUp() override
    {
        ASSERT_TRUE(screen_.Start());
        ASSERT_TRUE(screen_.PaintRoot(kFirstColour));
    }

    VirtualDisplay screen_;
};

TEST_F(HarnessTest, RootShowsThePaintedColourEverywhere)
{
    // The second colour differs from what SetUp painted, so a PaintRoot that did nothing here
    // would be caught.
    for (uint32_t colour : {kFirstColour, kSecondColour}) {
        ASSERT_TRUE(screen_.PaintRoot(colour));
        ScreenImage image;
        ASSERT_TRUE(ReadScreen(screen_.display(), 0, 0, kDisplayWidth, kDisplayHeight, &image));
        size_t others = 0;
        for (uint32_t p : image.pixels)
            others += p != colour;
        EXPECT_EQ(others, 0u) << std::hex << colour;
    }
}

TEST_F(HarnessTest, FindsNamedWindowsWithTheirPlaceAndMapState)
{
    PlainWindow plain;
    ASSERT_TRUE(plain.Create(screen_.display(), "Harness_Window", 40, 60, 30, 20, kWindowColour, 0));
    const Window w = plain.id();
    WindowState state;
    ASSERT_TRUE(FindViewableWindow(screen_.display(), "Harness_Window", &state));
    EXPECT_EQ(state.id, w);
    EXPECT_EQ(state.x, 40);
    EXPECT_EQ(state.y, 60);
    EXPECT_EQ(state.width, 30);
    EXPECT_EQ(state.height, 20);
    EXPECT_FALSE(FindViewableWindow(screen_.display(), "Harness", &state)) << "names match whole";
    // The window's first pixel and the root pixel just left of it: together they pin its left edge
    // at x = 40.
    EXPECT_EQ(ScreenPixel(screen_.display(), 40, 60), kWindowColour);
    EXPECT_EQ(ScreenPixel(screen_.display(), 39, 60), kFirstColour);

    // Unmapping hides the window without destroying it, so the viewable search must miss it while
    // the top-level search still finds it.
    XUnmapWindow(screen_.display(), w);
    XSync(screen_.display(), False);
    EXPECT_FALSE(FindViewableWindow(screen_.display(), "Harness_Window", &state));
    EXPECT_EQ(FindTopLevelWindows(screen_.display(), "Harness_Window").size(), 1u);
}

TEST_F(HarnessTest, ShapeCountsOnlyWhatIsLeftInsideTheWindow)
{
    Display* d = screen_.display();
    PlainWindow plain;
    ASSERT_TRUE(plain.Create(d, "Harness_Shaped", 50, 50, 40, 30, kWindowColour, 0));
    EXPECT_FALSE(ShapeIsEmpty(d, plain.id())) << "an unshaped window is all there";

    struct Case {
        const char* what;
        XRectangle rectangle; // an empty width keeps nothing
        bool empty;
    };
    // The window covers x 0 to 39 and y 0 to 29. So {39, 29, 1, 1} keeps its last pixel, while
    // {40, 0, 30, 30} starts one past the edge and {-20, -20, 20, 20} ends at -1.
    const Case cases[] = {
        {"one pixel kept", {39, 29, 1, 1}, false},
        {"nothing kept", {0, 0, 0, 0}, true},
        {"only beyond the right edge", {40, 0, 30, 30}, true},
        {"only below the bottom edge", {0, 30, 64, 34}, true},
        {"only left of and above it", {-20, -20, 20, 20}, true},
    };
    for (const Case& c : cases) {
        XRectangle r = c.rectangle;
        // ShapeSet replaces the shape the previous case left, and a count of 0 sets an empty
        // region.
        XShapeCombineRectangles(d, plain.id(), ShapeBounding, 0, 0, &r, r.width ? 1 : 0, ShapeSet, Unsorted);
        XSync(d, False);
        EXPECT_EQ(ShapeIsEmpty(d, plain.id()), c.empty) << c.what;
    }
    EXPECT_FALSE(ShapeIsEmpty(d, 0x7FFFFF)) << "a window that does not exist";
}

TEST_F(HarnessTest, PointerMovesAndPressesWhereAsked)
{
    PlainWindow target;
    ASSERT_TRUE(target.Create(screen_.display(), "Harness_Target", 100, 100, 200, 150, kWindowColour,
                              ButtonPressMask | ButtonReleaseMask));
    ASSERT_TRUE(MovePointerGradually(screen_.display(), 10, 10, 137, 181, 7));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(QueryPointer(screen_.display(), &x, &y));
    EXPECT_EQ(x, 137);
    EXPECT_EQ(y, 181);

    ASSERT_TRUE(Click(screen_.display(), 137, 181));
    XEvent press;
    ASSERT_TRUE(target.WaitForEvent(ButtonPress, &press));
    EXPECT_EQ(press.xbutton.button, kLeftButton);
    // Event coordinates are relative to the window at (100, 100): 137 - 100 = 37 and 181 - 100 =
    // 81.
    EXPECT_EQ(press.xbutton.x, 37);
    EXPECT_EQ(press.xbutton.y, 81);
    EXPECT_TRUE(target.WaitForEvent(ButtonRelease, nullptr));
}

TEST_F(HarnessTest, TypedTextArrivesAsTheSameCharacters)
{
    PlainWindow keys;
    ASSERT_TRUE(keys.Create(screen_.display(), "Harness_Keys", 0, 0, 300, 300, kWindowColour, KeyPressMask));
    // The window must be viewable by now, or the server refuses it the focus with BadMatch.
    XSetInputFocus(screen_.display(), keys.id(), RevertToParent, CurrentTime);
    const std::string text = "Z:\\tmp\\Brellow Pic_1.bmp ~!\"#";
    ASSERT_TRUE(TypeText(screen_.display(), text));
    // Return marks the end of the text, so the loop below can stop without waiting for a key that
    // never comes.
    ASSERT_TRUE(TapKey(screen_.display(), XK_Return));

    std::string typed;
    XEvent event;
    while (keys.WaitForEvent(KeyPress, &event)) {
        KeySym keysym = 0;
        char buffer[8] = {};
        const int n = XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
        if (keysym == XK_Return)
            break;
        // XLookupString does not terminate the buffer, so its count sets the length; a press of
        // Shift alone gives 0 and adds nothing.
        typed.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(typed, text);
}

} // namespace
