#pragma once

// A desktop of two monitors: Xorg on the dummy video driver, its outputs laid
// out with RandR, which Wine reads as monitors. Xvfb offers Wine one monitor
// only, and Xinerama puts every screen of Xvfb at the same origin.

#include <string>
#include <utility>

#include "virtual_display.h"

enum class SecondMonitor { LeftOfPrimary, RightOfPrimary };

// Outputs of the dummy driver; only the first is connected when it starts.
constexpr char kPrimaryOutput[] = "DUMMY0";
constexpr char kSecondOutput[] = "DUMMY1";
// The primary is as large as the Xvfb display; the second one is smaller
// unless a layout says otherwise. Both have their tops at 0.
constexpr int kPrimaryWidth = kDisplayWidth;
constexpr int kPrimaryHeight = kDisplayHeight;
constexpr int kSecondWidth = 800;
constexpr int kSecondHeight = 600;

// Which side of the primary the second monitor is on, and its size.
struct SecondMonitorLayout {
    SecondMonitor side = SecondMonitor::RightOfPrimary;
    int width = kSecondWidth;
    int height = kSecondHeight;
};

// Starts Xorg on display, with its configuration and log in folder, puts the
// second monitor beside the primary and waits until the server lists both.
// False, with what went wrong in failure, when it cannot: no Xorg or no dummy
// driver here, a server that refused to start, a layout RandR refused.
bool StartTwoMonitorDisplay(VirtualDisplay* display, const std::string& folder,
                            const SecondMonitorLayout& second, std::string* failure);
// Switches the second monitor's output off, as unplugging it does, and waits
// until the server lists the primary alone; SwitchSecondOn puts it back where
// it was and waits until the server lists both again.
bool SwitchSecondOff(const std::string& displayName);
bool SwitchSecondOn(const std::string& displayName, const SecondMonitorLayout& second);
// The size, width and height, the second monitor can be shrunk to: 800x600,
// or its own where it is no larger; ShrinkSecond changes its mode to it, as
// a change of resolution does, keeping it beside the primary.
std::pair<int, int> ShrunkSecondSize(const SecondMonitorLayout& second);
bool ShrinkSecond(const std::string& displayName, const SecondMonitorLayout& second);
// How many monitors the server lists; -1 if that could not be read.
int MonitorCount(const std::string& displayName);

// Sets the root window's _NET_WORKAREA to that rectangle of the X screen, as
// a desktop's panel does for what it leaves to windows. Wine reads it as
// every monitor's work area, cut to the monitor, so it must be there before
// the first Wine program starts.
bool SetWorkArea(Display* display, int x, int y, int width, int height);

// Where Debian's multiarch layout keeps the 32-bit XRandR library, through
// which Wine's 32-bit side reads the monitors. Without it Wine sees one
// monitor spanning the whole X screen.
constexpr char kWine32XrandrLibrary[] = "/usr/lib/i386-linux-gnu/libXrandr.so.2";
// What a test says when Wine's monitors are not the server's: the missing
// library at xrandrLibrary, when Wine lists fewer monitors than the server
// and no file is there; otherwise only that they differ.
std::string MonitorMismatchCause(int wineMonitors, int serverMonitors, const std::string& xrandrLibrary);
