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
