// The picture on a desktop of two monitors: the 1024x768 primary and an
// 800x600 one beside it, left of it (at negative x in Windows) or right of
// it, tops level. The drift crosses every monitor at the picture's rows and
// re-enters beyond the rightmost of them; a picture stranded off every
// monitor when one is switched off is brought onto the one left; dragging and
// the menu work at negative coordinates.
//
// Places are read in Windows' coordinates through a helper program: X's
// differ from them by the left monitor's width, and Wine leaves the X window
// where it is when an output goes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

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
#include "temp_file.h"
#include "wait_until.h"

namespace {

using std::chrono::milliseconds;

constexpr char kPlaceHelper[] = "overlay_place.exe";
// For deadlines only. A drift step every 820 ms; a move that takes the window
// wholly outside every monitor lasts about 2 s more under Wine, which waits
// for a window manager that is not running.
constexpr int kStepIntervalMs = 820;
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

const Rect kPrimary = {0, 0, kPrimaryWidth, kPrimaryHeight};
const Rect kLeftMonitor = {-kSecondWidth, 0, 0, kSecondHeight};
const Rect kRightMonitor = {kPrimaryWidth, 0, kPrimaryWidth + kSecondWidth, kSecondHeight};

class TwoMonitorTest : public BrellowCopiesTest {
protected:
    virtual SecondMonitor Side() const = 0;

    void StartDisplay(VirtualDisplay* display) override
    {
        std::string failure;
        if (!StartTwoMonitorDisplay(display, workDir(), Side(), &failure))
            GTEST_SKIP() << failure;
    }

    void SetUp() override
    {
        BrellowCopiesTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // What the tests' places mean: Windows sees both monitors, primary
        // at the origin.
        const Rect second = Side() == SecondMonitor::LeftOfPrimary ? kLeftMonitor : kRightMonitor;
        std::vector<Rect> monitors;
        ASSERT_TRUE(RunPlaceHelper("monitors", &monitors));
        ASSERT_EQ(Text(monitors), Text({kPrimary, second})) << "Wine does not see the monitors as laid out";
    }

    // X's x of a Windows x, while both monitors are on: X's screen begins at
    // the leftmost monitor.
    int XOf(int windowsX) const
    {
        return Side() == SecondMonitor::LeftOfPrimary ? windowsX + kSecondWidth : windowsX;
    }

