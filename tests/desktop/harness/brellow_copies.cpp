/*
 * Runs several copies of the program on one display and works each through its own window.
 * StartCopy finds the window a new copy opened and remembers it in copyWindows_. Dragging and
 * menus then turn a point of the picture into a point on the screen by reading where that window
 * is at the moment.
 */
#include "brellow_copies.h"

#include <X11/Xutil.h>

#include <algorithm>

#include "wait_until.h"
#include "x_owned.h"

namespace {

constexpr char kBrellowInstanceName[] = "brellow.exe"; // WM_CLASS that Wine gives

bool MadeByBrellow(Display* display, Window window)
{
    XClassHint hint = {};
    if (!XGetClassHint(display, window, &hint))
        return false;
    // XGetClassHint leaves both strings for the caller to free, so className gets an owner too,
    // though only name is compared.
    const OwnedXMemory<char> name(hint.res_name);
    const OwnedXMemory<char> className(hint.res_class);
    return name && std::string(name.get()) == kBrellowInstanceName;
}

} // namespace

void BrellowCopiesTest::SetUp()
{
    DesktopTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so without this check the code
    // below would run without a display or folder.
    if (HasFatalFailure() || IsSkipped())
        return;
    picturePath_ = WriteTestPicture("picture.bmp");
    ASSERT_FALSE(picturePath_.empty());
}

// Copies have to be started one after the other: a new window is known only by not being in
// copyWindows_ yet. On false, copy->program may still be set, with the program running but no
// window found.
bool BrellowCopiesTest::StartCopy(BrellowCopy* copy)
{
    copy->program = StartBrellow({picturePath_});
    if (!copy->program)
        return false;
    const bool shown = WaitUntil(
        [&] {
            for (Window w : FindTopLevelWindows(display(), kBrellowWindowTitle)) {
                WindowState state;
                if (std::find(copyWindows_.begin(), copyWindows_.end(), w) == copyWindows_.end() &&
                    MadeByBrellow(display(), w) && ReadWindowState(display(), w, &state) &&
                    state.viewable) {
                    copy->window = w;
                    return true;
                }
            }
            return false;
        },
        kWindowTimeout);
    if (shown)
        copyWindows_.push_back(copy->window);
    return shown;
}

bool BrellowCopiesTest::StartCopiesInPlace(int count, std::vector<BrellowCopy>* copies)
{
    // A larger count would read past the end of kCopyPlaces.
    if (count > kCopyPlaceCount)
        return false;
    copies->assign(static_cast<size_t>(count), BrellowCopy());
    for (int i = 0; i < count; ++i) {
        BrellowCopy& copy = (*copies)[static_cast<size_t>(i)];
        if (!StartCopy(&copy) || !DragCopyTo(copy, kCopyPlaces[i][0], kCopyPlaces[i][1]))
            return false;
    }
    return true;
}

bool BrellowCopiesTest::ReadCopy(const BrellowCopy& copy, WindowState* state)
{
    return ReadWindowState(display(), copy.window, state) && state->viewable;
}

// Writes x and y only on success. The point holds for the moment of reading; a window that moves
// afterwards leaves it behind.
bool BrellowCopiesTest::PicturePoint(const BrellowCopy& copy, int px, int py, int* x, int* y)
{
    WindowState state;
    if (!ReadCopy(copy, &state))
        return false;
    *x = state.x + px;
    *y = state.y + py;
    return true;
}

bool BrellowCopiesTest::DragCopyTo(const BrellowCopy& copy, int x, int y)
{
    int fromX = 0;
    int fromY = 0;
    // The grip offset is in both ends of the drag and cancels out: to take a window from x = 100
    // to x = 300, the pointer goes from 100 + kGripX to 300 + kGripX, 200 pixels right.
    return PicturePoint(copy, kGripX, kGripY, &fromX, &fromY) &&
           Drag(fromX, fromY, x + kGripX, y + kGripY) && WaitForWindowAt(copy.window, x, y);
}

bool BrellowCopiesTest::OpenMenuNearBottomRight(const BrellowCopy& copy, WindowState* menu)
{
    int x = 0;
    int y = 0;
    return PicturePoint(copy, kNearBottomRightX, kNearBottomRightY, &x, &y) && OpenMenu(display(), x, y, menu);
}

bool BrellowCopiesTest::ChooseNearBottomRight(const BrellowCopy& copy, MenuItem item)
{
    int x = 0;
    int y = 0;
    return PicturePoint(copy, kNearBottomRightX, kNearBottomRightY, &x, &y) &&
           OpenMenuAndChoose(display(), x, y, item);
}

// True as soon as the copy has ended, is no longer viewable or differs from expected in place or
// size. False takes the whole period, since only then is it known that nothing changed.
bool BrellowCopiesTest::ChangesWithin(const BrellowCopy& copy, const WindowState& expected,
                                      std::chrono::milliseconds period)
{
    return WaitUntil(
        [&] {
            WindowState now;
            return !copy.program->IsRunning() || !ReadCopy(copy, &now) || !SameState(now, expected);
        },
        period);
}

bool SameState(const WindowState& a, const WindowState& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.viewable == b.viewable;
}
