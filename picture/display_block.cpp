#include "display_block.h"

#include <utility>

#include "bmp_decoder.h"
#include "pixel_runs.h"

namespace {

// The bit counts ConvertToDisplay writes every pixel for; any other would
// leave the block as it came from the allocator.
bool ConversionKnows(uint32_t bitsPerPixel)
{
    return bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

} // namespace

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

bool MakeDisplayBlock(const ImageBuffer& image, DisplayBlock* out)
{
    if (!FitsDisplayBlock(image.width, image.height) || !ConversionKnows(image.bitsPerPixel))
        return false;
    const size_t bytes =
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * kBytesPerDisplayPixel;
    OwnedBlock display = AllocateBlock(bytes);
    if (!display)
        return false;
    ConvertToDisplay(image, display.get());
    out->pixels = std::move(display);
    out->width = image.width;
    out->height = image.height;
    return true;
}

bool LoadDisplayBlock(const char* path, DisplayBlock* out, DecodedStep decoded)
{
    ImageBuffer image;
    if (!LoadBmp(path, &image))
        return false;
    if (decoded)
        decoded(path, image.bitsPerPixel);
    return MakeDisplayBlock(image, out);
}
