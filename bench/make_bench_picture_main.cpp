// Writes one benchmark picture: make_bench_picture PATH WIDTH HEIGHT BITS [RRGGBB]
// With a colour the picture is that one flat colour, else the bench pattern.

#include <cstdio>
#include <cstdlib>

#include "bench_pictures.h"

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s PATH WIDTH HEIGHT BITS [RRGGBB]\n", argv[0]);
        return 2;
    }
    const int32_t width = std::atoi(argv[2]);
    const int32_t height = std::atoi(argv[3]);
    const int bits = std::atoi(argv[4]);
    if (width <= 0 || height <= 0 || (bits != 8 && bits != 24 && bits != 32)) {
        std::fprintf(stderr, "need a positive size and 8, 24 or 32 bits\n");
        return 2;
    }
    const bool uniform = argc == 6;
    const uint32_t colour = uniform ? static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 16)) : 0;
    if (!WriteBenchPicture(argv[1], width, height, static_cast<uint16_t>(bits), uniform, colour)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
