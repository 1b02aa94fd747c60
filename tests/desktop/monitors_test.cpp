// The picture on a desktop of two monitors: the 1024x768 primary and a
// second one beside it, left of it (at negative x in Windows) or right of
// it, tops level; 800x600, or taller than the primary where a case says so.
// The drift crosses every monitor at the picture's rows, each whole, a band
// a taskbar keeps included, and re-enters beyond the rightmost of them; a
// picture stranded off every monitor when one is switched off is brought
// onto the one left, up onto it too when it was below it; dragging and the
// menu work at negative coordinates.
//
// Places are read in Windows' coordinates through a helper program: X's
// differ from them by the left monitor's width, and Wine leaves the X window
// where it is when an output goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "brellow_copies.h"
#include "context_menu_driver.h"
#include "dummy_monitors.h"
#include "picture_on_screen.h"
#include "test_files.h"
#include "wait_until.h"

namespace {

using std::chrono::milliseconds;

constexpr char kPlaceHelper[] = "overlay_place.exe";
// For deadlines only. A drift step every kStepIntervalMs; a move that takes
// the window wholly outside every monitor lasts about 2 s more under Wine,
// which waits for a window manager that is not running.
constexpr int kOffScreenMoveMs = 2000;
constexpr milliseconds kSlack{10000};
// A picture that has left re-enters this far beyond the rightmost monitor
// and is off every monitor until it has made this many steps.
constexpr int kReentryGap = 2;
constexpr int kStepsOffAfterWrap = 3;
// How often a place is read through the helper while waiting for it.
constexpr milliseconds kPlacePoll{100};

milliseconds StepsDeadline(int steps, int offScreenSteps)
{
    return milliseconds(steps * kStepIntervalMs + offScreenSteps * kOffScreenMoveMs) + kSlack;
}

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Rect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator<(const Rect& o) const
    {
        return std::tie(left, top, right, bottom) < std::tie(o.left, o.top, o.right, o.bottom);
    }
};

Rect PictureAt(int x, int y)
{
    return {x, y, x + kPictureWidth, y + kPictureHeight};
}

std::string Text(const std::vector<Rect>& rects)
{
    std::string text;
    for (const Rect& r : rects)
        text += (text.empty() ? "" : ", ") + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                std::to_string(r.right) + " " + std::to_string(r.bottom);
    return text.empty() ? "(none)" : text;
}

// Every whole line of "left top right bottom" in the file; a line still being
// written is left for the next read.
std::vector<Rect> ReadRects(const std::string& path)
{
    std::string text;
    std::vector<Rect> rects;
    if (!ReadWholeFile(path.c_str(), &text))
        return rects;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        Rect r;
        if (std::sscanf(text.c_str() + start, "%d %d %d %d", &r.left, &r.top, &r.right, &r.bottom) == 4)
            rects.push_back(r);
    }
    return rects;
}

Rect Intersection(const Rect& a, const Rect& b)
{
    const Rect r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    return r.left < r.right && r.top < r.bottom ? r : Rect{};
}

const Rect kPrimary = {0, 0, kPrimaryWidth, kPrimaryHeight};

// The second monitor of each size the cases use.
constexpr int kTallSecondHeight = 1000;
constexpr SecondMonitorLayout kLeft = {SecondMonitor::LeftOfPrimary, kSecondWidth, kSecondHeight};
constexpr SecondMonitorLayout kRight = {SecondMonitor::RightOfPrimary, kSecondWidth, kSecondHeight};
constexpr SecondMonitorLayout kTallLeft = {SecondMonitor::LeftOfPrimary, kSecondWidth, kTallSecondHeight};
constexpr SecondMonitorLayout kTallRight = {SecondMonitor::RightOfPrimary, kSecondWidth, kTallSecondHeight};

// Where a taskbar keeps a band of the X screen for itself, the rest being
// the work area. The system keeps the pointer out of the band while it drags
// a window, so the band is thin, as a taskbar that hides itself leaves it,
// and a picture can be held next to it.
enum class Taskbar { Nowhere, Left, Right };
constexpr int kTaskbarThickness = 10;

class TwoMonitorTest : public BrellowCopiesTest {
protected:
    virtual SecondMonitorLayout Second() const = 0;
    virtual Taskbar TaskbarAt() const { return Taskbar::Nowhere; }

