// The X side of the whole-program measurements (bench/whole_program.sh), on
// the desktop tests' driver, against the display in $DISPLAY:
//
//   screen_probe start-up LEFT TOP WIDTH HEIGHT RRGGBB -- PROGRAM ARGS...
//       Starts PROGRAM and prints "<painted> <created> <mapped>", in ms from
//       just before the start: until the rectangle's corners and centre all
//       show the colour, until the X server reported a top-level window of
//       WIDTH x HEIGHT created, and until it reported that window mapped (-1
//       for an event not seen). It polls every 0.5 ms, then ends the program.
//   screen_probe drift LEFT TOP WIDTH HEIGHT RRGGBB SECONDS [PID...] -- PROGRAM ARGS...
//       Starts PROGRAM, waits until it is painted, chooses "Give Horiz.
//       Speed" from its menu, waits until the picture moves, and prints the
//       CPU time over SECONDS of the program and of each PID, the program's
//       threads before and after the command, and the picture's left edge.
// Exit status 0 on success, 1 on a timeout or failure, 2 on bad arguments.

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "context_menu_driver.h"
#include "screen.h"
#include "virtual_display.h"
#include "wait_until.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPaintPoll = std::chrono::microseconds(500);
constexpr auto kPaintTimeout = std::chrono::seconds(60);
constexpr std::chrono::milliseconds kDriftStartTimeout{5000};
// Inside the picture, clear of its edges, where a right press opens its menu.
constexpr int kMenuInset = 10;
constexpr int kFixedArguments = 6; // command, left, top, width, height, colour
constexpr int kBadArguments = 2;

struct Picture {
    int left;
    int top;
    int width;
    int height;
    uint32_t colour;
};

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Painted(Display* display, const Picture& p)
{
    const int points[5][2] = {{p.left, p.top},
                              {p.left + p.width - 1, p.top},
                              {p.left, p.top + p.height - 1},
                              {p.left + p.width - 1, p.top + p.height - 1},
                              {p.left + p.width / 2, p.top + p.height / 2}};
    for (const auto& point : points)
        if (ScreenPixel(display, point[0], point[1]) != p.colour)
            return false;
    return true;
}

// When the program's window was created and mapped, from the root window's
// structure events.
struct WindowEvents {
    Window window = 0;
    double createdMs = -1;
    double mappedMs = -1;
};

void TakeEvents(Display* display, const Picture& p, Clock::time_point start, WindowEvents* seen)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        const bool created = event.type == CreateNotify && event.xcreatewindow.width == p.width &&
                             event.xcreatewindow.height == p.height;
        // Made at another size first, then given the picture's.
        const bool resized = event.type == ConfigureNotify && event.xconfigure.width == p.width &&
                             event.xconfigure.height == p.height;
        if ((created || resized) && seen->createdMs < 0) {
            seen->window = created ? event.xcreatewindow.window : event.xconfigure.window;
            seen->createdMs = MsSince(start);
        } else if (event.type == MapNotify && seen->mappedMs < 0 && seen->window &&
                   event.xmap.window == seen->window) {
            seen->mappedMs = MsSince(start);
        }
    }
}

// Starts the program and waits until the picture is painted; false on a
// timeout or a picture already there.
bool StartAndTime(Display* display, const Picture& p, const std::vector<std::string>& command,
                  ChildProcess* program, double* paintedMs, WindowEvents* seen)
{
    if (Painted(display, p)) {
        std::fprintf(stderr, "the screen already shows the colour there\n");
        return false;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    // The program must not hold our output open: the caller reads it to its
    // end.
    const int nowhere = open("/dev/null", O_WRONLY);
    const auto start = Clock::now();
    const bool started = program->Start(command, {}, -1, nowhere);
    if (nowhere >= 0)
        close(nowhere);
    if (!started)
        return false;
    for (;;) {
        TakeEvents(display, p, start, seen);
        if (Painted(display, p))
            break;
        if (!program->IsRunning()) {
            std::fprintf(stderr, "the program ended before it was painted\n");
            return false;
        }
        if (Clock::now() - start > kPaintTimeout) {
            std::fprintf(stderr, "not painted in time\n");
            return false;
        }
        std::this_thread::sleep_for(kPaintPoll);
    }
    *paintedMs = MsSince(start);
    TakeEvents(display, p, start, seen);
    return true;
}

int StartUp(Display* display, const Picture& p, const std::vector<std::string>& command)
{
    ChildProcess program;
    double paintedMs = 0;
    WindowEvents seen;
    if (!StartAndTime(display, p, command, &program, &paintedMs, &seen))
        return 1;
    std::printf("%.1f %.1f %.1f\n", paintedMs, seen.createdMs, seen.mappedMs);
    return 0;
}

// CPU time of a process, all its threads, in ns (schedstat's first field).
double CpuNs(pid_t pid)
{
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns)
            total += ns;
    }
    return total;
}

