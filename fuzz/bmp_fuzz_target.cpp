// The decoder's fuzz target: every input is written to a file and loaded
// through LoadDisplayBlock, the path the program shows a picture by; the
// result is checked against the byte-level model.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bmp_reference.h"
#include "display_block.h"
#include "test_files.h"

namespace {

[[noreturn]] void Fail(const char* what, int64_t x, int64_t y)
{
    std::fprintf(stderr, "bmp fuzz: %s at pixel (%lld, %lld)\n", what, static_cast<long long>(x),
                 static_cast<long long>(y));
    std::abort();
}

// Blue, green, red from the file (an 8-bit index as grey), then a zero byte;
// rows counted from the bottom as the block stores them.
void CheckBlock(const uint8_t* data, const bmp_reference::Geometry& g, const DisplayBlock& block)
{
    if (block.width != g.width || block.height != g.rows)
        Fail("display geometry differs from the file's", block.width, block.height);
    for (int64_t y = 0; y < g.rows; ++y) {
        for (int64_t x = 0; x < g.width; ++x) {
            const uint8_t* file = data + bmp_reference::FilePixelAt(g, x, y);
            const uint8_t* out = block.pixels.get() + static_cast<size_t>(y * g.width + x) * kBytesPerDisplayPixel;
            const bool grey = g.pixelBytes == 1;
            const bool same = out[0] == file[0] && out[1] == file[grey ? 0 : 1] &&
                              out[2] == file[grey ? 0 : 2] && out[3] == 0;
            if (!same)
                Fail("pixel differs from the file's", x, y);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One file per process, rewritten for every input.
    static TempFile scratch("fuzz_input.bmp");
    if (!scratch.Write(data, size)) {
        std::fprintf(stderr, "bmp fuzz: cannot write %s\n", scratch.path());
        std::abort();
    }

    bmp_reference::Geometry g;
    const bool mustLoad = bmp_reference::Accepts(data, size, &g);
    DisplayBlock block;
    const bool loaded = LoadDisplayBlock(scratch.path(), &block);
    if (loaded != mustLoad)
        Fail(loaded ? "loaded a file that must be refused" : "refused a file that must load", 0, 0);
    if (loaded)
        CheckBlock(data, g, block);
    return 0;
}
