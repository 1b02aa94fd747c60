#pragma once

// What the tests of the program's start-up do as a user does: choose in the
// open dialog or cancel it, answer a message box, and look for the picture.

// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include "desktop_test_fixture.h"

#include <X11/Xlib.h>

#include <string>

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
    // A message box captioned caption comes first, with neither the dialog
    // nor the picture; once it is answered, the open dialog shows.
    void ExpectMessageThenOpenDialog(const std::string& caption);
};
