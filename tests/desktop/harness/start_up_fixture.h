#pragma once

// What the tests of the program's start-up do as a user does: choose in the
// open dialog or cancel it, answer a message box, and look for the picture.

// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include "desktop_test_fixture.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

// A dialog box on the screen as Windows keeps it: the program's message
// boxes, the open dialog and the dialog's own notices.
struct ShownDialogBox {
    std::string caption;
    // In the band above every ordinary window, where the pictures are.
    bool topmost = false;
    // Its static text, one entry a line.
    std::vector<std::string> text;
};

// The blank picture's side: the program's window when nothing was loaded.
constexpr int kBlankPictureSize = 100;

class StartUpTest : public DesktopTest {
protected:
    // A copy of brellow.exe in folder (made as needed) of the working
    // folder; returns its Linux path, or an empty one on failure.
    std::string CopyOfBrellowIn(const std::string& folder);

    void ExpectPictureShown();
    void ExpectPictureShownWithNoDialog();
    // The blank picture: the window at home, 100 by 100, shown, and showing
    // nothing of itself.
    void ExpectBlankPictureAtHome(const WindowState& window);
    // Keys go to the window under the pointer.
    void PressKeyIn(const WindowState& window, KeySym key);
    // Types the path into the open dialog and takes it with Return.
    void ChooseInOpenDialog(const std::string& windowsPath);
    void CancelOpenDialog();
    // The visible dialog boxes, read inside Windows by dialog_boxes.exe;
    // false if it could not be run. None shown is an empty list.
    bool ReadDialogBoxes(std::vector<ShownDialogBox>* boxes);
    // Success if a dialog box captioned caption is shown and in the topmost
    // band.
    ::testing::AssertionResult IsInTopmostBand(const std::string& caption);
    // A message box captioned caption comes first, with neither the dialog
    // nor the picture; once it is answered, the open dialog shows.
    void ExpectMessageThenOpenDialog(const std::string& caption);
};
