#pragma once

#include <windows.h>

// How the picture's window is shown for the mode the program was started
// with. A minimised tool window has no taskbar button to come back by, and a
// maximised one cannot be dragged, so those modes show a normal window,
// without taking the focus where the mode would not have taken it.
inline int PictureShowMode(int showCommand)
{
    switch (showCommand) {
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
        return SW_SHOWNORMAL;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        return SW_SHOWNOACTIVATE;
    default:
        return showCommand;
    }
}
