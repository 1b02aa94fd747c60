// Where the window goes: the menu's point and the drift across the monitors.
#include "placement_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

TEST(MenuPositionTest, ClientPointBecomesScreenPoint)
{
    const struct {
        int32_t left, top;
        // The low 16 bits are x and the high 16 bits y: 0x00050007 from -40, 10 gives -40 + 7 =
        // -33 and 10 + 5 = 15.
        uint32_t lParam;
        int32_t x, y;
    } cases[] = {
        {200, 200, 0x00000000u, 200, 200},
        {200, 200, 0x00310063u, 299, 249},
        {-40, 10, 0x00050007u, -33, 15},
        {0, 0, 0xFFFF8000u, 32768, 65535}, // halves above 32,767 stay unsigned
    };
    for (const auto& c : cases) {
        const ScreenPoint p = MenuPosition(c.left, c.top, c.lParam);
        EXPECT_EQ(p.x, c.x) << std::hex << c.lParam;
        EXPECT_EQ(p.y, c.y) << std::hex << c.lParam;
    }
}

TEST(DriftMotionTest, GeneratorStartsAt41AndStepsEvery820Ms)
{
    // One step takes the state from 1 to 2745024, and 2745024 >> 16 is 41, the value returned.
    uint32_t state = 1;
    EXPECT_EQ(NextRandom(&state), 41u);
    // Checked between the two draws because the second one continues from this state.
    EXPECT_EQ(state, 2745024u);
    EXPECT_EQ(NextRandom(&state), 18467u);
    EXPECT_EQ(DriftIntervalMs(), 820u);
}

// The screen without monitor functions: from x = 0 to the desktop's right.
TEST(DriftMotionTest, StepsLeftThenReentersBeyondTheRightEdge)
{
    // The picture is gone once left + width is no longer above 0: -49 + 50 = 1 still steps, while
    // -50 + 50 = 0 jumps to desktopRight + 2. At 1026 it lies wholly beyond the right edge yet
    // still steps, so only leaving on the left may trigger the jump.
    const struct {
        int32_t left, width, desktopRight, next;
    } cases[] = {
        {200, 50, 1024, 199},
        {0, 50, 1024, -1},
        {-49, 50, 1024, -50},
        {-50, 50, 1024, 1026},
        {-700, 50, 640, 642}, // dragged far off the left edge
        {1026, 50, 1024, 1025},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextDriftLeft(c.left, c.width, 0, c.desktopRight), c.next) << c.left;
}

// The monitors of the tables below, as Windows reports them: the primary at
// the origin, a smaller one beside it, or stacked above it.
constexpr ScreenRect kPrimary = {0, 0, 1024, 768};
// The fields run left, top, right, bottom, with right and bottom exclusive: this monitor covers x
// from -800 to -1 and meets the primary at 0.
constexpr ScreenRect kLeftOfPrimary = {-800, 0, 0, 600};
// It ends at row 600 and the primary at 768, so rows 600 to 767 have the primary alone.
constexpr ScreenRect kRightOfPrimary = {1024, 0, 1824, 600};
// Its left edge is 100, not 0, so the results show which monitor's edge was used.
constexpr ScreenRect kAbovePrimary = {100, -600, 900, 0};
constexpr ScreenRect kFarRight = {1100, 0, 1900, 600}; // a gap of 76 at the rows it shares

// The size of the desktop tests' picture.
constexpr int32_t kWidth = 61;
// At 61 by 45 the picture leaves a left edge of 0 at x = -61, and stands exactly on the bottom of
// a 600-row monitor at y = 555.
constexpr int32_t kHeight = 45;

// The nearest monitor is handed in, not worked out from the position, so a case must name the one
// that suits its point.
MonitorLayout Layout(std::initializer_list<ScreenRect> monitors, ScreenRect nearest)
{
    MonitorLayout layout;
    // Filling starts at layout.count, so a new MonitorLayout must begin at 0 and the list must fit
    // its array.
    for (const ScreenRect& m : monitors)
        layout.monitors[layout.count++] = m;
    layout.nearest = nearest;
    return layout;
}

