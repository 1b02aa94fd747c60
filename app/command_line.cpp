/*
 * Copies the picture's path out of the command tail into the caller's buffer, without its quotes.
 */
#include "command_line.h"

#include <cstring>

bool PathFromCommandLine(const char* line, char* path, size_t capacity)
{
    if (!line || !*line || capacity == 0)
        return false;

    const char* begin = line;
    size_t length = std::strlen(line);
    if (*line == '"') {
        begin = line + 1;
        const char* close = std::strchr(begin, '"');
        length = close ? static_cast<size_t>(close - begin) : std::strlen(begin);
    }
    // The closing zero needs a byte too: with capacity 5, four characters fit.
    if (length == 0 || length >= capacity)
        return false;
    std::memcpy(path, begin, length);
    path[length] = '\0';
    return true;
}
