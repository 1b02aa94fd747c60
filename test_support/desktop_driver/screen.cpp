/*
 * Reads what an X server currently holds about windows and pixels, through plain Xlib calls on a
 * display the caller has opened. Property reads share one checked helper, and window names build
 * on it. Lookup by name lists the root's children, filters them by name, then reads the state of
 * the matches. Nothing is cached between calls, so a window can disappear between two steps; the
 * readers then return false or an empty result. Memory that Xlib hands out goes straight into an
 * owning wrapper, so early returns free it.
 */
#include "screen.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include "wait_until.h"
#include "x_owned.h"

namespace {

constexpr unsigned long kAllPlanes = ~0UL;
constexpr uint32_t kRgbMask = 0x00FFFFFF;
// Pixels that were read are masked with kRgbMask, so their top byte is 0 and none of them can
// equal this value.
constexpr uint32_t kUnreadPixel = 0xFF000000; // not a 24-bit colour
constexpr long kLongestNameWords = 1024;            // in 32-bit units, as Xlib counts
constexpr int kBitsPerByte = 8;
constexpr int kAtomFormat = 32;
constexpr long kMostStates = 64;
constexpr char kNudgeProperty[] = "BRELLOW_TEST_NUDGE";

// The window's property of that name, if it has one of that type and format
// (bits an item); count gets its number of items. Xlib hands 32-bit items
// over as longs.
OwnedXMemory<unsigned char> ReadProperty(Display* display, Window window, const char* name, Atom type,
                                         int format, long longestWords, unsigned long* count)
{
    const Atom property = XInternAtom(display, name, False);
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(display, window, property, 0, longestWords, False, type, &actualType,
                           &actualFormat, count, &after, &raw) != Success)
        return nullptr;
    // Owned before the checks below, because Xlib can return a buffer even when the type or format
    // does not match.
    OwnedXMemory<unsigned char> owned(raw);
    // A missing property also counts as Success; it comes back with type None and format 0, and is
    // turned away here.
    if (actualType != type || actualFormat != format)
        return nullptr;
    return owned;
}

// The name in UTF-8 (_NET_WM_NAME), which Wine sets beside WM_NAME: a name
// outside Latin-1 is in WM_NAME only as compound text.
bool ReadUtf8Name(Display* display, Window window, std::string* name)
{
    unsigned long count = 0;
    const OwnedXMemory<unsigned char> raw =
        ReadProperty(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False),
                     kBitsPerByte, kLongestNameWords, &count);
    if (!raw)
        return false;
    // The length comes from count rather than from a terminator. The read stops at 1024 words, so
    // a name longer than 4096 bytes is cut there.
    name->assign(reinterpret_cast<const char*>(raw.get()), count);
    return true;
}

} // namespace

std::string WindowName(Display* display, Window window)
{
    std::string utf8;
    if (ReadUtf8Name(display, window, &utf8))
        return utf8;
    char* raw = nullptr;
    if (!XFetchName(display, window, &raw) || !raw)
        return std::string();
    const OwnedXMemory<char> owned(raw);
    return std::string(raw);
}

std::vector<std::string> WindowStates(Display* display, Window window)
{
    unsigned long count = 0;
    const OwnedXMemory<unsigned char> raw =
        ReadProperty(display, window, "_NET_WM_STATE", XA_ATOM, kAtomFormat, kMostStates, &count);
    if (!raw)
        return {};
    // Atom is an unsigned long, the same width as the longs Xlib uses for 32-bit items, so the
    // buffer can be indexed as atoms directly.
    const Atom* atoms = reinterpret_cast<const Atom*>(raw.get());
    std::vector<std::string> names;
    for (unsigned long i = 0; i < count; ++i) {
        const OwnedXMemory<char> name(XGetAtomName(display, atoms[i]));
        if (name)
            names.emplace_back(name.get());
    }
    return names;
}

std::vector<Window> TopLevelWindows(Display* display)
{
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count))
        return {};
    // XQueryTree lists children from the bottom of the stack to the top, and FindViewableWindow
    // relies on that order.
    const OwnedXMemory<Window> owned(children);
    return std::vector<Window>(children, children + count);
}

std::vector<Window> FindTopLevelWindows(Display* display, const std::string& name)
{
    std::vector<Window> found;
    for (Window window : TopLevelWindows(display))
        if (WindowName(display, window) == name)
            found.push_back(window);
    return found;
}

