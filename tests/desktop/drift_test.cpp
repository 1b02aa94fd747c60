// "Give Horiz. Speed" on a real display: the picture steps one pixel left at
// a fixed interval, each further choice adds as much again, a picture that
// has left on the left comes back beyond the right edge, and the user can
// still move it up or down while it drifts.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "brellow_copies.h"
#include "context_menu_driver.h"
#include "wait_until.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Thirteen steps of one drift, over ten seconds, so that counts of steps
// seen at once compare well and the pace is measured over many steps.
constexpr int kMeasuredSteps = 13;
constexpr milliseconds kMeasureTime{kMeasuredSteps * kStepIntervalMs};
// The pace, one step per interval, and the summed speed of many drifts hold
// to within this part of theirs; a step's own work takes a few milliseconds
// more, even on a loaded machine.
constexpr double kPaceTolerance = 0.03;
constexpr milliseconds kTrackPoll{10};
// Long enough for a few steps.
constexpr milliseconds kFewStepsTimeout{5000};
constexpr int kStepsAfterDrag = 3;
// Fewer steps than this in the measuring time and the counts say nothing.
constexpr size_t kFewestStepsToCompare = 5;
// Two drifts take twice as many steps as one in the same time, give or take
// a step of each: one drift or three are far outside.
constexpr double kStepRatioTolerance = 0.4;
// The first step comes at once, the wait after it: well before half the
// interval the later steps show.
constexpr double kFirstStepMostOfInterval = 0.5;

struct Sample {
    double seconds; // since tracking began
    int x;
    int y;
};

// The changes of x from one sample to the next where there was one, as
// text: "-1 -1 -1".
std::string Moves(const std::vector<Sample>& samples)
{
    std::string moves;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i].x != samples[i - 1].x)
            moves += (moves.empty() ? "" : " ") + std::to_string(samples[i].x - samples[i - 1].x);
    return moves;
}

// What Moves gives for n steps of one pixel each.
std::string OnePixelSteps(size_t n)
{
    std::string moves;
    for (size_t i = 0; i < n; ++i)
        moves += i == 0 ? "-1" : " -1";
    return moves;
}

// When x last changed before sample `end`; -1 if it never did.
double LastMoveBefore(const std::vector<Sample>& samples, size_t end)
{
    for (size_t i = end; i-- > 1;)
        if (samples[i].x != samples[i - 1].x)
            return samples[i].seconds;
    return -1;
}

size_t StepCount(const std::vector<Sample>& samples)
{
    size_t n = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        n += samples[i].x != samples[i - 1].x;
    return n;
}

// The mean time from one step to the next, in seconds; 0 with fewer than
// two steps.
double MeanStepSeconds(const std::vector<Sample>& samples)
{
    double first = -1;
    double last = -1;
    size_t steps = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].x == samples[i - 1].x)
            continue;
        if (first < 0)
            first = samples[i].seconds;
        last = samples[i].seconds;
        ++steps;
    }
    return steps > 1 ? (last - first) / static_cast<double>(steps - 1) : 0;
}

// The y values seen other than y, as text; empty when there were none.
std::string OtherHeights(const std::vector<Sample>& samples, int y)
{
    std::set<int> others;
    for (const Sample& s : samples)
        if (s.y != y)
            others.insert(s.y);
    std::string text;
    for (int other : others)
        text += (text.empty() ? "" : " ") + std::to_string(other);
    return text;
}

class DriftTest : public BrellowCopiesTest {
protected:
    // Samples the window's place until done(samples) holds or timeout has
    // passed; true if it held. Wine unmaps a window that is wholly off the
    // screen, so an unmapped window still counts; a destroyed one ends it
    // with false.
    bool TrackUntil(const BrellowCopy& copy, const std::function<bool(const std::vector<Sample>&)>& done,
                    milliseconds timeout, std::vector<Sample>* samples)
    {
        const auto start = Clock::now();
        samples->clear();
        for (;;) {
            WindowState state;
            if (!ReadWindowState(display(), copy.window, &state))
                return false;
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            samples->push_back({seconds, state.x, state.y});
            if (done(*samples))
                return true;
            if (Clock::now() - start >= timeout)
                return false;
            std::this_thread::sleep_for(kTrackPoll);
        }
    }

    // Samples the places of several copies in the same loop for duration,
    // so their steps are counted over the same time.
    bool TrackTogether(const std::vector<const BrellowCopy*>& copies, milliseconds duration,
                       std::vector<std::vector<Sample>>* samples)
    {
        const auto start = Clock::now();
        samples->assign(copies.size(), {});
        for (;;) {
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            for (size_t i = 0; i < copies.size(); ++i) {
                WindowState state;
                if (!ReadWindowState(display(), copies[i]->window, &state))
                    return false;
                (*samples)[i].push_back({seconds, state.x, state.y});
            }
            if (Clock::now() - start >= duration)
                return true;
            std::this_thread::sleep_for(kTrackPoll);
        }
    }

