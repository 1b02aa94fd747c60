#include "stb_image_loader.h"

#include <stb_image.h>

#include <utility>

namespace {

void RgbToDisplay(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count, int channels)
{
    for (size_t p = 0; p < count; ++p) {
        dst[4 * p + 0] = src[channels * p + 2];
        dst[4 * p + 1] = src[channels * p + 1];
        dst[4 * p + 2] = src[channels * p + 0];
        dst[4 * p + 3] = 0;
    }
}

} // namespace

bool LoadWithStbImage(const char* path, DisplayBlock* out)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* rgb = stbi_load(path, &width, &height, &channels, 0);
    if (!rgb)
        return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    OwnedBlock display = AllocateBlock(count * kBytesPerDisplayPixel);
    if (display) {
        // An 8-bit file comes back with its palette applied, as RGB.
        if (channels == 4)
            RgbToDisplay(rgb, display.get(), count, 4);
        else
            RgbToDisplay(rgb, display.get(), count, 3);
    }
    stbi_image_free(rgb);
    if (!display)
        return false;
    out->pixels = std::move(display);
    out->width = width;
    out->height = height;
    return true;
}
