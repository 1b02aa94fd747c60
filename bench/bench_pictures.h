#pragma once

// The pictures the benchmarks load, written as plain uncompressed BMP files
// (8-bit ones with a grey palette, so every reader shows the same picture).

#include <cstdint>

struct BenchPicture {
    const char* name;
    int32_t width;
    int32_t height;
    uint16_t bitCount;
};

constexpr BenchPicture kBenchPictures[] = {
    {"24bit_1024x768", 1024, 768, 24},
    {"24bit_4096x4096", 4096, 4096, 24},
    {"32bit_4096x4096", 4096, 4096, 32},
    {"8bit_4096x4096", 4096, 4096, 8},
};

// Writes a picture whose every pixel has its own neighbours' colours apart,
// or, when `uniform` is set, one flat colour 0xRRGGBB.
bool WriteBenchPicture(const char* path, int32_t width, int32_t height, uint16_t bitCount,
                       bool uniform = false, uint32_t colour = 0);
