// The desktop harness against a display alone: if these fail, the overlay
// window tests could not tell a fault of the program from one of their own.

#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string>

#include "keyboard.h"
#include "pointer.h"
#include "screen.h"
#include "virtual_display.h"
#include "wait_until.h"

namespace {

constexpr std::chrono::milliseconds kEventTimeout{5000};
constexpr uint32_t kFirstColour = 0x3366CC;
constexpr uint32_t kSecondColour = 0xC08040;
constexpr uint32_t kWindowColour = 0x20A050;

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen_.Start());
        ASSERT_TRUE(screen_.PaintRoot(kFirstColour));
    }

    // A plain window of the test's own, mapped and painted its colour.
    Window MakeWindow(const std::string& name, int x, int y, int width, int height, long events)
    {
        Display* d = screen_.display();
        XSetWindowAttributes attributes = {};
        attributes.background_pixel = kWindowColour;
        attributes.override_redirect = True;
        attributes.event_mask = events | ExposureMask | StructureNotifyMask;
        const Window w = XCreateWindow(d, screen_.root(), x, y, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask,
                                       &attributes);
        XStoreName(d, w, name.c_str());
        XMapWindow(d, w);
        XSync(d, False);
        WaitForEvent(w, MapNotify, nullptr);
        return w;
    }

    bool WaitForEvent(Window w, int type, XEvent* out)
    {
        Display* d = screen_.display();
        XEvent event;
        const bool seen = WaitUntil(
            [&] {
                XSync(d, False);
                return XCheckTypedWindowEvent(d, w, type, &event) == True;
            },
            kEventTimeout);
        if (seen && out)
            *out = event;
        return seen;
    }

    VirtualDisplay screen_;
};

TEST_F(HarnessTest, RootShowsThePaintedColourEverywhere)
{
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
    const Window w = MakeWindow("Harness_Window", 40, 60, 30, 20, 0);
    WindowState state;
    ASSERT_TRUE(FindViewableWindow(screen_.display(), "Harness_Window", &state));
    EXPECT_EQ(state.id, w);
    EXPECT_EQ(state.x, 40);
    EXPECT_EQ(state.y, 60);
    EXPECT_EQ(state.width, 30);
    EXPECT_EQ(state.height, 20);
    EXPECT_FALSE(FindViewableWindow(screen_.display(), "Harness", &state)) << "names match whole";
    EXPECT_EQ(ScreenPixel(screen_.display(), 40, 60), kWindowColour);
    EXPECT_EQ(ScreenPixel(screen_.display(), 39, 60), kFirstColour);

    XUnmapWindow(screen_.display(), w);
    XSync(screen_.display(), False);
    EXPECT_FALSE(FindViewableWindow(screen_.display(), "Harness_Window", &state));
    EXPECT_EQ(FindTopLevelWindows(screen_.display(), "Harness_Window").size(), 1u);
}

TEST_F(HarnessTest, PointerMovesAndPressesWhereAsked)
{
    const Window w = MakeWindow("Harness_Target", 100, 100, 200, 150, ButtonPressMask | ButtonReleaseMask);
    ASSERT_TRUE(MovePointerGradually(screen_.display(), 10, 10, 137, 181, 7));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(QueryPointer(screen_.display(), &x, &y));
    EXPECT_EQ(x, 137);
    EXPECT_EQ(y, 181);

    ASSERT_TRUE(PressButton(screen_.display(), kLeftButton));
    ASSERT_TRUE(ReleaseButton(screen_.display(), kLeftButton));
    XEvent press;
    ASSERT_TRUE(WaitForEvent(w, ButtonPress, &press));
    EXPECT_EQ(press.xbutton.button, kLeftButton);
    EXPECT_EQ(press.xbutton.x, 37);
    EXPECT_EQ(press.xbutton.y, 81);
    EXPECT_TRUE(WaitForEvent(w, ButtonRelease, nullptr));
}

TEST_F(HarnessTest, TypedTextArrivesAsTheSameCharacters)
{
    const Window w = MakeWindow("Harness_Keys", 0, 0, 300, 300, KeyPressMask);
    XSetInputFocus(screen_.display(), w, RevertToParent, CurrentTime);
    const std::string text = "Z:\\tmp\\Brellow Pic_1.bmp ~!\"#";
    ASSERT_TRUE(TypeText(screen_.display(), text));
    ASSERT_TRUE(TapKey(screen_.display(), XK_Return));

    std::string typed;
    XEvent event;
    while (WaitForEvent(w, KeyPress, &event)) {
        KeySym keysym = 0;
        char buffer[8] = {};
        const int n = XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
        if (keysym == XK_Return)
            break;
        typed.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(typed, text);
}

} // namespace
