// The decoder's fuzz target: every input is written to a file and taken
// through LoadBmp and MakeDisplayBlock, the two steps the program loads a
// picture with; the result is checked against the byte-level model.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bmp_decoder.h"
#include "bmp_reference.h"
#include "display_block.h"
#include "image_buffer.h"
#include "temp_file.h"

namespace {

[[noreturn]] void Fail(const char* what, int64_t x, int64_t y)
{
    std::fprintf(stderr, "bmp fuzz: %s at pixel (%lld, %lld)\n", what, static_cast<long long>(x),
                 static_cast<long long>(y));
    std::abort();
}

// Compares the decoded image and its display block with the model, pixel by
// pixel, rows counted from the bottom as both blocks store them.
void CheckPicture(const uint8_t* data, const bmp_reference::Geometry& g, const ImageBuffer& image,
                  const DisplayBlock& block)
{
    if (image.width != g.width || image.height != g.rows || image.bitsPerPixel != g.pixelBytes * 8)
        Fail("geometry differs from the file's", image.width, image.height);
    if (block.width != g.width || block.height != g.rows)
        Fail("display geometry differs from the file's", block.width, block.height);
    const uint8_t* display = block.pixels.get();
    for (int64_t y = 0; y < g.rows; ++y) {
        for (int64_t x = 0; x < g.width; ++x) {
            const uint8_t* file = data + bmp_reference::FilePixelAt(g, x, y);
            const size_t p = static_cast<size_t>(y * g.width + x);
            const uint8_t* img = image.pixels + p * g.pixelBytes;
            const uint8_t* out = display + p * kBytesPerDisplayPixel;
            bool same;
            if (g.pixelBytes == 1) {
                same = img[0] == file[0] && out[0] == file[0] && out[1] == file[0] && out[2] == file[0];
            } else {
                same = img[0] == file[2] && img[1] == file[1] && img[2] == file[0] && out[0] == file[0] &&
                       out[1] == file[1] && out[2] == file[2];
                if (g.pixelBytes == 4)
                    same = same && img[3] == file[3];
            }
            if (!same || out[3] != 0)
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

    ImageBuffer image;
    const bool loaded = LoadBmp(scratch.path(), &image);
    if (loaded != mustLoad)
        Fail(loaded ? "loaded a file that must be refused" : "refused a file that must load", 0, 0);
    if (!loaded)
        return 0;

    // A picture the decoder takes always fits a display block; only memory
    // can run out here.
    DisplayBlock display;
    if (!MakeDisplayBlock(image, &display))
        return 0;
    CheckPicture(data, g, image, display);
    return 0;
}
