#include "display_conversion.h"

#include <cstddef>

#include "pixel_runs.h"

void ConvertToDisplay(const ImageBuffer& image, uint8_t* display)
{
    // The image's rows carry no alignment bytes and display rows need none,
    // so the whole picture is one run.
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    switch (image.bitsPerPixel) {
    case 8: GreyRunToDisplay(image.pixels, display, count); break;
    case 24: RgbRunToDisplay(image.pixels, display, count); break;
    case 32: RgbxRunToDisplay(image.pixels, display, count); break;
    default: break;
    }
}
