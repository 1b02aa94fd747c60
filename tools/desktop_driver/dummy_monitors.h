#pragma once

// A desktop of two monitors: Xorg on the dummy video driver, its outputs laid
// out with RandR, which Wine reads as monitors. Xvfb offers Wine one monitor
// only, and Xinerama puts every screen of Xvfb at the same origin.

#include <string>

#include "virtual_display.h"

enum class SecondMonitor { LeftOfPrimary, RightOfPrimary };

// Outputs of the dummy driver; only the first is connected when it starts.
constexpr char kPrimaryOutput[] = "DUMMY0";
constexpr char kSecondOutput[] = "DUMMY1";
// The primary is as large as the Xvfb display, the second one smaller, both
// with their tops at 0.
constexpr int kPrimaryWidth = kDisplayWidth;
constexpr int kPrimaryHeight = kDisplayHeight;
constexpr int kSecondWidth = 800;
constexpr int kSecondHeight = 600;

// Starts Xorg on display, with its configuration and log in folder, puts the
// second monitor beside the primary and waits until the server lists both.
// False, with what went wrong in failure, when it cannot: no Xorg or no dummy
// driver here, a server that refused to start, a layout RandR refused.
bool StartTwoMonitorDisplay(VirtualDisplay* display, const std::string& folder, SecondMonitor side,
                            std::string* failure);
// Switches the second monitor's output off, as unplugging it does, and waits
// until the server lists the primary alone; SwitchSecondOn puts it back where
// it was and waits until the server lists both again.
bool SwitchSecondOff(const std::string& displayName);
bool SwitchSecondOn(const std::string& displayName, SecondMonitor side);
// How many monitors the server lists; -1 if that could not be read.
int MonitorCount(const std::string& displayName);
