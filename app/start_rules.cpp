#include "start_rules.h"

#include <cstring>

namespace {

constexpr unsigned char kQuote = '"';
constexpr unsigned char kLastBlank = 0x20;

bool IsBlank(unsigned char c)
{
    return c != 0 && c <= kLastBlank;
}

// The show commands, with the values windows.h gives them.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kShowNoActivate = 4;
constexpr int kMinimize = 6;
constexpr int kShowMinNoActive = 7;
constexpr int kForceMinimize = 11;

} // namespace

// The runtime's own cutting of the line takes bytes as signed chars, so a
// letter above 0x7F counts as a blank there; this one compares them unsigned.
const char* CommandTail(const char* line)
{
    if (!line)
        return nullptr;
    const auto* p = reinterpret_cast<const unsigned char*>(line);
    if (*p == kQuote) {
        ++p;
        while (*p && *p != kQuote)
            ++p;
        if (*p == kQuote)
            ++p;
    } else {
        while (*p > kLastBlank)
            ++p;
    }
    while (IsBlank(*p))
        ++p;
    return reinterpret_cast<const char*>(p);
}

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
    if (length == 0 || length >= capacity)
        return false;
    std::memcpy(path, begin, length);
    path[length] = '\0';
    return true;
}

int PictureShowMode(int showCommand)
{
    switch (showCommand) {
    case kShowMinimized:
    case kShowMaximized:
        return kShowNormal;
    case kMinimize:
    case kShowMinNoActive:
    case kForceMinimize:
        return kShowNoActivate;
    default:
        return showCommand;
    }
}