bool ShapeIsEmpty(Display* display, Window window)
{
    int eventBase = 0;
    int errorBase = 0;
    XWindowAttributes attributes;
    // False also covers a server without the shape extension and a window that is gone, so only
    // true is a definite answer.
    if (!XShapeQueryExtension(display, &eventBase, &errorBase) ||
        !XGetWindowAttributes(display, window, &attributes))
        return false;
    int count = 0;
    int ordering = 0;
    const OwnedXMemory<XRectangle> rectangles(
        XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering));
    // The shape may reach past the window (Wine shapes its whole drawing
    // surface); only the part inside the window counts.
    for (int i = 0; i < count; ++i) {
        const XRectangle& r = rectangles.get()[i];
        // Rectangles are relative to the window's origin. In a window 200 wide, one at x = -50
        // with width 50 ends at 0 and is outside; with width 51 it covers column 0 and counts.
        const bool inside = r.x < attributes.width && r.y < attributes.height && r.x + r.width > 0 &&
                            r.y + r.height > 0 && r.width > 0 && r.height > 0;
        if (inside)
            return false;
    }
    return true;
}

bool ReadWindowState(Display* display, Window window, WindowState* state)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rootX, &rootY, &child))
        return false;
    // Written only after both queries succeed, so a failed read leaves the caller's state as it
    // was. Translating (0, 0) gives the corner inside the border, hence the subtraction: an inner
    // corner at (102, 52) with a border of 2 gives (100, 50). Width and height leave the border
    // out.
    state->id = window;
    state->x = rootX - attributes.border_width;
    state->y = rootY - attributes.border_width;
    state->width = attributes.width;
    state->height = attributes.height;
    state->viewable = attributes.map_state == IsViewable;
    return true;
}

bool WaitForWindowAt(Display* display, Window window, int x, int y, std::chrono::milliseconds timeout,
                     WindowState* last)
{
    WindowState seen;
    const bool there = WaitUntilNudging(
        [&] { return ReadWindowState(display, window, &seen) && seen.viewable && seen.x == x && seen.y == y; },
        [&] { NudgeWindow(display, window); }, kNudgeInterval, timeout);
    // On a timeout this is the last state that could be read, which tells the caller where the
    // window was instead.
    if (last)
        *last = seen;
    return there;
}

void NudgeWindow(Display* display, Window window)
{
    const Atom property = XInternAtom(display, kNudgeProperty, False);
    const unsigned char nothing = 0;
    // Appending zero items leaves the property's data unchanged, yet the server still sends
    // PropertyNotify to clients that selected it on this window. With a count of 0, the byte
    // behind the pointer is not read.
    XChangeProperty(display, window, property, XA_INTEGER, kAtomFormat, PropModeAppend, &nothing, 0);
    // A window that has just gone fails the request, not the process.
    XSync(display, False);
}

bool FindViewableWindow(Display* display, const std::string& name, WindowState* state)
{
    const std::vector<Window> windows = FindTopLevelWindows(display, name);
    // Walked from the top of the stack down, so among windows sharing a name the uppermost
    // viewable one wins; unmapped ones above it are skipped.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        WindowState candidate;
        if (ReadWindowState(display, *it, &candidate) && candidate.viewable) {
            *state = candidate;
            return true;
        }
    }
    return false;
}

bool ReadScreen(Display* display, int x, int y, int width, int height, ScreenImage* image)
{
    // Reading from the root includes the windows shown over it. The rectangle must lie within the
    // screen, or the server refuses the request.
    const OwnedXImage raw(
        XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), kAllPlanes, ZPixmap));
    if (!raw)
        return false;
    image->x = x;
    image->y = y;
    image->width = width;
    image->height = height;
    // Rows follow each other from the top: in an image 10 wide, the pixel at (3, 2) has index 23.
    image->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            image->pixels[static_cast<size_t>(py * width + px)] =
                static_cast<uint32_t>(XGetPixel(raw.get(), px, py)) & kRgbMask;
    return true;
}

uint32_t ScreenPixel(Display* display, int x, int y)
{
    ScreenImage image;
    return ReadScreen(display, x, y, 1, 1, &image) ? image.pixels[0] : kUnreadPixel;
}
