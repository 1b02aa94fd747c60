#pragma once

#include <cstddef>

// The command line, as the program reads it from the process's own.

// The part WinMain works from: the line without the program's name and the
// separators after it. A quoted name runs to the next quote, which goes with
// it, or to the end; any other name is the run of bytes above 0x20 at the
// start. Every byte from 0x01 to 0x20 after it is skipped, compared unsigned.
// Points into line; null only for a null line.
const char* CommandTail(const char* line);

// The picture path in that tail: a leading double quote names the text up to
// the next one (or the end); otherwise the tail is the path whole, spaces
// included. Writes at most `capacity` bytes, the zero included; false when
// the tail names no path or the path does not fit.
bool PathFromCommandLine(const char* line, char* path, size_t capacity);
