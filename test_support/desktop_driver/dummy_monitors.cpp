#include "dummy_monitors.h"

#include <X11/Xatom.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "child_process.h"
#include "test_files.h"
#include "wait_until.h"
#include "x_owned.h"

namespace {

constexpr std::chrono::milliseconds kXrandrTimeout{10000};
constexpr std::chrono::milliseconds kLayoutTimeout{10000};
constexpr char kMonitorsHeading[] = "Monitors: ";
// x, y, width, height of the one desktop.
constexpr int kWorkAreaValues = 4;
constexpr char kFatalMark[] = "Fatal server error";
constexpr char kNoDummyDriver[] = "Failed to load module \"dummy\"";
// A mode's sync pulse and blanking, after its visible pixels and lines, and
// the refresh it is timed for; any timing inside the monitor's sync ranges
// does for the dummy driver.
constexpr int kHorizontalSyncStart = 32;
constexpr int kHorizontalSyncEnd = 112;
constexpr int kHorizontalBlank = 224;
constexpr int kVerticalSyncStart = 3;
constexpr int kVerticalSyncEnd = 7;
constexpr int kVerticalBlank = 24;
constexpr int kRefreshHz = 60;
constexpr double kHzPerMHz = 1e6;

std::string ModeName(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// A modeline of that size, in the order Xorg reads it: name, pixel clock in
// MHz, then the horizontal and the vertical display, sync start, sync end and
// total.
std::string Modeline(int width, int height)
{
    const int hTotal = width + kHorizontalBlank;
    const int vTotal = height + kVerticalBlank;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.2f", hTotal * static_cast<double>(vTotal) * kRefreshHz / kHzPerMHz);
    std::string line = "    Modeline \"" + ModeName(width, height) + "\" " + clock;
    for (const int value : {width, width + kHorizontalSyncStart, width + kHorizontalSyncEnd, hTotal, height,
                            height + kVerticalSyncStart, height + kVerticalSyncEnd, vTotal})
        line += " " + std::to_string(value);
    return line + " -hsync +vsync\n";
}

// One dummy device with room for both monitors side by side; modes for both
// sizes, and sync ranges wide enough that the driver takes them. Input
// devices are left out: the tests drive the pointer and keys through XTest,
// and a hot-plugged keyboard of the machine has no business here.
std::string Config(const SecondMonitorLayout& second)
{
    // The primary's mode, the second's, and the second's smaller one that it
    // can be shrunk to, each once.
    std::vector<std::pair<int, int>> sizes = {{kPrimaryWidth, kPrimaryHeight}};
    for (const std::pair<int, int>& size : {std::make_pair(second.width, second.height), ShrunkSecondSize(second)})
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    std::string modes;
    for (const auto& [width, height] : sizes)
        modes += Modeline(width, height);
    const std::string virtualSize = std::to_string(kPrimaryWidth + second.width) + " " +
                                    std::to_string(std::max(kPrimaryHeight, second.height));
    return R"(Section "ServerFlags"
    Option "AutoAddDevices" "false"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
)" + modes + R"(EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual )" + virtualSize + R"(
        Modes ")" + ModeName(kPrimaryWidth, kPrimaryHeight) + R"("
    EndSubSection
EndSection
)";
}

// Runs xrandr on the display; output gets what it printed, errors included.
bool RunXrandr(const std::string& displayName, const std::vector<std::string>& args, std::string* output)
{
    char outputName[] = "/tmp/brellow_xrandr_XXXXXX";
    const int fd = mkstemp(outputName);
    if (fd < 0)
        return false;
    std::vector<std::string> argv = {"xrandr"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess xrandr;
    int exitCode = -1;
    bool ran = xrandr.Start(argv, {"DISPLAY=" + displayName}, -1, fd, fd);
    close(fd);
    ran = ran && xrandr.WaitForExit(kXrandrTimeout, &exitCode) && exitCode == 0;
    std::string text;
    const bool read = ReadWholeFile(outputName, &text);
    unlink(outputName);
    if (output)
        *output = text;
    return ran && read;
}

// What Xorg said about why it stopped, from its log: the line after the
// "Fatal server error" mark, and whether the dummy driver was there at all.
std::string FatalError(const std::string& logPath)
{
    std::ifstream in(logPath);
    if (!in)
        return "it wrote no log; is xserver-xorg-core installed?";
    std::string fatal = "see its log";
    bool noDriver = false;
    std::string line;
    while (std::getline(in, line)) {
        noDriver = noDriver || line.find(kNoDummyDriver) != std::string::npos;
        if (line.find(kFatalMark) != std::string::npos && std::getline(in, line))
            fatal = line;
    }
    return noDriver ? fatal + "; the dummy driver is missing (xserver-xorg-video-dummy)" : fatal;
}

bool XrandrStep(const std::string& displayName, const std::vector<std::string>& args, std::string* failure)
{
    std::string said;
    if (RunXrandr(displayName, args, &said))
        return true;
    std::string command = "xrandr";
    for (const std::string& arg : args)
        command += " " + arg;
    *failure = command + " failed: " + said;
    return false;
}

// The primary at the origin, the second monitor beside it.
std::vector<std::string> LayoutArguments(const SecondMonitorLayout& second)
{
    const char* placement = second.side == SecondMonitor::LeftOfPrimary ? "--left-of" : "--right-of";
    return {"--output", kPrimaryOutput, "--primary", "--mode", ModeName(kPrimaryWidth, kPrimaryHeight), "--pos", "0x0",
            "--output", kSecondOutput, "--mode", ModeName(second.width, second.height), placement, kPrimaryOutput};
}

} // namespace

std::pair<int, int> ShrunkSecondSize(const SecondMonitorLayout& second)
{
    return {std::min(second.width, kSecondWidth), std::min(second.height, kSecondHeight)};
}

bool StartTwoMonitorDisplay(VirtualDisplay* display, const std::string& folder,
                            const SecondMonitorLayout& second, std::string* failure)
{
    const std::string configPath = folder + "/xorg.conf";
    const std::string logPath = folder + "/xorg.log";
    const std::string config = Config(second);
    if (!WriteWholeFile(configPath.c_str(), reinterpret_cast<const uint8_t*>(config.data()), config.size())) {
        *failure = "could not write " + configPath;
        return false;
    }
    // -sharevts -novtswitch: the server takes no virtual terminal of its own,
    // so a console on the machine stays as it is.
    if (!display->StartServer({"Xorg", "-config", configPath, "-logfile", logPath, "-noreset", "-nolisten",
                               "tcp", "-sharevts", "-novtswitch"})) {
        *failure = "Xorg with the dummy driver did not start: " + FatalError(logPath);
        return false;
    }
    const std::string& name = display->name();
    const std::pair<int, int> shrunk = ShrunkSecondSize(second);
    const bool shrinks = shrunk != std::make_pair(second.width, second.height);
    if (!XrandrStep(name, {"--addmode", kSecondOutput, ModeName(second.width, second.height)}, failure) ||
        (shrinks && !XrandrStep(name, {"--addmode", kSecondOutput, ModeName(shrunk.first, shrunk.second)}, failure)) ||
        !XrandrStep(name, LayoutArguments(second), failure))
        return false;
    if (!WaitUntil([&] { return MonitorCount(name) == 2; }, kLayoutTimeout)) {
        *failure = "xrandr set two monitors, yet the server lists " + std::to_string(MonitorCount(name));
        return false;
    }
    return true;
}

bool SwitchSecondOff(const std::string& displayName)
{
    return RunXrandr(displayName, {"--output", kSecondOutput, "--off"}, nullptr) &&
           WaitUntil([&] { return MonitorCount(displayName) == 1; }, kLayoutTimeout);
}

bool ShrinkSecond(const std::string& displayName, const SecondMonitorLayout& second)
{
    const std::pair<int, int> shrunk = ShrunkSecondSize(second);
    SecondMonitorLayout smaller = second;
    smaller.width = shrunk.first;
    smaller.height = shrunk.second;
    return RunXrandr(displayName, LayoutArguments(smaller), nullptr);
}

bool SwitchSecondOn(const std::string& displayName, const SecondMonitorLayout& second)
{
    return RunXrandr(displayName, LayoutArguments(second), nullptr) &&
           WaitUntil([&] { return MonitorCount(displayName) == 2; }, kLayoutTimeout);
}

int MonitorCount(const std::string& displayName)
{
    // "Monitors: 2" heads what xrandr --listmonitors prints.
    std::string listed;
    if (!RunXrandr(displayName, {"--listmonitors"}, &listed))
        return -1;
    const size_t at = listed.find(kMonitorsHeading);
    if (at == std::string::npos)
        return -1;
    int count = -1;
    return std::sscanf(listed.c_str() + at + sizeof kMonitorsHeading - 1, "%d", &count) == 1 ? count : -1;
}

bool SetWorkArea(Display* display, int x, int y, int width, int height)
{
    // Format 32 properties travel as longs in Xlib, whatever their size.
    constexpr int kFormat = 32;
    const long area[kWorkAreaValues] = {x, y, width, height};
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", False);
    const Window root = DefaultRootWindow(display);
    XChangeProperty(display, root, workArea, XA_CARDINAL, kFormat, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), kWorkAreaValues);
    // Read back, so that the server has it before any client asks.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, workArea, 0, kWorkAreaValues, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) != Success)
        return false;
    const OwnedXMemory<unsigned char> owned(data);
    return type == XA_CARDINAL && format == kFormat && count == static_cast<unsigned long>(kWorkAreaValues) &&
           std::equal(area, area + kWorkAreaValues, reinterpret_cast<const long*>(data));
}

std::string MonitorMismatchCause(int wineMonitors, int serverMonitors, const std::string& xrandrLibrary)
{
    struct stat st;
    if (wineMonitors < serverMonitors && stat(xrandrLibrary.c_str(), &st) != 0)
        return "Wine's 32-bit XRandR library is missing: install libxrandr2:i386";
    return "Wine does not see the monitors as laid out";
}
