#pragma once

// The mouse, driven through XTest as if a user moved and pressed it.

#include <X11/Xlib.h>

#include <functional>

constexpr unsigned int kLeftButton = 1;
constexpr unsigned int kRightButton = 3;

bool MovePointer(Display* display, int x, int y);
// Asked after each step of a gradual move with the pointer's new place; it
// may wait there, and a false from it stops the move.
using PointerStepCheck = std::function<bool(int x, int y)>;

// Moves in steps of at most stepPixels along each axis, each step its own
// motion event, the way a hand moves a mouse; false if a step failed or
// afterStep, when given, stopped the move.
bool MovePointerGradually(Display* display, int fromX, int fromY, int toX, int toY, int stepPixels,
                          const PointerStepCheck& afterStep = nullptr);
// Drags with the left button: pressed at (fromX, fromY), moved gradually to
// (toX, toY), and released, also when the move stopped early.
bool Drag(Display* display, int fromX, int fromY, int toX, int toY, int stepPixels,
          const PointerStepCheck& afterStep = nullptr);
bool PressButton(Display* display, unsigned int button);
bool ReleaseButton(Display* display, unsigned int button);
// Moves to (x, y), then presses and releases the button there.
bool Click(Display* display, int x, int y, unsigned int button = kLeftButton);
bool QueryPointer(Display* display, int* x, int* y);
