#pragma once

#include <windows.h>

#include <cstdint>

// The one picture the program shows, in the layout the painting call takes.
extern int32_t g_width;
extern int32_t g_height;
extern uint8_t* g_pixels;
extern BITMAPINFOHEADER g_bmi;
extern HWND g_hwnd;

// The one place that tells the user about a picture; tests replace it so that
// no message box ever waits for them.
using TellUserFunction = void (*)(const char* text, const char* caption);
extern TellUserFunction g_tellUser;

void InitBlankPicture();
bool LoadPicture(const char* path);
