#include "keyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "owned.h"

namespace {

constexpr int kUnshiftedLevel = 0;
constexpr int kShiftedLevel = 1;
constexpr int kModifierCount = 8; // Shift, Lock, Control, Mod1 to Mod5

using OwnedModifierMap = Owned<XModifierKeymap, XFreeModifiermap>;

bool FakeKey(Display* display, KeyCode code, bool press)
{
    return XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
}

// Latin-1 keysyms equal their character codes.
KeySym KeysymOf(char c)
{
    return static_cast<KeySym>(static_cast<unsigned char>(c));
}

// The modifier bits a key sets while it is held, as the server's modifier
// map has them (Mod1Mask for Alt_L); 0 for a key that is no modifier.
unsigned int ModifierMaskOf(const XModifierKeymap* map, KeyCode code)
{
    unsigned int mask = 0;
    for (int modifier = 0; modifier < kModifierCount; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == code)
                mask |= 1u << modifier;
    return mask;
}

bool SendKeyEvent(Display* display, Window window, KeyCode code, bool press, unsigned int state)
{
    XEvent event = {};
    XKeyEvent& key = event.xkey;
    key.type = press ? KeyPress : KeyRelease;
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.subwindow = None;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = code;
    key.state = state;
    const long mask = press ? KeyPressMask : KeyReleaseMask;
    return XSendEvent(display, window, True, mask, &event) != 0;
}

} // namespace

bool TapKey(Display* display, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return false;
    bool shifted = false;
    if (XkbKeycodeToKeysym(display, code, 0, kUnshiftedLevel) != keysym) {
        if (XkbKeycodeToKeysym(display, code, 0, kShiftedLevel) != keysym)
            return false;
        shifted = true;
    }
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    bool sent = true;
    if (shifted)
        sent = FakeKey(display, shift, true) && sent;
    sent = FakeKey(display, code, true) && sent;
    sent = FakeKey(display, code, false) && sent;
    if (shifted)
        sent = FakeKey(display, shift, false) && sent;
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

bool SendKeyChord(Display* display, Window window, const std::vector<KeySym>& keys)
{
    const OwnedModifierMap map(XGetModifierMapping(display));
    if (!map)
        return false;
    std::vector<KeyCode> codes;
    std::vector<unsigned int> masks;
    for (KeySym keysym : keys) {
        const KeyCode code = XKeysymToKeycode(display, keysym);
        if (code == 0)
            return false;
        codes.push_back(code);
        masks.push_back(ModifierMaskOf(map.get(), code));
    }
    // A press carries the modifiers held before it, a release those held up
    // to it, its own key's included, as the server reports real keys.
    unsigned int state = 0;
    bool sent = true;
    for (size_t i = 0; i < codes.size(); ++i) {
        sent = SendKeyEvent(display, window, codes[i], true, state) && sent;
        state |= masks[i];
    }
    for (size_t i = codes.size(); i-- > 0;) {
        sent = SendKeyEvent(display, window, codes[i], false, state) && sent;
        state &= ~masks[i];
    }
    XSync(display, False);
    return sent;
}
