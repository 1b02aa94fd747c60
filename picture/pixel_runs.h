#pragma once

// Runs of pixels from one byte layout to another: the decoder's file rows to
// image rows, the image to the display block, and the benchmarks' loads by
// other libraries and their floor. All are made of the same word moves.
// Source and destination never overlap; `count` is in pixels.

#include <cstddef>
#include <cstdint>

// Three-byte pixels with their first and third bytes exchanged: the file's
// blue, green, red become the image's red, green, blue.
void SwapRedBlue24(const uint8_t* src, uint8_t* dst, size_t count);
// The same for four-byte pixels, the fourth byte kept.
void SwapRedBlue32(const uint8_t* src, uint8_t* dst, size_t count);

// To display pixels, four bytes each: blue, green, red, zero.
// One index byte per pixel, shown as the grey of that level.
void GreyRunToDisplay(const uint8_t* src, uint8_t* dst, size_t count);
// Red, green, blue (the image's 24-bit pixels).
void RgbRunToDisplay(const uint8_t* src, uint8_t* dst, size_t count);
// Red, green, blue and a fourth byte, which is dropped (the image's 32-bit pixels).
void RgbxRunToDisplay(const uint8_t* src, uint8_t* dst, size_t count);
// Blue, green, red (a file's 24-bit pixels), whose bytes are already in
// display order: the benchmarks' floor, which keeps the bytes' own order.
void BgrRunToDisplay(const uint8_t* src, uint8_t* dst, size_t count);
// Blue, green, red and a fourth byte, which is dropped (a file's 32-bit pixels).
void BgrxRunToDisplay(const uint8_t* src, uint8_t* dst, size_t count);
