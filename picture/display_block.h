#pragma once

// From a BMP file to the block the window paints: blue, green, red and a
// zero byte per pixel, rows bottom row first. The program, the benchmarks
// and the fuzz target all take this one path; standard C++ only.

#include <cstddef>
#include <cstdint>

#include "image_buffer.h"
#include "owned.h"

constexpr size_t kBytesPerDisplayPixel = 4;

// Turns every pixel of `image` into blue, green, red and a zero byte in
// `display`, which holds width × height × 4 bytes. 8-bit pictures are shown
// as grey levels of their index bytes; 32-bit ones drop their fourth byte.
void ConvertToDisplay(const ImageBuffer& image, uint8_t* display);

struct DisplayBlock {
    OwnedBlock pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// Allocates a fresh block and converts `image` into it. False, with `out`
// left as it was, for a geometry the block cannot hold, a bit count the
// conversion does not know, or no memory.
bool MakeDisplayBlock(const ImageBuffer& image, DisplayBlock* out);

// Called once the file is decoded and before the block is allocated, with
// the file's path and bit count: where the program warns about the picture.
using DecodedStep = void (*)(const char* path, uint32_t bitsPerPixel);

// LoadBmp, then `decoded` (when given), then MakeDisplayBlock; the decoded
// image is dropped once converted. False, with `out` as it was, on any
// failure.
bool LoadDisplayBlock(const char* path, DisplayBlock* out, DecodedStep decoded = nullptr);
