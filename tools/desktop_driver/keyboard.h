#pragma once

// The keyboard, driven through XTest: single keys and whole strings typed
// key by key, Shift held for the characters that need it.

#include <X11/Xlib.h>

#include <string>

// Presses and releases the key that produces keysym (with Shift if that is
// where the keymap puts it). False if the keymap has no such key.
bool TapKey(Display* display, KeySym keysym);
// Types printable ASCII text.
bool TypeText(Display* display, const std::string& text);