    // The taskbar's band is set before any Wine program starts, which is
    // when Wine reads it.
    void StartDisplay(VirtualDisplay* display) override
    {
        std::string failure;
        if (!StartTwoMonitorDisplay(display, workDir(), Second(), &failure))
            GTEST_SKIP() << failure;
        if (TaskbarAt() == Taskbar::Nowhere)
            return;
        const Rect area = XWorkArea();
        ASSERT_TRUE(SetWorkArea(display->display(), area.left, area.top, area.right - area.left,
                                area.bottom - area.top));
    }

    void SetUp() override
    {
        BrellowCopiesTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // What the tests' places mean: Windows sees both monitors, primary
        // at the origin.
        std::vector<Rect> monitors;
        ASSERT_TRUE(RunPlaceHelper("monitors", &monitors));
        ASSERT_EQ(Text(monitors), Text({kPrimary, SecondRect()}))
            << MonitorMismatchCause(static_cast<int>(monitors.size()), MonitorCount(wine().display),
                                    kWine32XrandrLibrary);
        // With a taskbar, Windows has the band's monitor's work area smaller
        // by it; else a test could not tell the whole monitor from it.
        if (TaskbarAt() == Taskbar::Nowhere)
            return;
        std::vector<Rect> workAreas;
        ASSERT_TRUE(RunPlaceHelper("work-areas", &workAreas));
        ASSERT_EQ(Text(workAreas), Text(WorkAreas())) << "Wine does not report the work area set on the root";
    }

    // The second monitor in Windows' coordinates.
    Rect SecondRect() const
    {
        const SecondMonitorLayout s = Second();
        return s.side == SecondMonitor::LeftOfPrimary ? Rect{-s.width, 0, 0, s.height}
                                                      : Rect{kPrimaryWidth, 0, kPrimaryWidth + s.width, s.height};
    }

    // X's x of a Windows x, while both monitors are on: X's screen begins at
    // the leftmost monitor.
    int XOf(int windowsX) const
    {
        return Second().side == SecondMonitor::LeftOfPrimary ? windowsX + Second().width : windowsX;
    }

    // The work area on the X screen: all of it but the taskbar's band.
    Rect XWorkArea() const
    {
        const int width = kPrimaryWidth + Second().width;
        const int height = std::max(kPrimaryHeight, Second().height);
        switch (TaskbarAt()) {
        case Taskbar::Left:
            return {kTaskbarThickness, 0, width, height};
        case Taskbar::Right:
            return {0, 0, width - kTaskbarThickness, height};
        case Taskbar::Nowhere:
            break;
        }
        return {0, 0, width, height};
    }

    // Each monitor's work area as Windows should report it, primary first:
    // the monitor cut to the X screen's work area.
    std::vector<Rect> WorkAreas() const
    {
        const Rect x = XWorkArea();
        const int shift = XOf(0);
        const Rect area = {x.left - shift, x.top, x.right - shift, x.bottom};
        return {Intersection(kPrimary, area), Intersection(SecondRect(), area)};
    }

    // Runs the helper to its end with one command; rects gets what it printed.
    bool RunPlaceHelper(const std::string& command, std::vector<Rect>* rects = nullptr)
    {
        const std::string path = workDir() + "/place_" + command + ".txt";
        if (!EndsWithExitCodeZero(StartPlaceHelper(command, path), kHelperTimeout))
            return false;
        if (rects)
            *rects = ReadRects(path);
        return true;
    }

    // Every copy's window in Windows' coordinates, in order of place.
    std::vector<Rect> CopyRects()
    {
        std::vector<Rect> rects;
        if (!RunPlaceHelper("windows", &rects))
            return {};
        std::sort(rects.begin(), rects.end());
        return rects;
    }

    // Waits until the copies' windows are exactly expected (in any order);
    // last gets what was seen last.
    bool WaitForCopiesAt(std::vector<Rect> expected, milliseconds timeout, std::vector<Rect>* last)
    {
        std::sort(expected.begin(), expected.end());
        return WaitUntil(
            [&] {
                *last = CopyRects();
                if (*last == expected)
                    return true;
                std::this_thread::sleep_for(kPlacePoll);
                return false;
            },
            timeout);
    }