    // Waits for the next step, so that what follows starts just after one.
    bool WaitForStep(const BrellowCopy& copy, milliseconds timeout)
    {
        WindowState before;
        if (!ReadCopy(copy, &before))
            return false;
        return WaitUntil(
            [&] {
                WindowState now;
                return ReadCopy(copy, &now) && now.x != before.x;
            },
            timeout);
    }
};

// Counts steps over time, so no other test's load may slow it.
class DriftRateRunAloneTest : public DriftTest {};

// One copy given speed once, another twice, watched over the same time: the
// first steps one pixel at a time, the second takes twice as many steps.
TEST_F(DriftRateRunAloneTest, StepsOnePixelLeftAndTwiceAsOftenWhenChosenTwice)
{
    BrellowCopy once;
    ASSERT_TRUE(StartCopy(&once));
    ASSERT_TRUE(DragCopyTo(once, kCopyPlaces[0][0], kCopyPlaces[0][1]));
    BrellowCopy twice;
    ASSERT_TRUE(StartCopy(&twice));
    ASSERT_TRUE(DragCopyTo(twice, kCopyPlaces[1][0], kCopyPlaces[1][1]));

    WindowState menu;
    ASSERT_TRUE(OpenMenuNearBottomRight(once, &menu)) << "no menu appeared";
    ASSERT_TRUE(ChooseItem(display(), menu, MenuItem::GiveSpeed));
    const auto chosen = Clock::now();
    ASSERT_TRUE(WaitForWindowAt(once.window, kCopyPlaces[0][0] - 1, kCopyPlaces[0][1], kFewStepsTimeout))
        << "no step after choosing";
    const double firstStepSeconds = std::chrono::duration<double>(Clock::now() - chosen).count();

    // Chosen just after a step of the first drift, the second one steps
    // between the first one's steps instead of at the same moment.
    ASSERT_TRUE(ChooseNearBottomRight(twice, MenuItem::GiveSpeed));
    ASSERT_TRUE(WaitForStep(twice, kFewStepsTimeout));
    ASSERT_TRUE(ChooseNearBottomRight(twice, MenuItem::GiveSpeed));

    std::vector<std::vector<Sample>> samples;
    ASSERT_TRUE(TrackTogether({&once, &twice}, kMeasureTime, &samples));
    const std::vector<Sample>& one = samples[0];
    const std::vector<Sample>& two = samples[1];
    const size_t oneSteps = StepCount(one);
    const size_t twoSteps = StepCount(two);
    RecordProperty("one_drift_steps", std::to_string(oneSteps));
    RecordProperty("two_drifts_steps", std::to_string(twoSteps));
    EXPECT_EQ(Moves(one), OnePixelSteps(oneSteps));
    EXPECT_EQ(OtherHeights(one, kCopyPlaces[0][1]), "");
    EXPECT_EQ(OtherHeights(two, kCopyPlaces[1][1]), "");
    ASSERT_GE(oneSteps, kFewestStepsToCompare) << "the drift barely moved";
    EXPECT_NEAR(static_cast<double>(twoSteps) / static_cast<double>(oneSteps), 2.0, kStepRatioTolerance)
        << oneSteps << " steps of one drift, " << twoSteps << " of two";
    EXPECT_LT(firstStepSeconds, kFirstStepMostOfInterval * MeanStepSeconds(one))
        << "the first step waited " << firstStepSeconds << " s";
    const double interval = kStepIntervalMs / 1000.0;
    RecordProperty("one_drift_step_seconds", std::to_string(MeanStepSeconds(one)));
    EXPECT_NEAR(MeanStepSeconds(one), interval, kPaceTolerance * interval) << "one step every "
                                                                            << MeanStepSeconds(one) << " s";
}

// Many drifts chosen at once: every thread's step counts, so the picture
// moves as many pixels a round as there are drifts. Their steps come one
// right after another, then the picture rests for most of an interval.
constexpr int kManyChoices = 30;
// Far right, so that the rounds measured stay on the screen.
constexpr int kManyChoicesStartX = kDisplayWidth - kPictureWidth - 12;
constexpr int kManyChoicesRounds = 13;
// A pause this long without a step ends a round.
constexpr milliseconds kRoundPause{300};

struct RoundStart {
    double seconds;
    int xBefore;
};

