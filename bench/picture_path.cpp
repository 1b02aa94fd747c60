/*
 * Decodes a BMP into a temporary image, converts that into a new malloc block and hands the block
 * to the caller's DisplayBlock.
 */
#include "picture_path.h"

#include "bmp_decoder.h"
#include "display_conversion.h"
#include "image_buffer.h"
#include "picture_limits.h"

namespace {

constexpr size_t kDisplayPixelBytes = 4;

} // namespace

bool LoadDisplayBlock(const char* path, DisplayBlock* out)
{
    ImageBuffer image;
    if (!LoadBmp(path, &image) || !FitsDisplayBlock(image.width, image.height))
        return false;
    const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * kDisplayPixelBytes;
    uint8_t* display = static_cast<uint8_t*>(std::malloc(bytes));
    if (!display)
        return false;
    ConvertToDisplay(image, display);
    // The old block goes only after the last step that can fail, so a refused load leaves out
    // unchanged.
    std::free(out->pixels);
    out->pixels = display;
    out->width = image.width;
    out->height = image.height;
    return true;
}
