#pragma once

// The keyboard, driven through XTest: single keys and whole strings typed
// key by key, Shift held for the characters that need it; and key chords
// sent to one window.

#include <X11/Xlib.h>

#include <string>
#include <vector>

// Presses and releases the key that produces keysym (with Shift if that is
// where the keymap puts it). False if the keymap has no such key.
bool TapKey(Display* display, KeySym keysym);
// Types printable ASCII text.
bool TypeText(Display* display, const std::string& text);
// Presses the keys in order, holding each, and releases them in reverse, as
// events sent to the window itself (as `xdotool key --window` does): without
// a window manager the X input focus is never on a window Wine manages, so
// keys typed through XTest do not reach it. Each event carries the modifiers
// held at that moment, Mod1 while Alt is down. False if the keymap has no
// key for one of them.
bool SendKeyChord(Display* display, Window window, const std::vector<KeySym>& keys);