TEST_F(DriftRateRunAloneTest, ManyChoicesDriftAtTheSummedSpeed)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    ASSERT_TRUE(DragCopyTo(copy, kManyChoicesStartX, kHomeY));
    ASSERT_TRUE(RunHelper("overlay_place.exe", {"give-speed", std::to_string(kManyChoices)}))
        << "the copy did not take the command";

    // The round under way when the helper ended may be cut; the rounds are
    // measured from the next one, from the start of each to the start of the
    // one after.
    std::vector<RoundStart> rounds;
    std::vector<Sample> samples;
    const auto wantedRounds = static_cast<size_t>(kManyChoicesRounds + 2);
    const bool tracked = TrackUntil(
        copy,
        [&](const std::vector<Sample>& s) {
            const size_t n = s.size();
            if (n < 2 || s[n - 1].x == s[n - 2].x)
                return false;
            const double pause = kRoundPause.count() / 1000.0;
            if (rounds.empty() || LastMoveBefore(s, n - 1) <= s[n - 1].seconds - pause)
                rounds.push_back({s[n - 1].seconds, s[n - 2].x});
            return rounds.size() >= wantedRounds;
        },
        milliseconds(static_cast<int>(wantedRounds + 2) * kStepIntervalMs), &samples);
    ASSERT_TRUE(tracked) << rounds.size() << " rounds seen; went " << Moves(samples);
    EXPECT_EQ(OtherHeights(samples, kHomeY), "");

    const RoundStart& first = rounds[1];
    const RoundStart& last = rounds.back();
    const double pixels = first.xBefore - last.xBefore;
    const double seconds = last.seconds - first.seconds;
    const double speed = pixels / seconds;
    const double summed = kManyChoices * 1000.0 / kStepIntervalMs;
    RecordProperty("many_drifts_pixels_per_second", std::to_string(speed));
    EXPECT_NEAR(speed, summed, kPaceTolerance * summed)
        << pixels << " px in " << seconds << " s over " << rounds.size() - 2 << " rounds";
}

TEST_F(DriftTest, PictureThatLeftOnTheLeftComesBackBeyondTheRightEdge)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    ASSERT_TRUE(ChooseNearBottomRight(copy, MenuItem::GiveSpeed));

    // Held near its right edge and pulled to the screen's left edge, the
    // picture is a few steps from having left.
    int grabX = 0;
    int grabY = 0;
    ASSERT_TRUE(PicturePoint(copy, kNearBottomRightX, kNearBottomRightY, &grabX, &grabY));
    ASSERT_TRUE(Drag(grabX, grabY, 0, grabY));
    WindowState dragged;
    ASSERT_TRUE(WaitUntil([&] { return ReadCopy(copy, &dragged) && dragged.x + dragged.width < 10; },
                          kReactionTimeout))
        << "the drag did not take it to the left edge";

    const int reentryX = DisplayWidth(display(), DefaultScreen(display())) + 2;
    std::vector<Sample> samples;
    ASSERT_TRUE(TrackUntil(
        copy, [&](const std::vector<Sample>& s) { return s.back().x == reentryX; },
        milliseconds(static_cast<int>((dragged.x + kPictureWidth + 3) * kStepIntervalMs)) + kFewStepsTimeout,
        &samples))
        << "it never came back at x = " << reentryX << "; last x "
        << (samples.empty() ? dragged.x : samples.back().x);

    // It jumps only once nothing of it is left on the screen: from the step
    // where its right edge reached x = 0.
    ASSERT_GE(samples.size(), 2u);
    EXPECT_EQ(samples[samples.size() - 2].x, -kPictureWidth);
    int leftmost = samples.front().x;
    for (const Sample& s : samples)
        leftmost = std::min(leftmost, s.x);
    EXPECT_EQ(leftmost, -kPictureWidth);
    EXPECT_EQ(OtherHeights(samples, dragged.y), "");
    // Shown again once its first column is back on the screen.
    EXPECT_TRUE(WaitForWindowAt(copy.window, reentryX - 3, dragged.y, kFewStepsTimeout))
        << "it did not come back onto the screen from the right";
}

TEST_F(DriftTest, DraggedUpOrDownWhileDriftingItKeepsItsNewHeight)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));
    ASSERT_TRUE(ChooseNearBottomRight(copy, MenuItem::GiveSpeed));
    ASSERT_TRUE(WaitForStep(copy, kFewStepsTimeout));

    for (int dy : {250, -300}) {
        SCOPED_TRACE(dy);
        WindowState before;
        ASSERT_TRUE(ReadCopy(copy, &before));
        int grabX = 0;
        int grabY = 0;
        ASSERT_TRUE(PicturePoint(copy, kGripX, kGripY, &grabX, &grabY));
        ASSERT_TRUE(Drag(grabX, grabY, grabX, grabY + dy));
        const int newY = before.y + dy;
        ASSERT_TRUE(WaitUntil(
            [&] {
                WindowState now;
                return ReadCopy(copy, &now) && now.y == newY;
            },
            kReactionTimeout))
            << "the drag did not take it to y = " << newY;

        WindowState dropped;
        ASSERT_TRUE(ReadCopy(copy, &dropped));
        std::vector<Sample> samples;
        ASSERT_TRUE(TrackUntil(
            copy, [&](const std::vector<Sample>& s) { return s.back().x <= dropped.x - kStepsAfterDrag; },
            kFewStepsTimeout, &samples))
            << "the drift stopped";
        EXPECT_EQ(OtherHeights(samples, newY), "");
        EXPECT_EQ(Moves(samples), OnePixelSteps(StepCount(samples)));
    }
}

} // namespace
