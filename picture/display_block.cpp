#include "display_block.h"

#include <utility>

#include "bmp_decoder.h"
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

bool MakeDisplayBlock(const ImageBuffer& image, DisplayBlock* out)
{
    // ConvertToDisplay writes every pixel for the decoder's bit counts only;
    // any other would leave the block as it came from the allocator.
    if (!FitsDisplayBlock(image.width, image.height) || !IsDecodedBitCount(image.bitsPerPixel))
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
