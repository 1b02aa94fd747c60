/*
 * Has stb_image decode the file, then rewrites its pixels as display pixels in a block that out
 * takes over.
 */
#include "stb_image_loader.h"

#include <stb_image.h>

#include <utility>

#include "pixel_runs.h"

bool LoadWithStbImage(const char* path, DisplayBlock* out)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 0 keeps the file's own channel count, reported in channels.
    stbi_uc* rgb = stbi_load(path, &width, &height, &channels, 0);
    if (!rgb)
        return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    OwnedBlock display = AllocateBlock(count * kBytesPerDisplayPixel);
    if (display) {
        // An 8-bit file comes back with its palette applied, as RGB.
        if (channels == 4)
            RgbxRunToDisplay(rgb, display.get(), count);
        else
            RgbRunToDisplay(rgb, display.get(), count);
    }
    // Freed before the null check, so a failed display allocation does not leak the decoded
    // pixels.
    stbi_image_free(rgb);
    if (!display)
        return false;
    out->pixels = std::move(display);
    out->width = width;
    out->height = height;
    return true;
}
