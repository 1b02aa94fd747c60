#pragma once

// Owners of what Xlib hands out, on the project's one owner template.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "owned.h"

// Memory Xlib allocated for the caller: names, lists of windows, shape
// rectangles, class hints.
template <typename T>
using OwnedXMemory = Owned<T, XFree>;

// XDestroyImage is a macro, which no template can take.
inline void DestroyXImage(XImage* image)
{
    XDestroyImage(image);
}

using OwnedXImage = Owned<XImage, DestroyXImage>;
