#include "display_picture.h"

#include <cstdlib>
#include <cstring>

#include "display_block.h"

int32_t g_width = 0;
int32_t g_height = 0;
uint8_t* g_pixels = nullptr;
BITMAPINFOHEADER g_bmi = {};
HWND g_hwnd = nullptr;

namespace {

constexpr int32_t kBlankSide = 100;
constexpr uint32_t kShownBitCount = 24;
constexpr char kCannotLoad[] = "File specified cannot be loaded";
constexpr char kNot24Bit[] = "Image not 24bpp BMP";

void SetHeader(int32_t width, int32_t height)
{
    g_bmi = {};
    g_bmi.biSize = sizeof(BITMAPINFOHEADER);
    g_bmi.biWidth = width;
    g_bmi.biHeight = height;
    g_bmi.biPlanes = 1;
    g_bmi.biBitCount = 32;
    g_bmi.biCompression = BI_RGB;
    g_bmi.biXPelsPerMeter = 1;
    g_bmi.biYPelsPerMeter = 1;
}

// Other bit counts are shown all the same, after the warning.
void WarnAboutBitCount(const char* path, uint32_t bitsPerPixel)
{
    if (bitsPerPixel != kShownBitCount)
        TellUser(kNot24Bit, path);
}

} // namespace

void InitBlankPicture()
{
    const size_t bytes = static_cast<size_t>(kBlankSide) * kBlankSide * kBytesPerDisplayPixel;
    std::free(g_pixels);
    g_pixels = static_cast<uint8_t*>(std::malloc(bytes));
    if (g_pixels)
        std::memset(g_pixels, 0xFF, bytes);
    g_width = kBlankSide;
    g_height = kBlankSide;
    // Top row first; it makes no difference for a uniform block.
    SetHeader(kBlankSide, -kBlankSide);
}

bool LoadPicture(const char* path)
{
    DisplayBlock display;
    if (!LoadDisplayBlock(path, &display, WarnAboutBitCount)) {
        TellUser(kCannotLoad, path);
        return false;
    }
    // The new picture replaces the old one whole, only once it is ready.
    std::free(g_pixels);
    g_pixels = display.pixels.release();
    g_width = display.width;
    g_height = display.height;
    SetHeader(g_width, g_height);
    return true;
}
