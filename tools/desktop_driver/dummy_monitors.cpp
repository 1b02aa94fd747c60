#include "dummy_monitors.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "child_process.h"
#include "temp_file.h"
#include "wait_until.h"

namespace {

constexpr std::chrono::milliseconds kXrandrTimeout{10000};
constexpr std::chrono::milliseconds kLayoutTimeout{10000};
constexpr char kMonitorsHeading[] = "Monitors: ";
constexpr char kFatalMark[] = "Fatal server error";
constexpr char kNoDummyDriver[] = "Failed to load module \"dummy\"";
constexpr char kPrimaryMode[] = "1024x768";
constexpr char kSecondMode[] = "800x600";

// One dummy device with room for both monitors side by side; modes for both
// sizes, and sync ranges wide enough that the driver takes them. Input
// devices are left out: the tests drive the pointer and keys through XTest,
// and a hot-plugged keyboard of the machine has no business here.
constexpr char kConfig[] = R"(Section "ServerFlags"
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
    Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
    Modeline "800x600" 38.25 800 832 912 1024 600 603 607 624 -hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 2048 768
        Modes "1024x768"
    EndSubSection
EndSection
)";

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
std::vector<std::string> LayoutArguments(SecondMonitor side)
{
    const char* placement = side == SecondMonitor::LeftOfPrimary ? "--left-of" : "--right-of";
    return {"--output", kPrimaryOutput, "--primary", "--mode", kPrimaryMode, "--pos", "0x0",
            "--output", kSecondOutput,  "--mode",    kSecondMode,  placement, kPrimaryOutput};
}

} // namespace

bool StartTwoMonitorDisplay(VirtualDisplay* display, const std::string& folder, SecondMonitor side,
                            std::string* failure)
{
    const std::string configPath = folder + "/xorg.conf";
    const std::string logPath = folder + "/xorg.log";
    if (!WriteWholeFile(configPath.c_str(), reinterpret_cast<const uint8_t*>(kConfig), sizeof kConfig - 1)) {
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
    if (!XrandrStep(name, {"--addmode", kSecondOutput, kSecondMode}, failure) ||
        !XrandrStep(name, LayoutArguments(side), failure))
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

bool SwitchSecondOn(const std::string& displayName, SecondMonitor side)
{
    return RunXrandr(displayName, LayoutArguments(side), nullptr) &&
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
