/*
 * Types through faked X key events: TypeText turns each byte into a keysym and stops at the first
 * one TapKey refuses, leaving the earlier keys typed.
 */
#include "keyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr int kUnshiftedLevel = 0;
constexpr int kShiftedLevel = 1;

bool FakeKey(Display* display, KeyCode code, bool press)
{
    return XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
}

// Latin-1 keysyms equal their character codes.
KeySym KeysymOf(char c)
{
    return static_cast<KeySym>(static_cast<unsigned char>(c));
}

} // namespace

bool TapKey(Display* display, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return false;
    bool shifted = false;
    // Only group 0 and its first two levels count; a keysym found elsewhere is refused before any
    // event goes out.
    if (XkbKeycodeToKeysym(display, code, 0, kUnshiftedLevel) != keysym) {
        if (XkbKeycodeToKeysym(display, code, 0, kShiftedLevel) != keysym)
            return false;
        shifted = true;
    }
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    bool sent = true;
    if (shifted)
        sent = FakeKey(display, shift, true) && sent;
    // FakeKey stands left of && so that the releases are sent even after a failed press.
    sent = FakeKey(display, code, true) && sent;
    sent = FakeKey(display, code, false) && sent;
    if (shifted)
        sent = FakeKey(display, shift, false) && sent;
    // Waits until the server has processed the events.
    XSync(display, False);
    return sent;
}

bool TypeText(Display* display, const std::string& text)
{
    for (char c : text)
        if (!TapKey(display, KeysymOf(c)))
            return false;
    return true;
}
