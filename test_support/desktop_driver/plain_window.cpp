/*
 * Puts a single-colour override-redirect window on the caller's display and waits for events on
 * it. Create comes first, since the event calls use the display and window it stores. The
 * destructor destroys the window but leaves the connection open, so the display must outlive the
 * object.
 */
#include "plain_window.h"

#include "wait_until.h"

PlainWindow::~PlainWindow()
{
    if (display_ && window_) {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
}

bool PlainWindow::Create(Display* display, const std::string& name, int x, int y, int width, int height,
                         uint32_t colour, long events)
{
    if (window_ || !display)
        return false;
    display_ = display;
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = colour; // 24-bit TrueColor: the pixel is the colour
    attributes.override_redirect = True;
    // Create ends by waiting for MapNotify, which reaches this client only with
    // StructureNotifyMask, whatever events the caller asked for.
    attributes.event_mask = events | StructureNotifyMask;
    window_ = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    if (!window_)
        return false;
    XStoreName(display, window_, name.c_str());
    XMapWindow(display, window_);
    XSync(display, False);
    return WaitForEvent(MapNotify, nullptr);
}

bool PlainWindow::WaitForEvent(int type, XEvent* event, std::chrono::milliseconds timeout)
{
    XEvent received;
    const bool seen = WaitUntil(
        [&] {
            XSync(display_, False);
            // Takes only the matching event off the queue; events of other types stay for later
            // calls.
            return XCheckTypedWindowEvent(display_, window_, type, &received) == True;
        },
        timeout);
    if (seen && event)
        *event = received;
    return seen;
}

void PlainWindow::DiscardEvents()
{
    XSync(display_, False);
    XEvent dropped;
    while (XCheckWindowEvent(display_, window_, ~0L, &dropped))
        ;
}
