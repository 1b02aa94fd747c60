#pragma once

// A plain X window of the test's own, in one colour, placed directly (no
// window manager is asked) and watched for the events it was created for.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "desktop_timeouts.h"

class PlainWindow {
public:
    PlainWindow() = default;
    ~PlainWindow();
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    // Creates, names and maps the window, and waits until it is mapped.
    // events is an X event mask such as ButtonPressMask.
    bool Create(Display* display, const std::string& name, int x, int y, int width, int height,
                uint32_t colour, long events);
    // Waits for an event of that type on this window; event may be null.
    bool WaitForEvent(int type, XEvent* event, std::chrono::milliseconds timeout = kEventTimeout);
    // Drops the events received so far.
    void DiscardEvents();
    Window id() const { return window_; }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};
