#pragma once

#include <cstdint>

// A decoded picture: one owned block of pixel rows with its geometry.
// Rows are stored back to back with no alignment bytes.
class ImageBuffer {
public:
    ImageBuffer() = default;
    virtual ~ImageBuffer();
    virtual void Free();

    bool Create(int32_t width, int32_t height, uint32_t bitsPerPixel);

    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    uint32_t bitsPerPixel = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t rowBytes = 0;
    uint32_t size = 0;
    uint8_t* pixels = nullptr;
};

// Every picture we decode must also fit the 32-bit display block, whose byte
// count is a signed 32-bit value. The file's rows and the image are never
// larger than that block, so this one bound keeps all their sizes in range.
inline bool FitsDisplayBlock(int32_t width, int32_t rows)
{
    if (width <= 0 || rows <= 0)
        return false;
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) * 4u <= INT32_MAX;
}