    // Runs the helper to its end with one command; rects gets what it printed.
    bool RunPlaceHelper(const std::string& command, std::vector<Rect>* rects = nullptr)
    {
        const std::string path = workDir() + "/place_" + command + ".txt";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        WineProgram* helper = StartProgram(HelperPath(kPlaceHelper), {command}, fd);
        close(fd);
        if (!EndsWithExitCodeZero(helper, kHelperTimeout))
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
        const int fd = open(watchPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        WineProgram* watch = StartProgram(HelperPath(kPlaceHelper), {"watch"}, fd);
        close(fd);
        return watch && WaitUntil([&] { return !WatchedPlaces().empty(); }, kHelperTimeout);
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

private:
    std::string watchPath_;
};

class LeftMonitorTest : public TwoMonitorTest {
protected:
    SecondMonitor Side() const override { return SecondMonitor::LeftOfPrimary; }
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
// rightmost of them.

struct WrapCase {
    const char* name;
    SecondMonitor side;
    int startX; // Windows' coordinates, a few steps before it has left
    int y;
    int lastX;    // the leftmost monitor's left at its rows minus its width
    int reentryX; // the rightmost monitor's right at its rows plus the gap
};

const WrapCase kWrapCases[] = {
    // At the left monitor's rows: it crosses that monitor and leaves at its
    // left edge; the primary is the rightmost.
    {"LeftMonitor", SecondMonitor::LeftOfPrimary, -kSecondWidth - kPictureWidth + 5, 100,
     -kSecondWidth - kPictureWidth, kPrimaryWidth + kReentryGap},
    // It comes back beyond the right monitor, not at the seam.
    {"RightMonitor", SecondMonitor::RightOfPrimary, -kPictureWidth + 5, 100, -kPictureWidth,
     kPrimaryWidth + kSecondWidth + kReentryGap},
    // Below the shorter monitor only the primary counts, on either side.
    {"BelowTheLeftMonitor", SecondMonitor::LeftOfPrimary, -kPictureWidth + 5, 650, -kPictureWidth,
     kPrimaryWidth + kReentryGap},
    {"BelowTheRightMonitor", SecondMonitor::RightOfPrimary, -kPictureWidth + 5, 650, -kPictureWidth,
     kPrimaryWidth + kReentryGap},
};

// A case shows by its name where GoogleTest prints it.
void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class DriftWrapTest : public TwoMonitorTest, public ::testing::WithParamInterface<WrapCase> {
protected:
    SecondMonitor Side() const override { return GetParam().side; }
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

std::string WrapCaseName(const ::testing::TestParamInfo<WrapCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Monitors, DriftWrapTest, ::testing::ValuesIn(kWrapCases), WrapCaseName);

// ---------------------------------------------------------------------------
// The second monitor switched off while the picture is on it.

struct SwitchOffCase {
    const char* name;
    SecondMonitor side;
    // A copy on the second monitor, which is left off every monitor.
    int lostX, lostY;
    // Where Windows puts it back when still: the nearest point of the
    // primary at which all of it is on.
    int backX, backY;
    // A copy that still meets the primary, across the seam, kept where it is.
    int keptX, keptY;
};

const SwitchOffCase kSwitchOffCases[] = {
    {"LeftMonitor", SecondMonitor::LeftOfPrimary, -400, 100, 0, 100, -30, 400},
    {"RightMonitor", SecondMonitor::RightOfPrimary, 1500, 300, kPrimaryWidth - kPictureWidth, 300, 1000, 400},
};

void PrintTo(const SwitchOffCase& c, std::ostream* os)
{
    *os << c.name;
}

class SwitchOffTest : public TwoMonitorTest, public ::testing::WithParamInterface<SwitchOffCase> {
protected:
    SecondMonitor Side() const override { return GetParam().side; }

    // Switches the second monitor off and waits until Windows sees only the
    // primary.
    void SwitchSecondMonitorOff()
    {
        switchedOff_ = true;
        ASSERT_TRUE(SwitchSecondOff(wine().display));
        std::vector<Rect> monitors;
        EXPECT_TRUE(WaitUntil(
            [&] {
                return RunPlaceHelper("monitors", &monitors) && Text(monitors) == Text({kPrimary});
            },
            kReactionTimeout))
            << "Windows still sees " << Text(monitors);
    }

    // Wine 8's server may crash when a program ends after an output went
    // (seen here), leaving the prefix's services running without it; with
    // the monitor back first, the programs end as usual.
    void TearDown() override
    {
        std::vector<Rect> monitors;
        if (switchedOff_ && SwitchSecondOn(wine().display, Side()))
            WaitUntil([&] { return RunPlaceHelper("monitors", &monitors) && monitors.size() == 2; },
                      kReactionTimeout);
        TwoMonitorTest::TearDown();
    }

private:
    bool switchedOff_ = false;
};

// A drifting picture steps on from the monitor that went: from one left of
// the primary it re-enters beyond the primary's right, from one right of it
// it drifts on onto the primary. Either way it ends up at the primary's right
// edge, shown there.
TEST_P(SwitchOffTest, DriftingPictureComesOntoTheMonitorLeft)
{
    const SwitchOffCase& c = GetParam();
    // On the right monitor near the primary, so that it takes seconds, yet
    // far enough that it is still on that monitor when it goes.
    const int startX = c.side == SecondMonitor::LeftOfPrimary ? c.lostX : kPrimaryWidth + 8;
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
    const int stepsOff = c.side == SecondMonitor::LeftOfPrimary ? kStepsOffAfterWrap + 1 : startX - shownX;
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
    EXPECT_TRUE(AllAtHeight(places, c.lostY)) << "its height changed";
    // The X screen now begins at the primary: X's places are Windows' again.
    EXPECT_TRUE(WaitForWindowAt(copy.window, shownX, c.lostY)) << "X does not show it there";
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
    EXPECT_TRUE(WaitUntil(
        [&] {
            return ScreenPixel(display(), c.backX + kGripX, c.backY + kGripY) ==
                   TestPictureColour(kGripX, kGripY);
        },
        kReactionTimeout))
        << "the picture is not on the screen there";
}

std::string SwitchOffCaseName(const ::testing::TestParamInfo<SwitchOffCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Monitors, SwitchOffTest, ::testing::ValuesIn(kSwitchOffCases), SwitchOffCaseName);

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
    EXPECT_TRUE(WaitForPictureAt(display(), XOf(kLeftX), kLeftY, kRootColour, &mismatch)) << mismatch;

    WindowState menu;
    ASSERT_TRUE(OpenMenuNearBottomRight(copy, &menu)) << "no menu appeared";
    EXPECT_EQ(menu.x, XOf(kLeftX) + kNearBottomRightX);
    EXPECT_EQ(menu.y, kLeftY + kNearBottomRightY);
    ASSERT_TRUE(ChooseItem(display(), menu, MenuItem::Close));
    int exitCode = -1;
    ASSERT_TRUE(copy.program->WaitForExit(kReactionTimeout, &exitCode)) << "Close did not end it";
    EXPECT_EQ(exitCode, 0);
}

} // namespace