    // Starts the helper that prints the copy's place each time it changes;
    // WatchedPlaces reads what it has printed so far.
    bool StartWatch()
    {
        watchPath_ = workDir() + "/watched.txt";
        return StartPlaceHelper("watch", watchPath_) &&
               WaitUntil([&] { return !WatchedPlaces().empty(); }, kHelperTimeout);
    }
    std::vector<Rect> WatchedPlaces() const { return ReadRects(watchPath_); }
    // Waits until done(places watched so far) holds.
    bool WatchUntil(const std::function<bool(const std::vector<Rect>&)>& done, milliseconds timeout,
                    std::vector<Rect>* places)
    {
        return WaitUntil([&] { return done(*places = WatchedPlaces()); }, timeout);
    }

    // Drags the only copy, held at (px, py) of its picture, so that its
    // top-left corner ends at (x, y) in Windows' coordinates, and waits until
    // Windows has it there.
    bool DragCopyToWindowsPlace(const BrellowCopy& copy, int px, int py, int x, int y)
    {
        int fromX = 0;
        int fromY = 0;
        std::vector<Rect> seen;
        return PicturePoint(copy, px, py, &fromX, &fromY) && Drag(fromX, fromY, XOf(x) + px, y + py) &&
               WaitForCopiesAt({PictureAt(x, y)}, kReactionTimeout, &seen);
    }

    // Waits until Windows sees exactly these monitors, the primary first;
    // seen gets what it saw last.
    bool WaitForWindowsMonitors(const std::vector<Rect>& expected, std::vector<Rect>* seen)
    {
        return WaitUntil([&] { return RunPlaceHelper("monitors", seen) && Text(*seen) == Text(expected); },
                         kReactionTimeout);
    }

    // The test switches the second monitor off or changes its mode, which
    // TearDown undoes before the programs end.
    void SecondMonitorChanged() { secondChanged_ = true; }

    // Wine 8's server may crash when a program ends after an output went or
    // changed (seen here), leaving the prefix's services running without it;
    // with the monitor back as it was first, the programs end as usual.
    void TearDown() override
    {
        std::vector<Rect> monitors;
        if (secondChanged_ && SwitchSecondOn(wine().display, Second()))
            WaitForWindowsMonitors({kPrimary, SecondRect()}, &monitors);
        BrellowCopiesTest::TearDown();
    }

private:
    // Starts the helper with one command, what it prints going to the file
    // at path.
    WineProgram* StartPlaceHelper(const std::string& command, const std::string& path)
    {
        StartOptions options;
        options.args = {command};
        options.stdoutPath = path;
        return Start(HelperPath(kPlaceHelper), options);
    }

    std::string watchPath_;
    bool secondChanged_ = false;
};

class LeftMonitorTest : public TwoMonitorTest {
protected:
    SecondMonitorLayout Second() const override { return kLeft; }
};

// The x values in order, each once.
std::string Path(const std::vector<Rect>& places)
{
    std::string text;
    for (size_t i = 0; i < places.size(); ++i)
        if (i == 0 || places[i].left != places[i - 1].left)
            text += (text.empty() ? "" : " ") + std::to_string(places[i].left);
    return text;
}

// The y values in order, each once.
std::string Heights(const std::vector<Rect>& places)
{
    std::string text;
    for (size_t i = 0; i < places.size(); ++i)
        if (i == 0 || places[i].top != places[i - 1].top)
            text += (text.empty() ? "" : " ") + std::to_string(places[i].top);
    return text;
}

bool AllAtHeight(const std::vector<Rect>& places, int y)
{
    return std::all_of(places.begin(), places.end(), [y](const Rect& r) { return r.top == y; });
}

// The index of the first place that is not one pixel left of the one before
// (or the same); places.size() if every move was a drift step.
size_t FirstJump(const std::vector<Rect>& places)
{
    for (size_t i = 1; i < places.size(); ++i)
        if (places[i].left != places[i - 1].left && places[i].left != places[i - 1].left - 1)
            return i;
    return places.size();
}

