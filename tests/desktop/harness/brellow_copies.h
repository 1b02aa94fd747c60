#pragma once

// Several running copies of brellow.exe on the test picture, each known by
// its own X window, for the tests of the context menu and its commands.

// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include "desktop_test_fixture.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "context_menu_driver.h"
#include "screen.h"
#include "test_picture.h"
#include "wine_program.h"

// Near the picture's bottom-right corner, inside its opaque corner block.
constexpr int kNearBottomRightX = kPictureWidth - 3;
constexpr int kNearBottomRightY = kPictureHeight - 3;

// A second place for a copy, clear of where it first shows.
constexpr int kAwayX = 500;
constexpr int kAwayY = 400;

// Side by side along the top, clear of each other and of the impostor
// helper's window.
constexpr int kCopyPlaceCount = 4;
constexpr int kCopyPlaces[kCopyPlaceCount][2] = {{40, 40}, {300, 40}, {560, 40}, {820, 40}};

struct BrellowCopy {
    WineProgram* program = nullptr;
    Window window = 0;
};

// The same place, size and visibility.
bool SameState(const WindowState& a, const WindowState& b);

class BrellowCopiesTest : public DesktopTest {
protected:
    void SetUp() override;

    // Starts one more copy on the test picture and waits until its window is
    // shown: a window titled "Brellow_App", made by brellow.exe, that no
    // earlier copy owns.
    bool StartCopy(BrellowCopy* copy);
    // Starts count copies (kCopyPlaceCount at most), dragging each to its
    // place in turn, so that each lies above the one before.
    bool StartCopiesInPlace(int count, std::vector<BrellowCopy>* copies);
    bool ReadCopy(const BrellowCopy& copy, WindowState* state);
    // Drags the copy so that its top-left corner ends at (x, y), and waits
    // until it is there.
    bool DragCopyTo(const BrellowCopy& copy, int x, int y);
    // The screen point of (px, py) of the copy's picture, where it is now.
    bool PicturePoint(const BrellowCopy& copy, int px, int py, int* x, int* y);
    // Opens the copy's menu with a right press near its picture's
    // bottom-right corner, where it is opaque, and reads the menu's window.
    bool OpenMenuNearBottomRight(const BrellowCopy& copy, WindowState* menu);
    // The same, then chooses the item and waits for the menu to close.
    bool ChooseNearBottomRight(const BrellowCopy& copy, MenuItem item);
    // True if within period the copy's window moves, changes size or
    // vanishes, or the program ends: what a command taken by mistake does.
    bool ChangesWithin(const BrellowCopy& copy, const WindowState& expected, std::chrono::milliseconds period);

private:
    std::string picturePath_;
    std::vector<Window> copyWindows_;
};
