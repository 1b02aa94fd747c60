#include "display_conversion.h"

#include <cstddef>

namespace {

// The image's rows carry no alignment bytes and display rows need none, so
// each conversion walks all pixels as one run.

void ConvertGrey8(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    for (size_t p = 0; p < count; ++p) {
        dst[4 * p + 0] = src[p];
        dst[4 * p + 1] = src[p];
        dst[4 * p + 2] = src[p];
        dst[4 * p + 3] = 0;
    }
}

void ConvertRgb24(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    for (size_t p = 0; p < count; ++p) {
        dst[4 * p + 0] = src[3 * p + 2];
        dst[4 * p + 1] = src[3 * p + 1];
        dst[4 * p + 2] = src[3 * p + 0];
        dst[4 * p + 3] = 0;
    }
}

void ConvertRgb32(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count)
{
    for (size_t p = 0; p < count; ++p) {
        dst[4 * p + 0] = src[4 * p + 2];
        dst[4 * p + 1] = src[4 * p + 1];
        dst[4 * p + 2] = src[4 * p + 0];
        dst[4 * p + 3] = 0;
    }
}

} // namespace

void ConvertToDisplay(const ImageBuffer& image, uint8_t* display)
{
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    switch (image.bitsPerPixel) {
    case 8: ConvertGrey8(image.pixels, display, count); break;
    case 24: ConvertRgb24(image.pixels, display, count); break;
    case 32: ConvertRgb32(image.pixels, display, count); break;
    default: break;
    }
}
