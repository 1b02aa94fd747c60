#pragma once

// The picture in the layout the window paints: blue, green, red and a zero
// byte per pixel, rows bottom row first as the image holds them. Standard C++
// only, so the benchmarks and the fuzz target take the program's own path.

#include <cstddef>
#include <cstdint>

#include "image_buffer.h"
#include "owned.h"

constexpr size_t kBytesPerDisplayPixel = 4;

struct DisplayBlock {
    OwnedBlock pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// Checks that `image` fits a display block, allocates a fresh one and
// converts the image into it. False, with `out` left as it was, when the
// picture cannot fit or memory runs out.
bool MakeDisplayBlock(const ImageBuffer& image, DisplayBlock* out);

// From a file to its display block: LoadBmp, then MakeDisplayBlock, the image
// dropped once converted. LoadPicture takes the same two steps one by one, to
// warn about the bit count in between.
bool LoadDisplayBlock(const char* path, DisplayBlock* out);
