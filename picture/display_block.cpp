#include "display_block.h"

#include <utility>

#include "bmp_decoder.h"
#include "display_conversion.h"
#include "picture_limits.h"

bool MakeDisplayBlock(const ImageBuffer& image, DisplayBlock* out)
{
    if (!FitsDisplayBlock(image.width, image.height))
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

bool LoadDisplayBlock(const char* path, DisplayBlock* out)
{
    ImageBuffer image;
    return LoadBmp(path, &image) && MakeDisplayBlock(image, out);
}
