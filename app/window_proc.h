#pragma once

#include <windows.h>

// The overlay window's procedure: paints the picture, drags it, runs its
// context menu and ends the program when the window is destroyed.
LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
