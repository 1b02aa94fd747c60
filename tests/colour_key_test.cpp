/*
 * Checks what SetColourKey does to a window's extended style around the call of the function it is
 * handed. Two tests hand it StandIn, which records its arguments in g_call and answers with
 * g_result; the third hands it the system's function and reads the key back. SetUp clears g_call
 * but not g_result, so a test that uses StandIn sets g_result first.
 */
#include "app.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr LONG kOverlayStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
constexpr char kClassName[] = "COLOUR_KEY_TEST";

// What the stand-in for SetLayeredWindowAttributes was called with.
struct Call {
    int count = 0;
    HWND hwnd = nullptr;
    COLORREF colour = 0;
    // Starts away from the 0 that the tests expect, so a matching value must have come from the
    // call.
    BYTE alpha = 0xFF;
    DWORD flags = 0;
    // Taken inside the call, because after a failed one the style is already back and the layered
    // bit could no longer be seen.
    LONG styleDuringCall = 0;
};
Call g_call;
BOOL g_result = FALSE;

BOOL WINAPI StandIn(HWND hwnd, COLORREF colour, BYTE alpha, DWORD flags)
{
    ++g_call.count;
    g_call.hwnd = hwnd;
    g_call.colour = colour;
    g_call.alpha = alpha;
    g_call.flags = flags;
    g_call.styleDuringCall = GetWindowLongA(hwnd, GWL_EXSTYLE);
    return g_result;
}

// A real window with the overlay's extended style. Message-only, so it needs
// no display: the Windows tests run under Wine without one.
class ColourKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_call = Call();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClassName;
        // Fails from the second test of a process on, as the class is never unregistered; the
        // window is then made from the first registration.
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(kOverlayStyle, kClassName, "", WS_POPUP, 0, 0, 10, 10, HWND_MESSAGE,
                                nullptr, wc.hInstance, nullptr);
        ASSERT_NE(hwnd_, nullptr);
        // The mask includes WS_EX_LAYERED, so equality also shows that the window does not start
        // out layered.
        ASSERT_EQ(Style() & (kOverlayStyle | WS_EX_LAYERED), kOverlayStyle);
    }
    void TearDown() override
    {
        if (hwnd_)
            DestroyWindow(hwnd_);
    }

    LONG Style() const { return GetWindowLongA(hwnd_, GWL_EXSTYLE); }

    HWND hwnd_ = nullptr;
};

TEST_F(ColourKeyTest, FailedCallGivesTheWindowItsFormerStyleBack)
{
    const LONG before = Style();
    g_result = FALSE;
    EXPECT_FALSE(SetColourKey(hwnd_, StandIn, kWhite));
    EXPECT_EQ(g_call.count, 1);
    EXPECT_NE(g_call.styleDuringCall & WS_EX_LAYERED, 0) << "the window was not layered for the call";
    EXPECT_EQ(Style(), before) << "a layered window without attributes is never drawn";
}

TEST_F(ColourKeyTest, SucceededCallLeavesTheWindowLayered)
{
    const LONG before = Style();
    g_result = TRUE;
    EXPECT_TRUE(SetColourKey(hwnd_, StandIn, kWhite));
    ASSERT_EQ(g_call.count, 1);
    EXPECT_EQ(g_call.hwnd, hwnd_);
    EXPECT_EQ(g_call.colour, kWhite);
    EXPECT_EQ(g_call.alpha, 0);
    EXPECT_EQ(g_call.flags, static_cast<DWORD>(LWA_COLORKEY));
    EXPECT_EQ(Style(), before | WS_EX_LAYERED);
}

TEST_F(ColourKeyTest, TheSystemsFunctionSetsTheKey)
{
    EXPECT_TRUE(SetColourKey(hwnd_, SetLayeredWindowAttributes, kWhite));
    EXPECT_NE(Style() & WS_EX_LAYERED, 0);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd_, &key, &alpha, &flags));
    EXPECT_EQ(key, kWhite);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
}

} // namespace
