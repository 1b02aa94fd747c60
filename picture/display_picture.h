#pragma once

#include <windows.h>

#include <cstdint>

// The one picture the program shows, in the layout the painting call takes,
// and its window. Written only during start-up, on the window's thread: the
// picture before the window is created, g_hwnd once it is; the drift threads,
// started later from the window's menu, only read them.
extern int32_t g_width;
extern int32_t g_height;
extern uint8_t* g_pixels;
extern BITMAPINFOHEADER g_bmi;
extern HWND g_hwnd;

// The blank 100 x 100 white picture, which the colour key makes invisible.
void InitBlankPicture();
// Loads the file and installs it, telling the user when it cannot, or when
// its bit count is not 24; the picture is unchanged on failure.
bool LoadPicture(const char* path);

// The one place that tells the user something: a message box with no owner,
// which waits until it is dismissed. It lives in a file of its own so that
// the tests link their own definition, and no box ever waits for them.
void TellUser(const char* text, const char* caption);