// How many moves were not drift steps.
size_t JumpCount(const std::vector<Rect>& places)
{
    size_t jumps = 0;
    for (size_t i = 1; i < places.size(); ++i)
        jumps += places[i].left != places[i - 1].left && places[i].left != places[i - 1].left - 1;
    return jumps;
}

// ---------------------------------------------------------------------------
// Leaving on the left: the picture drifts on while any monitor at its rows is
// left of it, and once it has left the leftmost of them comes back beyond the
// rightmost of them. A taskbar's band counts as the monitor's, as it does for
// the desktop window.

struct WrapCase {
    const char* name;
    SecondMonitorLayout second;
    Taskbar taskbar;
    int startX; // Windows' coordinates, a few steps before it has left
    int y;
    int lastX;    // the leftmost monitor's left at its rows minus its width
    int reentryX; // the rightmost monitor's right at its rows plus the gap
};

// Where a picture held near its right edge starts beside a band at the left
// monitor's left edge: the pointer two pixels right of the band.
constexpr int kBesideLeftBandX = -kSecondWidth + kTaskbarThickness + 2 - kNearBottomRightX;

const WrapCase kWrapCases[] = {
    // At the left monitor's rows: it crosses that monitor and leaves at its
    // left edge; the primary is the rightmost.
    {"LeftMonitor", kLeft, Taskbar::Nowhere, -kSecondWidth - kPictureWidth + 5, 100, -kSecondWidth - kPictureWidth,
     kPrimaryWidth + kReentryGap},
    // It comes back beyond the right monitor, not at the seam.
    {"RightMonitor", kRight, Taskbar::Nowhere, -kPictureWidth + 5, 100, -kPictureWidth,
     kPrimaryWidth + kSecondWidth + kReentryGap},
    // Below the shorter monitor only the primary counts, on either side.
    {"BelowTheLeftMonitor", kLeft, Taskbar::Nowhere, -kPictureWidth + 5, 650, -kPictureWidth,
     kPrimaryWidth + kReentryGap},
    {"BelowTheRightMonitor", kRight, Taskbar::Nowhere, -kPictureWidth + 5, 650, -kPictureWidth,
     kPrimaryWidth + kReentryGap},
    // A taskbar at the left monitor's left edge: it crosses the band too.
    {"TaskbarLeftOfTheLeftMonitor", kLeft, Taskbar::Left, kBesideLeftBandX, 100, -kSecondWidth - kPictureWidth,
     kPrimaryWidth + kReentryGap},
    // One at the right monitor's right edge: it re-enters beyond the band.
    {"TaskbarRightOfTheRightMonitor", kRight, Taskbar::Right, -kPictureWidth + 5, 100, -kPictureWidth,
     kPrimaryWidth + kSecondWidth + kReentryGap},
};

// A case shows by its name where GoogleTest prints it.
void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class DriftWrapTest : public TwoMonitorTest, public ::testing::WithParamInterface<WrapCase> {
protected:
    SecondMonitorLayout Second() const override { return GetParam().second; }
    Taskbar TaskbarAt() const override { return GetParam().taskbar; }
};

TEST_P(DriftWrapTest, LeavesAtTheLeftmostMonitorOfItsRowsAndComesBackBeyondTheRightmost)
{
    const WrapCase& c = GetParam();
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    // Held near its right edge, so that the pointer stays on the screen.
    ASSERT_TRUE(DragCopyToWindowsPlace(copy, kNearBottomRightX, kNearBottomRightY, c.startX, c.y));
    ASSERT_TRUE(StartWatch());
    ASSERT_TRUE(ChooseNearBottomRight(copy, MenuItem::GiveSpeed));

    std::vector<Rect> places;
    const int steps = c.startX - c.lastX + 1;
    ASSERT_TRUE(WatchUntil([](const std::vector<Rect>& p) { return FirstJump(p) < p.size(); },
                           StepsDeadline(steps, 1), &places))
        << "it never jumped; went " << Path(places);
    const size_t jump = FirstJump(places);
    EXPECT_EQ(places[jump - 1].left, c.lastX) << "left too soon or too late; went " << Path(places);
    EXPECT_EQ(places[jump].left, c.reentryX) << "went " << Path(places);
    EXPECT_TRUE(AllAtHeight(places, c.y)) << "its height changed";

    // Back on the rightmost monitor after three steps off every one.
    const int shownX = c.reentryX - kStepsOffAfterWrap;
    ASSERT_TRUE(WatchUntil([&](const std::vector<Rect>& p) { return p.back().left <= shownX; },
                           StepsDeadline(kStepsOffAfterWrap, kStepsOffAfterWrap), &places))
        << "it did not come back; went " << Path(places);
    EXPECT_EQ(JumpCount(places), 1u) << "went " << Path(places);
    EXPECT_TRUE(AllAtHeight(places, c.y)) << "its height changed";
    EXPECT_TRUE(WaitForWindowAt(copy.window, XOf(shownX), c.y)) << "X does not show it there";
}

