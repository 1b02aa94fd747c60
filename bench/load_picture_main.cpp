// Loads one picture into its display block as the program does and reports
// its size: the small command whose peak memory the memory script reads.

#include <cstdio>

#include "display_block.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE.bmp\n", argv[0]);
        return 2;
    }
    DisplayBlock block;
    if (!LoadDisplayBlock(argv[1], &block)) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    std::printf("%d x %d\n", block.width, block.height);
    return 0;
}