std::string ProcessName(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

long ThreadCount(pid_t pid)
{
    std::error_code error;
    const auto tasks = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error);
    return error ? 0 : std::distance(begin(tasks), end(tasks));
}

int Drift(Display* display, const Picture& p, int seconds, const std::vector<pid_t>& others,
          const std::vector<std::string>& command)
{
    ChildProcess program;
    double paintedMs = 0;
    WindowEvents seen;
    if (seconds <= 0 || !StartAndTime(display, p, command, &program, &paintedMs, &seen))
        return 1;
    const long threadsIdle = ThreadCount(program.pid());
    if (!OpenMenuAndChoose(display, p.left + kMenuInset, p.top + kMenuInset, MenuItem::GiveSpeed)) {
        std::fprintf(stderr, "no menu to choose from\n");
        return 1;
    }
    // The drift has begun once the picture's right-most column has moved.
    const int rightX = p.left + p.width - 1;
    const int middleY = p.top + p.height / 2;
    if (!WaitUntil([&] { return ScreenPixel(display, rightX, middleY) != p.colour; }, kDriftStartTimeout)) {
        std::fprintf(stderr, "the picture did not start drifting\n");
        return 1;
    }
    const long threadsDrifting = ThreadCount(program.pid());
    std::vector<pid_t> watched = {program.pid()};
    watched.insert(watched.end(), others.begin(), others.end());
    std::vector<double> before;
    for (pid_t pid : watched)
        before.push_back(CpuNs(pid));
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::printf("CPU over %d s of drifting, %dx%d:\n", seconds, p.width, p.height);
    for (size_t i = 0; i < watched.size(); ++i) {
        const double ns = CpuNs(watched[i]) - before[i];
        std::printf("  %-20s %8.2f ms  %6.3f%% of a core\n", ProcessName(watched[i]).c_str(), ns / 1e6,
                    ns / 1e7 / seconds);
    }
    ScreenImage row;
    int edge = -1;
    if (ReadScreen(display, 0, middleY, p.left + 1, 1, &row))
        for (int x = 0; x <= p.left && edge < 0; ++x)
            edge = row.At(x, 0) == p.colour ? x : -1;
    std::printf("  threads in the program: %ld before the menu command, %ld after it\n", threadsIdle,
                threadsDrifting);
    std::printf("  left edge now at x = %d, from %d\n", edge, p.left);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int dashes = 0;
    while (dashes < argc && std::strcmp(argv[dashes], "--") != 0)
        ++dashes;
    if (dashes <= kFixedArguments || dashes + 1 >= argc) {
        std::fprintf(stderr, "usage: %s start-up|drift LEFT TOP WIDTH HEIGHT RRGGBB [...] -- PROGRAM ARGS...\n",
                     argv[0]);
        return kBadArguments;
    }
    const Picture p = {std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                       static_cast<uint32_t>(std::strtoul(argv[6], nullptr, 16))};
    const std::vector<std::string> command(argv + dashes + 1, argv + argc);
    Display* display = OpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    const std::string mode = argv[1];
    int status = kBadArguments;
    if (mode == "start-up" && dashes == kFixedArguments + 1) {
        status = StartUp(display, p, command);
    } else if (mode == "drift" && dashes > kFixedArguments + 1) {
        std::vector<pid_t> others;
        for (int i = kFixedArguments + 2; i < dashes; ++i)
            others.push_back(static_cast<pid_t>(std::atoi(argv[i])));
        status = Drift(display, p, std::atoi(argv[kFixedArguments + 1]), others, command);
    }
    if (status == kBadArguments)
        std::fprintf(stderr, "bad arguments for %s\n", argv[1]);
    XCloseDisplay(display);
    return status;
}
