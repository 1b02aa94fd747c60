#pragma once

// The overlay's pop-up menu as the display shows it. Wine draws a pop-up menu
// as an unnamed override-redirect window of the program's own, made afresh
// for every menu and destroyed when the menu closes, so the menu of a press
// is the override-redirect window that was not there before it.

#include <X11/Xlib.h>

#include <chrono>
#include <vector>

#include "desktop_timeouts.h"
#include "screen.h"

// The items of the context menu, top to bottom, all the same height.
enum class MenuItem { Close = 0, CloseAll = 1, GiveSpeed = 2 };
constexpr int kMenuItemCount = 3;

// Viewable override-redirect children of the root: pop-up menus, tool tips.
std::vector<Window> ViewablePopups(Display* display);

// Waits for a viewable pop-up that is not among before, the pop-ups seen
// before whatever asked for it.
bool WaitForNewPopup(Display* display, const std::vector<Window>& before, WindowState* popup,
                     std::chrono::milliseconds timeout = kMenuTimeout);
// Presses the right button at (x, y) and waits for a pop-up that was not
// there before the press. The button stays down.
bool RightPressForMenu(Display* display, int x, int y, WindowState* menu);
// Right press and release at (x, y): the way a user opens the menu.
bool OpenMenu(Display* display, int x, int y, WindowState* menu);
// True once the menu window is gone or no longer viewable.
bool WaitForMenuClosed(Display* display, const WindowState& menu,
                       std::chrono::milliseconds timeout = kMenuTimeout);

// Closes the menu with Esc, as a user does, and waits until it is gone.
bool DismissWithEscape(Display* display, const WindowState& menu);

// The middle of an item on the screen.
void ItemCentre(const WindowState& menu, MenuItem item, int* x, int* y);
// Moves onto the item and clicks it with the left button.
bool ChooseItem(Display* display, const WindowState& menu, MenuItem item);
// Opens the menu at (x, y), chooses the item and waits for the menu to close.
bool OpenMenuAndChoose(Display* display, int x, int y, MenuItem item);