TEST(DriftMotionTest, CrossesEveryMonitorAtThePicturesRows)
{
    // The monitors sharing at least one row with the picture set the limits: their leftmost edge
    // decides when it is gone, their rightmost edge + 2 where it re-enters. At y = 599 one row
    // still touches the right monitor, giving 1824 + 2 = 1826; at 650 only the primary is left,
    // giving 1026. With no shared row, y is moved onto the nearest monitor and that monitor alone
    // sets the limits, hence 0 + 2 = 2 in the last case.
    const struct {
        const char* what;
        MonitorLayout layout;
        ScreenPoint at;
        ScreenPoint next;
    } cases[] = {
        {"one monitor: a step", Layout({kPrimary}, kPrimary), {200, 300}, {199, 300}},
        {"one monitor: last pixel on it", Layout({kPrimary}, kPrimary), {-60, 300}, {-61, 300}},
        {"one monitor: gone, re-enters", Layout({kPrimary}, kPrimary), {-61, 300}, {1026, 300}},
        {"left monitor: goes on across it", Layout({kPrimary, kLeftOfPrimary}, kLeftOfPrimary), {-1, 100},
         {-2, 100}},
        {"left monitor: last pixel on it", Layout({kPrimary, kLeftOfPrimary}, kLeftOfPrimary), {-860, 100},
         {-861, 100}},
        {"left monitor: gone, re-enters right of the primary",
         Layout({kPrimary, kLeftOfPrimary}, kLeftOfPrimary), {-861, 100}, {1026, 100}},
        {"left monitor: at its last row", Layout({kPrimary, kLeftOfPrimary}, kPrimary), {-861, 555},
         {1026, 555}},
        {"left monitor: below it only the primary counts", Layout({kPrimary, kLeftOfPrimary}, kPrimary),
         {-300, 600}, {1026, 600}},
        {"right monitor: re-enters beyond it", Layout({kPrimary, kRightOfPrimary}, kPrimary), {-61, 100},
         {1826, 100}},
        {"right monitor: crosses the seam", Layout({kPrimary, kRightOfPrimary}, kRightOfPrimary),
         {1024, 100}, {1023, 100}},
        {"right monitor: below the shorter one", Layout({kPrimary, kRightOfPrimary}, kPrimary), {-61, 650},
         {1026, 650}},
        {"right monitor: straddling its bottom", Layout({kPrimary, kRightOfPrimary}, kPrimary), {-61, 599},
         {1826, 599}},
        {"stacked: the upper one's span", Layout({kPrimary, kAbovePrimary}, kAbovePrimary), {40, -100},
         {39, -100}},
        {"stacked: gone from the upper one", Layout({kPrimary, kAbovePrimary}, kAbovePrimary), {39, -300},
         {902, -300}},
        {"stacked: straddling both", Layout({kPrimary, kAbovePrimary}, kPrimary), {-61, -20}, {1026, -20}},
        {"a gap between monitors is crossed", Layout({kPrimary, kFarRight}, kFarRight), {1100, 100},
         {1099, 100}},
        {"above every monitor: onto the nearest one's rows", Layout({kPrimary, kRightOfPrimary}, kPrimary),
         {300, -500}, {299, 0}},
        {"below every monitor: onto the nearest one's rows", Layout({kPrimary, kRightOfPrimary}, kRightOfPrimary),
         {1500, 900}, {1499, 555}},
        {"below every monitor and gone: the nearest one's edge", Layout({kPrimary, kLeftOfPrimary}, kLeftOfPrimary),
         {-900, 800}, {2, 555}},
    };
    for (const auto& c : cases) {
        const ScreenPoint next = NextDriftPosition(c.layout, c.at, kWidth, kHeight);
        EXPECT_EQ(next.x, c.next.x) << c.what;
        EXPECT_EQ(next.y, c.next.y) << c.what;
    }
}

