// stb_image's code, compiled once with the benchmarks' own flags.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
