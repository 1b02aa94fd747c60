#pragma once

// The same job done the way a user of another library would do it: load the
// file with the library, then bring its pixels into the display layout
// (blue, green, red, zero). Rows stay in the order the library gives them,
// top row first for both.

#include <SDL.h>

#include "display_block.h"
#include "owned.h"

bool LoadWithStbImage(const char* path, DisplayBlock* out);

// SDL's converted surface is its display block.
using OwnedSurface = Owned<SDL_Surface, SDL_FreeSurface>;

bool LoadWithSdl2(const char* path, OwnedSurface* out);
