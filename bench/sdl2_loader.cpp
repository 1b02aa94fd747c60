#include "sdl2_loader.h"

bool LoadWithSdl2(const char* path, SdlSurface* out)
{
    SDL_Surface* loaded = SDL_LoadBMP(path);
    if (!loaded)
        return false;
    SDL_Surface* display = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!display)
        return false;
    SDL_FreeSurface(out->surface);
    out->surface = display;
    return true;
}
