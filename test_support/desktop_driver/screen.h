#pragma once

// What the display shows: top-level windows found by name with their place
// and map state, and the colours of screen pixels as the root sees them.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct WindowState {
    Window id = 0;
    int x = 0; // position of the outer top-left corner on the root
    int y = 0;
    int width = 0;
    int height = 0;
    bool viewable = false;
};

// Every child of the root, bottom of the stack first.
std::vector<Window> TopLevelWindows(Display* display);
// Children of the root whose name is exactly name (UTF-8, as _NET_WM_NAME
// has it, else WM_NAME), bottom of the stack first.
std::vector<Window> FindTopLevelWindows(Display* display, const std::string& name);
// The topmost viewable window named name; false if there is none.
bool FindViewableWindow(Display* display, const std::string& name, WindowState* state);
bool ReadWindowState(Display* display, Window window, WindowState* state);
// Waits until the window is viewable with its top-left corner at (x, y);
// last, when given, gets its state as last seen. Wine now and then leaves a
// delivered X event, such as the pointer motion the window is to follow,
// unhandled until another event reaches the window, and while a test waits
// none may come: the window is nudged (NudgeWindow) each second it is still
// elsewhere.
bool WaitForWindowAt(Display* display, Window window, int x, int y, std::chrono::milliseconds timeout,
                     WindowState* last = nullptr);
// A property change that changes nothing, a zero-length append to a
// property of the tests' own: the window's owner gets a PropertyNotify, and
// with it handles the events it had left waiting.
void NudgeWindow(Display* display, Window window);
// How long a wait on a window goes between nudges.
constexpr std::chrono::milliseconds kNudgeInterval{1000};
// _NET_WM_NAME where the window has one, else WM_NAME.
std::string WindowName(Display* display, Window window);
// The names of the states in the window's _NET_WM_STATE, such as
// "_NET_WM_STATE_ABOVE", in the order the property has them; none if it has
// no such property.
std::vector<std::string> WindowStates(Display* display, Window window);
// True if the window's bounding shape (XShape) leaves none of the window's
// own rectangle: it shows nothing and every click goes through it. An
// unshaped window keeps its whole rectangle.
bool ShapeIsEmpty(Display* display, Window window);

// A rectangle of the screen, 0xRRGGBB per pixel, rows top first.
struct ScreenImage {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // (px, py) relative to the rectangle's top-left corner.
    uint32_t At(int px, int py) const { return pixels[static_cast<size_t>(py * width + px)]; }
};

// Reads the screen as shown, every window on it included.
bool ReadScreen(Display* display, int x, int y, int width, int height, ScreenImage* image);
uint32_t ScreenPixel(Display* display, int x, int y);
