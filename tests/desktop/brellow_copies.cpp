/*
 * Starts copies of brellow.exe, finds the X window of each and drags it with the pointer.
 * StartCopy pairs a new process with a window not yet listed in copyWindows_, so copies have to be
 * started one after another. The other methods read a copy's present position through ReadCopy,
 * which also fails once the window is no longer viewable.
 */
#include "brellow_copies.h"

#include <X11/Xutil.h>

#include <algorithm>

#include "pointer.h"
#include "wait_until.h"

namespace {

constexpr char kBrellowInstanceName[] = "brellow.exe"; // WM_CLASS that Wine gives
constexpr int kDragStepPixels = 10;

// Menus and other short-lived windows of the programs come and go while the
// tests list the root's children; asking about one that has just gone is no
// fault of the test.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool MadeByBrellow(Display* display, Window window)
{
    XClassHint hint = {};
    if (!XGetClassHint(display, window, &hint))
        return false;
    const bool brellow = hint.res_name && std::string(hint.res_name) == kBrellowInstanceName;
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return brellow;
}

} // namespace

void BrellowCopiesTest::SetUp()
{
    DesktopTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked
    // about here.
    if (HasFatalFailure())
        return;
    // Xlib's default handler would end the whole test process at the first error.
    previousErrorHandler_ = XSetErrorHandler(IgnoreXError);
    picturePath_ = WriteFile("picture.bmp", TestPictureBmp());
    ASSERT_FALSE(picturePath_.empty());
}

void BrellowCopiesTest::TearDown()
{
    // Errors stay ignored until the base class has finished.
    DesktopTest::TearDown();
    if (previousErrorHandler_)
        XSetErrorHandler(previousErrorHandler_);
}

bool BrellowCopiesTest::StartCopy(BrellowCopy* copy)
{
    copy->program = StartBrellow({picturePath_});
    if (!copy->program)
        return false;
    const bool shown = WaitUntil(
        [&] {
            for (Window w : FindTopLevelWindows(display(), kBrellowWindowTitle)) {
                WindowState state;
                // The title alone is not enough: an earlier copy has the same one, and so may a
                // window of another program.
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

bool BrellowCopiesTest::ReadCopy(const BrellowCopy& copy, WindowState* state)
{
    return ReadWindowState(display(), copy.window, state) && state->viewable;
}

bool BrellowCopiesTest::WaitForCopyAt(const BrellowCopy& copy, int x, int y,
                                      std::chrono::milliseconds timeout)
{
    return WaitUntil(
        [&] {
            WindowState state;
            return ReadCopy(copy, &state) && state.x == x && state.y == y;
        },
        timeout);
}

bool BrellowCopiesTest::PicturePoint(const BrellowCopy& copy, int px, int py, int* x, int* y)
{
    WindowState state;
    if (!ReadCopy(copy, &state))
        return false;
    *x = state.x + px;
    *y = state.y + py;
    return true;
}

bool BrellowCopiesTest::Drag(const BrellowCopy& copy, int grabX, int grabY, int toX, int toY)
{
    int fromX = 0;
    int fromY = 0;
    if (!PicturePoint(copy, grabX, grabY, &fromX, &fromY))
        return false;
    const bool moved = MovePointer(display(), fromX, fromY) && PressButton(display(), kLeftButton) &&
                       MovePointerGradually(display(), fromX, fromY, toX, toY, kDragStepPixels);
    // Released even when a step before failed, so that no later test starts with the button held
    // down.
    return ReleaseButton(display(), kLeftButton) && moved;
}

bool BrellowCopiesTest::DragCopyTo(const BrellowCopy& copy, int x, int y)
{
    // The window keeps its offset from the pointer, so the pointer goes to the target plus the
    // grip: with a grip of (5, 6), a window bound for (300, 200) needs it at (305, 206).
    return Drag(copy, kGripX, kGripY, x + kGripX, y + kGripY) && WaitForCopyAt(copy, x, y);
}
