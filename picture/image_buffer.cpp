#include "image_buffer.h"

#include <cstdint>
#include <cstdlib>

ImageBuffer::~ImageBuffer()
{
    ImageBuffer::Free();
}

void ImageBuffer::Free()
{
    if (!pixels)
        return;
    std::free(pixels);
    pixels = nullptr;
    size = 0;
    bitsPerPixel = 0;
    rowBytes = 0;
    height = 0;
    width = 0;
}

bool ImageBuffer::Create(int32_t newWidth, int32_t newHeight, uint32_t newBitsPerPixel)
{
    Free();
    if (newWidth == 0 || newHeight == 0 || newBitsPerPixel == 0)
        return false;

    width = newWidth;
    rowBytes = static_cast<uint32_t>(newWidth) * ((newBitsPerPixel + 7) >> 3);
    height = newHeight;
    bitsPerPixel = newBitsPerPixel;
    size = rowBytes * static_cast<uint32_t>(newHeight);

    // A geometry of more than INT32_MAX bytes is treated like an allocation
    // that failed: no picture the display block can hold is larger, and the
    // bound keeps the 32-bit byte count from wrapping into a block smaller
    // than its rows.
    const uint64_t wanted = static_cast<uint64_t>(static_cast<uint32_t>(newWidth)) *
                            ((newBitsPerPixel + 7) >> 3) * static_cast<uint32_t>(newHeight);
    if (newWidth < 0 || newHeight < 0 || wanted > INT32_MAX)
        return false;

    pixels = static_cast<uint8_t*>(std::malloc(size));
    return pixels != nullptr;
}
