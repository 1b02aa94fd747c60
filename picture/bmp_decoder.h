#pragma once

#include "image_buffer.h"

// Reads an uncompressed 8-, 24- or 32-bit BMP file into `image`: rows bottom
// row first, pixels red, green, blue (then the fourth byte for 32 bits).
// Reports failure only through its result; the caller tells the user.
bool LoadBmp(const char* path, ImageBuffer* image);
