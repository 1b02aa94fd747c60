#pragma once

// An Xvfb display of the test's own, on a display number the server picks
// itself, with a connection to it. Started with -noreset: otherwise the
// server resets, root colour included, whenever its last client leaves.
// Another X server (Xorg, for several monitors) can be started the same way.

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "child_process.h"

// A connection to the display of that name (null: $DISPLAY), or null. X
// errors about windows that have just gone are left to each call's result
// instead of ending the process.
Display* OpenDisplay(const char* name);

constexpr int kDisplayWidth = 1024;
constexpr int kDisplayHeight = 768;

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts the server and waits until it accepts a connection.
    bool Start();
    // The same for another X server: argv is its command line, to which
    // -displayfd is added; it must keep running when its last client leaves.
    bool StartServer(const std::vector<std::string>& argv);
    void Stop();
    // Fills the root window with one colour, 0xRRGGBB, and waits until the
    // server has done it.
    bool PaintRoot(uint32_t rgb);

    Display* display() const { return display_; }
    Window root() const;
    // The DISPLAY value for programs shown on it, such as ":12".
    const std::string& name() const { return name_; }

private:
    ChildProcess server_;
    Display* display_ = nullptr;
    std::string name_;
};
