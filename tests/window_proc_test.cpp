#include "app.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "display_picture.h"
#include "owned.h"

// Nothing here loads a file, so nothing is ever told.
void TellUser(const char* text, const char*)
{
    ADD_FAILURE() << "the user was told: " << text;
}

namespace {

using OwnedDc = Owned<HDC__, DeleteDC>;
using OwnedBitmap = Owned<HBITMAP__, DeleteObject>;
using OwnedBrush = Owned<HBRUSH__, DeleteObject>;

constexpr char kClassName[] = "WINDOW_PROC_TEST";
constexpr int kSide = 8;
// 0x00RRGGBB, as a 32-bit DIB holds a pixel; neither is the other.
constexpr uint32_t kSentinel = 0x005A3C1E;
constexpr uint32_t kClassBackground = 0x00123456;

// A message-only window whose class has a background of its own, so the
// default erase shows; the procedure under test is called directly, so the
// window's own end never reaches it. The device context is a memory one
// over a sentinel-filled bitmap, read back pixel by pixel.
class EraseBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitBlankPicture();
        const COLORREF background = RGB((kClassBackground >> 16) & 0xFF, (kClassBackground >> 8) & 0xFF,
                                        kClassBackground & 0xFF);
        brush_.reset(CreateSolidBrush(background));
        ASSERT_NE(brush_, nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = brush_.get();
        wc.lpszClassName = kClassName;
        ASSERT_NE(RegisterClassA(&wc), 0);
        hwnd_ = CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, kSide, kSide, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
        ASSERT_NE(hwnd_, nullptr);

        dc_.reset(CreateCompatibleDC(nullptr));
        ASSERT_NE(dc_, nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kSide;
        info.bmiHeader.biHeight = -kSide;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        ASSERT_NE(bitmap_, nullptr);
        previousBitmap_ = SelectObject(dc_.get(), bitmap_.get());
        pixels_ = static_cast<uint32_t*>(bits);
        for (int i = 0; i < kSide * kSide; ++i)
            pixels_[i] = kSentinel;
    }

    void TearDown() override
    {
        if (dc_)
            SelectObject(dc_.get(), previousBitmap_);
        if (hwnd_)
            DestroyWindow(hwnd_);
        UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
    }

    LRESULT Erase() const
    {
        const LRESULT result = WndProc(hwnd_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc_.get()), 0);
        GdiFlush();
        return result;
    }

    // How many pixels of the bitmap are that colour.
    int PixelsOf(uint32_t colour) const
    {
        int count = 0;
        for (int i = 0; i < kSide * kSide; ++i)
            count += (pixels_[i] & 0x00FFFFFF) == colour ? 1 : 0;
        return count;
    }

    OwnedBrush brush_;
    HWND hwnd_ = nullptr;
    OwnedDc dc_;
    OwnedBitmap bitmap_;
    HGDIOBJ previousBitmap_ = nullptr;
    uint32_t* pixels_ = nullptr;
};

// The picture covers the whole window and is painted next, so an erase would
// only flash the class background first: erasing is said done, and not done.
TEST_F(EraseBackgroundTest, WithAPictureNothingIsErased)
{
    ASSERT_NE(g_pixels, nullptr);
    EXPECT_EQ(Erase(), 1);
    EXPECT_EQ(PixelsOf(kSentinel), kSide * kSide) << "the device context was drawn on";
}

TEST_F(EraseBackgroundTest, WithoutAPictureTheClassBackgroundIsErasedAsUsual)
{
    uint8_t* const picture = g_pixels;
    g_pixels = nullptr;
    EXPECT_EQ(Erase(), 1);
    g_pixels = picture;
    EXPECT_EQ(PixelsOf(kClassBackground), kSide * kSide) << "the background was not erased";
}

} // namespace
