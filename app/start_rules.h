#pragma once

// How the program starts: the picture its command line names and how its
// window is shown. Standard C++ only, so the unit tests reach them on every
// platform.

#include <cstddef>

// The command line, as the program reads it from the process's own.

// The line without the program's name (quoted, or the bytes above 0x20 at
// the start) and the blanks after it; points into line, null for a null line.
const char* CommandTail(const char* line);

// The picture's path in that tail: the text inside a leading pair of quotes,
// else the tail whole. False when there is none or it does not fit capacity.
bool PathFromCommandLine(const char* line, char* path, size_t capacity);

// How the picture's window is shown for the show command (SW_...) the
// program was started with. A minimised tool window has no taskbar button to
// come back by, and a maximised one cannot be dragged, so those modes show a
// normal window, without taking the focus where the mode would not have
// taken it.
int PictureShowMode(int showCommand);
