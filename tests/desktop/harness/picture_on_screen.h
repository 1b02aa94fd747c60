#pragma once

// Comparing the screen with the test picture as the program should show it:
// every pixel its own colour, pure white showing what lies beneath, and
// nothing of the picture outside its rectangle.

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

// Checks the picture's rectangle at (x, y) and the one-pixel frame around
// it. True if all of it is as expected; otherwise mismatch describes the
// first wrong pixel and how many there are.
bool PictureShownAt(Display* display, int x, int y, uint32_t beneath, std::string* mismatch);
// Waits until PictureShownAt holds or the reaction time has passed, nudging
// the picture's window while it does not: Wine may leave the exposure of a
// window that moved unhandled until another event reaches it.
bool WaitForPictureAt(Display* display, Window window, int x, int y, uint32_t beneath, std::string* mismatch);
// True if every pixel of the rectangle is colour.
bool AreaIsColour(Display* display, int x, int y, int width, int height, uint32_t colour);
