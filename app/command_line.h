#pragma once

#include <cstddef>

// The command line, as the program reads it from the process's own.

// The line without the program's name (quoted, or the bytes above 0x20 at
// the start) and the blanks after it; points into line, null for a null line.
const char* CommandTail(const char* line);

// The picture's path in that tail: the text inside a leading pair of quotes,
// else the tail whole. False when there is none or it does not fit capacity.
bool PathFromCommandLine(const char* line, char* path, size_t capacity);
