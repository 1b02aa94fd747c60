/*
 * Turns pointer actions into XTest events, each sent to the server and synchronised before the
 * next. Drag and Click are built from the single moves, presses and releases, and a failed step
 * ends the sequence with false.
 */
#include "pointer.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kDefaultScreen = -1; // XTest: the screen the pointer is on

bool Flushed(Display* display, bool sent)
{
    // The round trip makes the server take the event before the caller looks at its effect.
    XSync(display, False);
    return sent;
}

} // namespace

bool MovePointer(Display* display, int x, int y)
{
    return Flushed(display, XTestFakeMotionEvent(display, kDefaultScreen, x, y, CurrentTime));
}

bool MovePointerGradually(Display* display, int fromX, int fromY, int toX, int toY, int stepPixels,
                          const PointerStepCheck& afterStep)
{
    // Rounds up, so no step exceeds stepPixels: 25 pixels in steps of 10 give (25 + 9) / 10 = 3
    // steps, at 8, 16 and 25. A move of no distance still sends one event.
    const int steps = std::max(1, (std::max(std::abs(toX - fromX), std::abs(toY - fromY)) + stepPixels - 1) /
                                      std::max(1, stepPixels));
    for (int i = 1; i <= steps; ++i) {
        // Worked out from the start each time, so rounding does not add up and the last step lands
        // exactly on the target.
        const int x = fromX + (toX - fromX) * i / steps;
        const int y = fromY + (toY - fromY) * i / steps;
        if (!MovePointer(display, x, y) || (afterStep && !afterStep(x, y)))
            return false;
    }
    return true;
}

bool Drag(Display* display, int fromX, int fromY, int toX, int toY, int stepPixels,
          const PointerStepCheck& afterStep)
{
    if (!MovePointer(display, fromX, fromY) || !PressButton(display, kLeftButton))
        return false;
    const bool moved = MovePointerGradually(display, fromX, fromY, toX, toY, stepPixels, afterStep);
    // Released before moved is looked at, so a stopped move does not leave the button down.
    return ReleaseButton(display, kLeftButton) && moved;
}

bool PressButton(Display* display, unsigned int button)
{
    return Flushed(display, XTestFakeButtonEvent(display, button, True, CurrentTime));
}

bool ReleaseButton(Display* display, unsigned int button)
{
    return Flushed(display, XTestFakeButtonEvent(display, button, False, CurrentTime));
}

bool Click(Display* display, int x, int y, unsigned int button)
{
    return MovePointer(display, x, y) && PressButton(display, button) && ReleaseButton(display, button);
}

bool QueryPointer(Display* display, int* x, int* y)
{
    Window rootReturn = 0;
    Window child = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    return XQueryPointer(display, DefaultRootWindow(display), &rootReturn, &child, x, y, &winX, &winY,
                         &mask);
}
