#pragma once

#include <cstdint>

// Every picture we decode must also fit the 32-bit display block, whose byte
// count is a signed 32-bit value. The file's rows and the image are never
// larger than that block, so this one bound keeps all their sizes in range.
inline bool FitsDisplayBlock(int32_t width, int32_t rows)
{
    if (width <= 0 || rows <= 0)
        return false;
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) * 4u <= INT32_MAX;
}