INSTANTIATE_TEST_SUITE_P(Monitors, DriftWrapTest, ::testing::ValuesIn(kWrapCases), CaseName<WrapCase>);

// ---------------------------------------------------------------------------
// The second monitor switched off while the picture is on it.

struct SwitchOffCase {
    const char* name;
    SecondMonitorLayout second;
    // A copy on the second monitor, which is left off every monitor.
    int lostX, lostY;
    // Where Windows puts it back when still: the nearest point of the
    // primary at which all of it is on. A drifting one comes to these rows.
    int backX, backY;
    // A copy that still meets the primary, across the seam, kept where it is.
    int keptX, keptY;
};

// Below the primary's bottom, on a second monitor taller than it.
constexpr int kBelowThePrimaryY = 900;
constexpr int kPrimaryBottomY = kPrimaryHeight - kPictureHeight;
constexpr int kPrimaryRightX = kPrimaryWidth - kPictureWidth;

const SwitchOffCase kSwitchOffCases[] = {
    {"LeftMonitor", kLeft, -400, 100, 0, 100, -30, 400},
    {"RightMonitor", kRight, 1500, 300, kPrimaryRightX, 300, 1000, 400},
    // It comes up onto the primary as well as across.
    {"TallLeftMonitor", kTallLeft, -400, kBelowThePrimaryY, 0, kPrimaryBottomY, -30, 400},
    {"TallRightMonitor", kTallRight, 1500, kBelowThePrimaryY, kPrimaryRightX, kPrimaryBottomY, 1000, 400},
};

void PrintTo(const SwitchOffCase& c, std::ostream* os)
{
    *os << c.name;
}

class SwitchOffTest : public TwoMonitorTest, public ::testing::WithParamInterface<SwitchOffCase> {
protected:
    SecondMonitorLayout Second() const override { return GetParam().second; }

    // Switches the second monitor off and waits until Windows sees only the
    // primary.
    void SwitchSecondMonitorOff()
    {
        SecondMonitorChanged();
        ASSERT_TRUE(SwitchSecondOff(wine().display));
        std::vector<Rect> monitors;
        EXPECT_TRUE(WaitForWindowsMonitors({kPrimary}, &monitors)) << "Windows still sees " << Text(monitors);
    }
};

