/*
 * Steps a pointer past the program's name and the blanks behind it, copying nothing.
 */
#include "command_tail.h"

namespace {

constexpr unsigned char kQuote = '"';
constexpr unsigned char kLastBlank = 0x20;

bool IsBlank(unsigned char c)
{
    // The closing zero is no blank, so skipping blanks stops at the end of the line.
    return c != 0 && c <= kLastBlank;
}

} // namespace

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
