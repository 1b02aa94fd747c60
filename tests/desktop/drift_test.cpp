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

constexpr int kStepIntervalMs = 820;
constexpr double kOneDriftPixelsPerSecond = 1000.0 / kStepIntervalMs;
// Steps come a little late now and then on a busy machine; an interval off
// by a tenth fails.
constexpr double kRateTolerance = 0.10;
// Eight steps of one drift.
constexpr milliseconds kMeasureTime{8 * kStepIntervalMs};
constexpr milliseconds kTrackPoll{10};
// Well under one interval: the first step comes at once, the wait after it.
constexpr milliseconds kFirstStepTimeout{600};
// Long enough for a few steps.
constexpr milliseconds kFewStepsTimeout{5000};
constexpr int kStepsAfterDrag = 3;

struct Sample {
    double seconds; // since tracking began
    int x;
    int y;
};

// The least-squares slope of -x over time: pixels per second to the left.
// Taken over every sample, it barely depends on where the steps fall.
double LeftwardPixelsPerSecond(const std::vector<Sample>& samples)
{
    double meanT = 0;
    double meanX = 0;
    for (const Sample& s : samples) {
        meanT += s.seconds;
        meanX += s.x;
    }
    meanT /= static_cast<double>(samples.size());
    meanX /= static_cast<double>(samples.size());
    double covariance = 0;
    double variance = 0;
    for (const Sample& s : samples) {
        covariance += (s.seconds - meanT) * (s.x - meanX);
        variance += (s.seconds - meanT) * (s.seconds - meanT);
    }
    return variance > 0 ? -covariance / variance : 0;
}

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

size_t StepCount(const std::vector<Sample>& samples)
{
    size_t n = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        n += samples[i].x != samples[i - 1].x;
    return n;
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

    bool Track(const BrellowCopy& copy, milliseconds duration, std::vector<Sample>* samples)
    {
        TrackUntil(copy, [](const std::vector<Sample>&) { return false; }, duration, samples);
        return samples->size() > 1 && samples->back().seconds >= static_cast<double>(duration.count()) / 1000.0;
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

TEST_F(DriftTest, StepsOnePixelLeftEvery820MsAndTwiceAsFastWhenChosenTwice)
{
    BrellowCopy copy;
    ASSERT_TRUE(StartCopy(&copy));

    WindowState menu;
    ASSERT_TRUE(OpenMenuNearBottomRight(copy, &menu)) << "no menu appeared";
    ASSERT_TRUE(ChooseItem(display(), menu, MenuItem::GiveSpeed));
    EXPECT_TRUE(WaitForWindowAt(copy.window, kHomeX - 1, kHomeY, kFirstStepTimeout))
        << "no step within " << kFirstStepTimeout.count() << " ms of choosing";

    std::vector<Sample> one;
    ASSERT_TRUE(Track(copy, kMeasureTime, &one));
    EXPECT_EQ(Moves(one), OnePixelSteps(StepCount(one)));
    EXPECT_EQ(OtherHeights(one, kHomeY), "");
    const double oneRate = LeftwardPixelsPerSecond(one);
    RecordProperty("one_drift_pixels_per_second", std::to_string(oneRate));
    EXPECT_NEAR(oneRate, kOneDriftPixelsPerSecond, kOneDriftPixelsPerSecond * kRateTolerance);

    // Chosen just after a step of the first drift, the second one steps
    // between the first one's steps instead of at the same moment.
    ASSERT_TRUE(WaitForStep(copy, kFewStepsTimeout));
    ASSERT_TRUE(ChooseNearBottomRight(copy, MenuItem::GiveSpeed));
    std::vector<Sample> two;
    ASSERT_TRUE(Track(copy, kMeasureTime, &two));
    EXPECT_EQ(OtherHeights(two, kHomeY), "");
    const double twoRate = LeftwardPixelsPerSecond(two);
    RecordProperty("two_drifts_pixels_per_second", std::to_string(twoRate));
    EXPECT_NEAR(twoRate, 2 * kOneDriftPixelsPerSecond, 2 * kOneDriftPixelsPerSecond * kRateTolerance);
    EXPECT_NEAR(twoRate / oneRate, 2.0, 2.0 * kRateTolerance);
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
