#include "sdl2_loader.h"

#include <utility>

bool LoadWithSdl2(const char* path, OwnedSurface* out)
{
    const OwnedSurface loaded(SDL_LoadBMP(path));
    if (!loaded)
        return false;
    // XRGB8888 is blue, green, red, unused in memory on a little-endian host.
    OwnedSurface display(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
    if (!display)
        return false;
    *out = std::move(display);
    return true;
}
