#pragma once

// The same job done the way a user of another library would do it: load the
// file with the library, then bring its pixels into the display layout
// (blue, green, red, zero). Rows stay in the order the library gives them,
// top row first for both.

#include <SDL.h>

#include "picture_path.h"

bool LoadWithStbImage(const char* path, DisplayBlock* out);

// SDL's converted surface is its display block.
struct SdlSurface {
    SdlSurface() = default;
    ~SdlSurface() { SDL_FreeSurface(surface); }
    SdlSurface(const SdlSurface&) = delete;
    SdlSurface& operator=(const SdlSurface&) = delete;
    SDL_Surface* surface = nullptr;
};

bool LoadWithSdl2(const char* path, SdlSurface* out);