// A drifting picture steps on from the monitor that went: from one left of
// the primary it re-enters beyond the primary's right, from one right of it
// it drifts on onto the primary. Either way it ends up at the primary's right
// edge, shown there; from below the primary, at its bottom.
TEST_P(SwitchOffTest, DriftingPictureComesOntoTheMonitorLeft)
{
    const SwitchOffCase& c = GetParam();
    const bool fromLeft = c.second.side == SecondMonitor::LeftOfPrimary;
    // On the right monitor near the primary, so that it takes seconds, yet
    // far enough that it is still on that monitor when it goes.
    const int startX = fromLeft ? c.lostX : kPrimaryWidth + 8;
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    ASSERT_TRUE(DragCopyToWindowsPlace(copy, kGripX, kGripY, startX, c.lostY));
    ASSERT_TRUE(StartWatch());
    ASSERT_TRUE(ChooseNearBottomRight(copy, MenuItem::GiveSpeed));
    std::vector<Rect> places;
    // Two steps on the second monitor, or a jump away from it.
    WatchUntil([&](const std::vector<Rect>& p) { return p.back().left <= startX - 2 || JumpCount(p) > 0; },
               StepsDeadline(2, 0), &places);
    ASSERT_TRUE(places.back().left <= startX - 2 && JumpCount(places) == 0)
        << "it does not drift on the second monitor; went " << Path(places);

    SwitchSecondMonitorOff();
    const int reentryX = kPrimaryWidth + kReentryGap;
    const int shownX = reentryX - kStepsOffAfterWrap;
    // Every step from here to the primary is off every monitor.
    const int stepsOff = fromLeft ? kStepsOffAfterWrap + 1 : startX - shownX;
    ASSERT_TRUE(WatchUntil([&](const std::vector<Rect>& p) { return p.back().left == shownX; },
                           StepsDeadline(stepsOff, stepsOff), &places))
        << "it did not come onto the primary; went " << Path(places);
    // From the left of the primary only by re-entering beyond its right edge,
    // from the right of it by drifting on.
    const std::string path = Path(places);
    const std::string arrival = std::to_string(reentryX) + " " + std::to_string(reentryX - 1) + " " +
                                std::to_string(reentryX - 2) + " " + std::to_string(shownX);
    EXPECT_EQ(path.substr(path.size() - std::min(path.size(), arrival.size())), arrival) << "went " << path;
    EXPECT_LE(JumpCount(places), 1u) << "went " << path;
    // At its own rows while they are a monitor's, at the primary's after.
    const std::string heights =
        c.backY == c.lostY ? std::to_string(c.lostY) : std::to_string(c.lostY) + " " + std::to_string(c.backY);
    EXPECT_EQ(Heights(places), heights);
    // The X screen now begins at the primary: X's places are Windows' again.
    EXPECT_TRUE(WaitForWindowAt(copy.window, shownX, c.backY)) << "X does not show it there";
}

// A still picture is brought back when the system says the monitors
// changed: onto the nearest monitor, with all of it on. One that still meets
// a monitor stays where it is.
TEST_P(SwitchOffTest, StillPictureIsBroughtBackWhenTheDisplayChanges)
{
    const SwitchOffCase& c = GetParam();
    BrellowCopy lost;
    ASSERT_TRUE(StartCopy(&lost));
    ASSERT_TRUE(DragCopyToWindowsPlace(lost, kGripX, kGripY, c.lostX, c.lostY));
    BrellowCopy kept;
    ASSERT_TRUE(StartCopy(&kept));
    int fromX = 0;
    int fromY = 0;
    ASSERT_TRUE(PicturePoint(kept, kGripX, kGripY, &fromX, &fromY));
    ASSERT_TRUE(Drag(fromX, fromY, XOf(c.keptX) + kGripX, c.keptY + kGripY));
    std::vector<Rect> seen;
    ASSERT_TRUE(WaitForCopiesAt({PictureAt(c.lostX, c.lostY), PictureAt(c.keptX, c.keptY)}, kReactionTimeout,
                                &seen))
        << "placed at " << Text(seen);

    SwitchSecondMonitorOff();
    ASSERT_TRUE(RunPlaceHelper("display-change")) << "no copy was told";
    EXPECT_TRUE(WaitForCopiesAt({PictureAt(c.backX, c.backY), PictureAt(c.keptX, c.keptY)}, kReactionTimeout,
                                &seen))
        << "the copies are at " << Text(seen);
    // Shown there: X's places are Windows' again, the primary now being
    // leftmost.
    EXPECT_TRUE(WaitForWindowAt(lost.window, c.backX, c.backY)) << "X does not show it there";
    // Wine may leave the window's exposure unhandled until another event
    // reaches it, as it may a move (see WaitForWindowAt).
    EXPECT_TRUE(WaitUntilNudging(
        [&] {
            return ScreenPixel(display(), c.backX + kGripX, c.backY + kGripY) ==
                   TestPictureColour(kGripX, kGripY);
        },
        [&] { NudgeWindow(display(), lost.window); }, kNudgeInterval, kReactionTimeout))
        << "the picture is not on the screen there";
}

INSTANTIATE_TEST_SUITE_P(Monitors, SwitchOffTest, ::testing::ValuesIn(kSwitchOffCases),
                         CaseName<SwitchOffCase>);

// The tall second monitor right of the primary, shrunk to 800x600 by a change
// of its resolution: a picture below its new bottom is on no monitor, and the
// nearest is the second one, straight above it, not the primary.
class ShrunkMonitorTest : public TwoMonitorTest {
protected:
    SecondMonitorLayout Second() const override { return kTallRight; }