TEST(DriftMotionTest, PictureWiderThanEveryMonitorLeavesWhollyBeforeItReenters)
{
    // At y = 100 the left monitor counts, so a width of 3000 is gone only at -3800, where -3800 +
    // 3000 = -800. At y = 700 the limit is 0 and -3000 is enough.
    const MonitorLayout layout = Layout({kPrimary, kLeftOfPrimary}, kPrimary);
    const struct {
        ScreenPoint at;
        ScreenPoint next;
    } cases[] = {
        {{0, 100}, {-1, 100}},
        {{-2999, 100}, {-3000, 100}},
        {{-3800, 100}, {1026, 100}},
        {{-2999, 700}, {-3000, 700}}, // below the left one: only the primary counts
        {{-3000, 700}, {1026, 700}},
    };
    for (const auto& c : cases) {
        const ScreenPoint next = NextDriftPosition(layout, c.at, 3000, 60);
        EXPECT_EQ(next.x, c.next.x) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(next.y, c.next.y) << c.at.x << ", " << c.at.y;
    }
}

TEST(BringBackOntoMonitorTest, OnlyAPictureOnNoMonitorIsMovedOntoTheNearest)
{
    // A move shifts each axis no further than needed: x = 1500 becomes 1024 - 61 = 963 while y =
    // 300 stays. At -60, -44 one pixel still shows and nothing moves, but x = 1024 is already off,
    // the right edge being exclusive.
    const struct {
        const char* what;
        MonitorLayout layout;
        ScreenPoint at;
        bool moved;
        ScreenPoint to;
    } cases[] = {
        {"wholly on a monitor", Layout({kPrimary}, kPrimary), {200, 200}, false, {}},
        {"one pixel of it on a monitor", Layout({kPrimary}, kPrimary), {-60, -44}, false, {}},
        {"on the left monitor", Layout({kPrimary, kLeftOfPrimary}, kLeftOfPrimary), {-400, 100}, false, {}},
        {"left monitor gone", Layout({kPrimary}, kPrimary), {-400, 100}, true, {0, 100}},
        {"right monitor gone", Layout({kPrimary}, kPrimary), {1500, 300}, true, {963, 300}},
        {"just past the right edge", Layout({kPrimary}, kPrimary), {1024, 300}, true, {963, 300}},
        {"below the shorter monitor, beside it", Layout({kPrimary, kRightOfPrimary}, kRightOfPrimary),
         {1500, 700}, true, {1500, 555}},
        {"far below and left", Layout({kPrimary}, kPrimary), {-5000, 5000}, true, {0, 723}},
        {"above the stacked one", Layout({kPrimary, kAbovePrimary}, kAbovePrimary), {500, -900}, true,
         {500, -600}},
        {"in the gap between monitors", Layout({kPrimary, kFarRight}, kFarRight), {1030, 100}, true,
         {1100, 100}},
    };
    for (const auto& c : cases) {
        // A mark that no expected position uses, so a write to the output shows up when the call
        // returns false.
        ScreenPoint to = {-1, -1};
        EXPECT_EQ(BringBackOntoMonitor(c.layout, c.at, kWidth, kHeight, &to), c.moved) << c.what;
        if (c.moved) {
            EXPECT_EQ(to.x, c.to.x) << c.what;
            EXPECT_EQ(to.y, c.to.y) << c.what;
        } else {
            EXPECT_EQ(to.x, -1) << c.what;
        }
    }
}

TEST(BringBackOntoMonitorTest, PictureLargerThanTheMonitorKeepsItsTopLeftOnIt)
{
    // Fitting the right edge would put x at 1024 - 1500 = -476, so the left and top limits must
    // win over the right and bottom ones.
    const MonitorLayout layout = Layout({kPrimary}, kPrimary);
    ScreenPoint to = {};
    ASSERT_TRUE(BringBackOntoMonitor(layout, {2000, -3000}, 1500, 1000, &to));
    EXPECT_EQ(to.x, 0);
    EXPECT_EQ(to.y, 0);
}

} // namespace
