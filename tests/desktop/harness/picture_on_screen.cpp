/*
 * Compares what the screen shows with the test picture, pixel by pixel, taking the picture's white
 * as see-through. PictureShownAt takes one look, and WaitForPictureAt repeats it, nudging the
 * window, until it matches or time runs out. AreaIsColour checks an area against a single colour.
 */
#include "picture_on_screen.h"

#include <cstdio>

#include "desktop_timeouts.h"
#include "screen.h"
#include "test_picture.h"
#include "wait_until.h"

namespace {

// Width of the ring read around the picture, which must show what lies beneath, so that a window
// drawn too large is caught.
constexpr int kFrame = 1;

std::string Describe(int px, int py, uint32_t expected, uint32_t seen, size_t count)
{
    char text[160];
    std::snprintf(text, sizeof text, "picture pixel (%d, %d): expected %06X, screen shows %06X; %zu wrong",
                  px, py, expected, seen, count);
    return text;
}

} // namespace

bool PictureShownAt(Display* display, int x, int y, uint32_t beneath, std::string* mismatch)
{
    ScreenImage image;
    if (!ReadScreen(display, x - kFrame, y - kFrame, kPictureWidth + 2 * kFrame,
                    kPictureHeight + 2 * kFrame, &image)) {
        *mismatch = "the screen could not be read";
        return false;
    }
    size_t wrong = 0;
    int firstX = 0;
    int firstY = 0;
    uint32_t firstExpected = 0;
    uint32_t firstSeen = 0;
    for (int sy = 0; sy < image.height; ++sy) {
        for (int sx = 0; sx < image.width; ++sx) {
            // Picture coordinates; the frame is at -1 and at the width/height.
            const int px = sx - kFrame;
            // With y = 200 the image starts at row 199, so sy 0 is py -1, in the ring, and sy 1 is
            // py 0, on row 200.
            const int py = sy - kFrame;
            const bool inside = px >= 0 && py >= 0 && px < kPictureWidth && py < kPictureHeight;
            const uint32_t own = inside ? TestPictureColour(px, py) : kWhite;
            const uint32_t expected = own == kWhite ? beneath : own;
            if (image.At(sx, sy) == expected)
                continue;
            // The first wrong pixel in row order is kept for the message, while wrong goes on
            // counting the others.
            if (wrong++ == 0) {
                firstX = px;
                firstY = py;
                firstExpected = expected;
                firstSeen = image.At(sx, sy);
            }
        }
    }
    if (wrong > 0)
        *mismatch = Describe(firstX, firstY, firstExpected, firstSeen, wrong);
    return wrong == 0;
}

bool WaitForPictureAt(Display* display, Window window, int x, int y, uint32_t beneath, std::string* mismatch)
{
    // A failed look writes mismatch anew and a match leaves it alone, so the text has a meaning
    // only when the result is false.
    return WaitUntilNudging([&] { return PictureShownAt(display, x, y, beneath, mismatch); },
                            [&] { NudgeWindow(display, window); }, kNudgeInterval, kReactionTimeout);
}

bool AreaIsColour(Display* display, int x, int y, int width, int height, uint32_t colour)
{
    ScreenImage image;
    if (!ReadScreen(display, x, y, width, height, &image))
        return false;
    for (uint32_t p : image.pixels)
        if (p != colour)
            return false;
    return true;
}
