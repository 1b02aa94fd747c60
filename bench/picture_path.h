#pragma once

// The program's road from a file to its display block, as LoadPicture takes
// it (decode into an image, a fresh display block, convert, drop the image),
// minus the message boxes, so it builds and runs outside Windows too.

#include <cstdint>
#include <cstdlib>

struct DisplayBlock {
    DisplayBlock() = default;
    ~DisplayBlock() { std::free(pixels); }
    DisplayBlock(const DisplayBlock&) = delete;
    DisplayBlock& operator=(const DisplayBlock&) = delete;

    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

bool LoadDisplayBlock(const char* path, DisplayBlock* out);
