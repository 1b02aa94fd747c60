#pragma once

// The job done the way a user of SDL2 would do it: SDL_LoadBMP, then
// conversion of the surface to the display layout (XRGB8888: blue, green,
// red, unused in memory on a little-endian host), top row first.

#include <SDL.h>

// SDL's converted surface is its display block.
struct SdlSurface {
    SdlSurface() = default;
    ~SdlSurface() { SDL_FreeSurface(surface); }
    SdlSurface(const SdlSurface&) = delete;
    SdlSurface& operator=(const SdlSurface&) = delete;
    SDL_Surface* surface = nullptr;
};

bool LoadWithSdl2(const char* path, SdlSurface* out);
