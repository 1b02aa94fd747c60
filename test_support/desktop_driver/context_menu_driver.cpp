/*
 * Works a context menu over X11 as a user would: presses the right button, takes the popup that
 * was not there before as the menu, clicks an item or taps Escape, and waits until the menu's
 * window is gone. The WindowState filled on opening carries through the later steps: its geometry
 * places the click, and its id tells when the menu has closed.
 */
#include "context_menu_driver.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

#include "keyboard.h"
#include "pointer.h"
#include "wait_until.h"

namespace {

// Override-redirect windows are the ones a window manager leaves alone, as menus are. A failed
// attribute query counts as no popup.
bool IsViewablePopup(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.override_redirect &&
           attributes.map_state == IsViewable;
}

bool Contains(const std::vector<Window>& windows, Window window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

} // namespace

std::vector<Window> ViewablePopups(Display* display)
{
    std::vector<Window> popups;
    for (Window window : TopLevelWindows(display))
        if (IsViewablePopup(display, window))
            popups.push_back(window);
    return popups;
}

bool WaitForNewPopup(Display* display, const std::vector<Window>& before, WindowState* popup,
                     std::chrono::milliseconds timeout)
{
    return WaitUntil(
        [&] {
            for (Window w : ViewablePopups(display))
                if (!Contains(before, w) && ReadWindowState(display, w, popup) && popup->viewable)
                    return true;
            return false;
        },
        timeout);
}

bool RightPressForMenu(Display* display, int x, int y, WindowState* menu)
{
    // Listed before the press: taken later, the list could already hold the menu, which would then
    // never count as new.
    const std::vector<Window> before = ViewablePopups(display);
    if (!MovePointer(display, x, y) || !PressButton(display, kRightButton))
        return false;
    return WaitForNewPopup(display, before, menu);
}

bool OpenMenu(Display* display, int x, int y, WindowState* menu)
{
    const bool opened = RightPressForMenu(display, x, y, menu);
    // The release stands first so that it runs even when no menu appeared; after the && a failure
    // would leave the button held down.
    return ReleaseButton(display, kRightButton) && opened;
}

// The key or the click that closes the menu may be left unhandled until
// another event reaches the program (see WaitForWindowAt): the menu, whose
// thread reads it, is nudged while it stays.
bool WaitForMenuClosed(Display* display, const WindowState& menu, std::chrono::milliseconds timeout)
{
    return WaitUntilNudging([&] { return !Contains(ViewablePopups(display), menu.id); },
                            [&] { NudgeWindow(display, menu.id); }, kNudgeInterval, timeout);
}

bool DismissWithEscape(Display* display, const WindowState& menu)
{
    return TapKey(display, XK_Escape) && WaitForMenuClosed(display, menu);
}

// In a menu 60 pixels high with three items, the centres fall 10, 30 and 50 pixels below its top.
// Multiplying before dividing keeps the integer rounding under one pixel.
void ItemCentre(const WindowState& menu, MenuItem item, int* x, int* y)
{
    // The menu's frame and margins are equal above and below the items, so
    // the items' middles divide the window's height evenly.
    const int index = static_cast<int>(item);
    *x = menu.x + menu.width / 2;
    *y = menu.y + menu.height * (2 * index + 1) / (2 * kMenuItemCount);
}

bool ChooseItem(Display* display, const WindowState& menu, MenuItem item)
{
    int x = 0;
    int y = 0;
    ItemCentre(menu, item, &x, &y);
    return Click(display, x, y);
}

bool OpenMenuAndChoose(Display* display, int x, int y, MenuItem item)
{
    WindowState menu;
    return OpenMenu(display, x, y, &menu) && ChooseItem(display, menu, item) &&
           WaitForMenuClosed(display, menu);
}
