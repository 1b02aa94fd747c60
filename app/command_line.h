#pragma once

#include <cstddef>

// The picture path in the command line that WinMain receives. A line that
// begins with a double quote names the text up to the next double quote (or
// the end of the line); any other line is the path whole, spaces included.
// Writes at most `capacity` bytes, the terminating zero included; false when
// the line names no path or the path does not fit.
bool PathFromCommandLine(const char* line, char* path, size_t capacity);
