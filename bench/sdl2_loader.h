#pragma once

// The job done the way a user of SDL2 would do it: SDL_LoadBMP, then
// conversion of the surface to the display layout (XRGB8888: blue, green,
// red, unused in memory on a little-endian host), top row first.

#include <SDL.h>

#include "owned.h"

// SDL's converted surface is its display block.
using OwnedSurface = Owned<SDL_Surface, SDL_FreeSurface>;

bool LoadWithSdl2(const char* path, OwnedSurface* out);
