#pragma once

#include <cstdint>

#include "image_buffer.h"

// Turns every pixel of `image` into blue, green, red and a zero byte in
// `display`, which holds width × height × 4 bytes. 8-bit pictures are shown
// as grey levels of their index bytes; 32-bit ones drop their fourth byte.
void ConvertToDisplay(const ImageBuffer& image, uint8_t* display);
