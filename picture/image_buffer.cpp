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

namespace {

// No BMP pixel has more bits than this; far beyond it the byte count of a
// pixel would wrap.
constexpr uint32_t kMostBitsPerPixel = 64;

} // namespace

// A request that cannot be met leaves the buffer empty, with no geometry
// that a caller could mistake for a picture.
bool ImageBuffer::Create(int32_t newWidth, int32_t newHeight, uint32_t newBitsPerPixel)
{
    Free();
    if (newWidth <= 0 || newHeight <= 0 || newBitsPerPixel == 0 || newBitsPerPixel > kMostBitsPerPixel)
        return false;

    // The byte count is bounded by INT32_MAX, the largest block the display
    // picture takes, so every size below fits its 32-bit field.
    const uint32_t bytesPerPixel = (newBitsPerPixel + 7) >> 3;
    const uint64_t wanted = static_cast<uint64_t>(newWidth) * bytesPerPixel * static_cast<uint64_t>(newHeight);
    if (wanted > INT32_MAX)
        return false;

    pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(wanted)));
    if (!pixels)
        return false;
    width = newWidth;
    height = newHeight;
    bitsPerPixel = newBitsPerPixel;
    rowBytes = static_cast<uint32_t>(newWidth) * bytesPerPixel;
    size = static_cast<uint32_t>(wanted);
    return true;
}
