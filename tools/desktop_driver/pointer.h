#pragma once

// The mouse, driven through XTest as if a user moved and pressed it.

#include <X11/Xlib.h>

constexpr unsigned int kLeftButton = 1;
constexpr unsigned int kRightButton = 3;

bool MovePointer(Display* display, int x, int y);
// Moves in steps of at most stepPixels along each axis, each step its own
// motion event, the way a hand moves a mouse.
bool MovePointerGradually(Display* display, int fromX, int fromY, int toX, int toY, int stepPixels);
bool PressButton(Display* display, unsigned int button);
bool ReleaseButton(Display* display, unsigned int button);
// Moves to (x, y), then presses and releases the button there.
bool Click(Display* display, int x, int y, unsigned int button = kLeftButton);
bool QueryPointer(Display* display, int* x, int* y);