    void ShrinkSecondMonitor()
    {
        SecondMonitorChanged();
        ASSERT_TRUE(ShrinkSecond(wine().display, Second()));
        const auto [width, height] = ShrunkSecondSize(Second());
        const Rect smaller = {kPrimaryWidth, 0, kPrimaryWidth + width, height};
        std::vector<Rect> monitors;
        ASSERT_TRUE(WaitForWindowsMonitors({kPrimary, smaller}, &monitors)) << "Windows sees " << Text(monitors);
    }
};

TEST_F(ShrunkMonitorTest, PictureLeftBelowItIsBroughtUpOntoTheNearestMonitor)
{
    constexpr int kLostX = 1500;
    const int shrunkBottom = ShrunkSecondSize(Second()).second;
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    ASSERT_TRUE(DragCopyToWindowsPlace(copy, kGripX, kGripY, kLostX, kBelowThePrimaryY));

    ShrinkSecondMonitor();
    ASSERT_TRUE(RunPlaceHelper("display-change")) << "no copy was told";
    std::vector<Rect> seen;
    EXPECT_TRUE(WaitForCopiesAt({PictureAt(kLostX, shrunkBottom - kPictureHeight)}, kReactionTimeout, &seen))
        << "the copy is at " << Text(seen);
    EXPECT_TRUE(WaitForWindowAt(copy.window, kLostX, shrunkBottom - kPictureHeight)) << "X does not show it there";
}

// ---------------------------------------------------------------------------
// Dragging onto the left monitor and the menu there, at negative x.

TEST_F(LeftMonitorTest, DragAndMenuWorkAtNegativeCoordinates)
{
    constexpr int kLeftX = -500;
    constexpr int kLeftY = 300;
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    ASSERT_TRUE(DragCopyToWindowsPlace(copy, kGripX, kGripY, kLeftX, kLeftY))
        << "Windows has it at " << Text(CopyRects());
    EXPECT_TRUE(WaitForWindowAt(copy.window, XOf(kLeftX), kLeftY));
    std::string mismatch;
    EXPECT_TRUE(WaitForPictureAt(display(), copy.window, XOf(kLeftX), kLeftY, kRootColour, &mismatch)) << mismatch;

    WindowState menu;
    ASSERT_TRUE(OpenMenuNearBottomRight(copy, &menu)) << "no menu appeared";
    EXPECT_EQ(menu.x, XOf(kLeftX) + kNearBottomRightX);
    EXPECT_EQ(menu.y, kLeftY + kNearBottomRightY);
    ASSERT_TRUE(ChooseItem(display(), menu, MenuItem::Close));
    int exitCode = -1;
    ASSERT_TRUE(copy.program->WaitForExit(kReactionTimeout, &exitCode)) << "Close did not end it";
    EXPECT_EQ(exitCode, 0);
}

// ---------------------------------------------------------------------------
// What a test says when Wine's monitors are not the server's.

TEST(MonitorMismatchCauseTest, NamesTheMissingXrandrLibraryOnlyWhereWineSeesFewerAndItIsMissing)
{
    constexpr char kMissing[] = "Wine's 32-bit XRandR library is missing: install libxrandr2:i386";
    constexpr char kOther[] = "Wine does not see the monitors as laid out";
    TempFile library("libXrandr.so.2");
    const uint8_t byte = 0;
    ASSERT_TRUE(library.Write(&byte, 1));
    const TempFile absent("no_libXrandr.so.2");
    struct Case {
        int wineMonitors;
        int serverMonitors;
        const char* libraryPath;
        const char* said;
    };
    const Case cases[] = {
        {1, 2, absent.path(), kMissing},
        {1, 2, library.path(), kOther},
        {2, 2, absent.path(), kOther},
        {3, 2, absent.path(), kOther},
        // The server's count unread.
        {1, -1, absent.path(), kOther},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitorMismatchCause(c.wineMonitors, c.serverMonitors, c.libraryPath), c.said)
            << c.wineMonitors << " of " << c.serverMonitors << ", library at " << c.libraryPath;
}

} // namespace
