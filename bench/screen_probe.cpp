// The X side of the whole-program measurements under Wine on Xvfb.
//
//   screen_probe paint-time LEFT TOP WIDTH HEIGHT RRGGBB TIMEOUT_MS -- PROGRAM ARGS...
//       Starts PROGRAM and prints "<painted> <created> <mapped> <pid>", times
//       in ms from just before the start: until the rectangle's corners and
//       centre all show the colour (the window is mapped and painted), until
//       the X server reported a top-level window of WIDTH x HEIGHT created,
//       and until it reported that window mapped (-1 for an event not seen).
//       It polls every 0.5 ms. The program is left running.
//   screen_probe start-drift X Y
//       Right-clicks at (X, Y), waits for the pop-up menu to open there and
//       left-clicks its third item.
//   screen_probe wait-gone X Y RRGGBB TIMEOUT_MS
//       Waits until the pixel at (X, Y) no longer shows the colour.
//   screen_probe left-edge Y RRGGBB X0 X1
//       Prints the first x from X0 to X1 on row Y that shows the colour.
// Exit status 0 on success, 1 on a timeout or failure, 2 on bad arguments.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::microseconds(500);
constexpr int kMenuSearchSlack = 8; // pixels between the click and the menu's corner
constexpr int kMenuItems = 3;
constexpr unsigned kRightButton = 3;
constexpr unsigned kLeftButton = 1;
constexpr auto kMenuTimeout = std::chrono::seconds(5);

struct Point {
    int x;
    int y;
};

uint32_t PixelAt(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFFu;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixel;
}

bool AllShow(Display* display, const std::vector<Point>& points, uint32_t colour)
{
    for (const Point& p : points)
        if (PixelAt(display, p.x, p.y) != colour)
            return false;
    return true;
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// When the program's window was created and mapped, from the root window's
// structure events.
struct WindowEvents {
    Window window = 0;
    double createdMs = -1;
    double mappedMs = -1;
};

void TakeEvents(Display* display, int width, int height, Clock::time_point start, WindowEvents* seen)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && seen->createdMs < 0 && event.xcreatewindow.width == width &&
            event.xcreatewindow.height == height) {
            seen->window = event.xcreatewindow.window;
            seen->createdMs = MsSince(start);
        } else if (event.type == ConfigureNotify && seen->createdMs < 0 && event.xconfigure.width == width &&
                   event.xconfigure.height == height) {
            // Made at another size first, then given the picture's.
            seen->window = event.xconfigure.window;
            seen->createdMs = MsSince(start);
        } else if (event.type == MapNotify && seen->mappedMs < 0 && seen->window &&
                   event.xmap.window == seen->window) {
            seen->mappedMs = MsSince(start);
        }
    }
}

int PaintTime(Display* display, int argc, char** argv)
{
    if (argc < 9 || std::strcmp(argv[7], "--") != 0)
        return 2;
    const int left = std::atoi(argv[1]);
    const int top = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const uint32_t colour = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 16));
    const auto timeout = std::chrono::milliseconds(std::atoi(argv[6]));
    const std::vector<Point> points = {{left, top},
                                       {left + width - 1, top},
                                       {left, top + height - 1},
                                       {left + width - 1, top + height - 1},
                                       {left + width / 2, top + height / 2}};
    if (AllShow(display, points, colour)) {
        std::fprintf(stderr, "the screen already shows the colour there\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    WindowEvents seen;
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The program must not hold our output open: the caller reads it to
        // its end while the program keeps running.
        const int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere >= 0)
            dup2(nowhere, STDOUT_FILENO);
        execvp(argv[8], argv + 8);
        _exit(127);
    }
    if (child < 0)
        return 1;
    for (;;) {
        TakeEvents(display, width, height, start, &seen);
        if (AllShow(display, points, colour))
            break;
        if (Clock::now() - start > timeout) {
            std::fprintf(stderr, "not painted within %s ms\n", argv[6]);
            kill(child, SIGKILL);
            return 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    const double ms = MsSince(start);
    TakeEvents(display, width, height, start, &seen);
    std::printf("%.1f %.1f %.1f %d\n", ms, seen.createdMs, seen.mappedMs, static_cast<int>(child));
    return 0;
}

void Click(Display* display, int x, int y, unsigned button)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
}

// The pop-up menu is a mapped top-level window whose corner is at the click.
bool FindMenu(Display* display, int x, int y, XWindowAttributes* menu)
{
    Window root = DefaultRootWindow(display);
    Window parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = count; i-- > 0 && !found;) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
            std::abs(a.x - x) <= kMenuSearchSlack && std::abs(a.y - y) <= kMenuSearchSlack &&
            a.height > kMenuItems * 8) {
            *menu = a;
            found = true;
        }
    }
    if (children)
        XFree(children);
    return found;
}

int StartDrift(Display* display, int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    Click(display, x, y, kRightButton);
    const auto start = Clock::now();
    XWindowAttributes menu;
    while (!FindMenu(display, x, y, &menu)) {
        if (Clock::now() - start > kMenuTimeout) {
            std::fprintf(stderr, "no menu opened at (%d, %d)\n", x, y);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Wait for the menu to be drawn before choosing from it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The middle of the last of three equal items.
    const int itemX = menu.x + menu.width / 2;
    const int itemY = menu.y + menu.height * (2 * kMenuItems - 1) / (2 * kMenuItems);
    Click(display, itemX, itemY, kLeftButton);
    std::printf("menu %dx%d at (%d, %d), clicked (%d, %d)\n", menu.width, menu.height, menu.x, menu.y, itemX,
                itemY);
    return 0;
}

int WaitGone(Display* display, int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const uint32_t colour = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 16));
    const auto timeout = std::chrono::milliseconds(std::atoi(argv[4]));
    const auto start = Clock::now();
    while (PixelAt(display, x, y) == colour) {
        if (Clock::now() - start > timeout)
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

int LeftEdge(Display* display, int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const int y = std::atoi(argv[1]);
    const uint32_t colour = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16));
    const int from = std::atoi(argv[3]);
    const int to = std::atoi(argv[4]);
    for (int x = from; x <= to; ++x) {
        if (PixelAt(display, x, y) == colour) {
            std::printf("%d\n", x);
            return 0;
        }
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s paint-time|start-drift|wait-gone|left-edge ...\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    const std::string command = argv[1];
    int status = 2;
    if (command == "paint-time")
        status = PaintTime(display, argc - 1, argv + 1);
    else if (command == "start-drift")
        status = StartDrift(display, argc - 1, argv + 1);
    else if (command == "wait-gone")
        status = WaitGone(display, argc - 1, argv + 1);
    else if (command == "left-edge")
        status = LeftEdge(display, argc - 1, argv + 1);
    if (status == 2)
        std::fprintf(stderr, "bad arguments for %s\n", argv[1]);
    XCloseDisplay(display);
    return status;
}
