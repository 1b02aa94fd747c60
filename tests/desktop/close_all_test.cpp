// "Close All" when copies do not answer: stopped copies hold up neither the
// copy that chose it nor the copies after them, and end themselves once they
// run again, however many "Close All" reached them.
//
// Copies that are dragged in turn lie each above the one dragged before, and
// a click raises a copy to the top; "Close All" tells the windows from the
// top down. The tests place the copies so that the chooser meets the stopped
// copy before an answering one.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "brellow_copies.h"
#include "context_menu_driver.h"
#include "wait_until.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// However many copies hang, "Close All" waits on none of them, so every
// copy that answers ends within this time of the choice.
constexpr milliseconds kCloseAllPastHungTimeout{2000};
// A fourth copy's place, right of the other three, so it lies above them all.
constexpr int kTopCopyX = 820;
constexpr int kTopCopyY = 40;

class CloseAllUnansweredTest : public BrellowCopiesTest {
protected:
    // Waits until the deadline for the copy to end, and checks it ended with
    // exit code 0.
    void ExpectEndsBy(BrellowCopy& copy, Clock::time_point deadline, const char* what)
    {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        int exitCode = -1;
        EXPECT_TRUE(copy.program->WaitForExit(std::max(left, milliseconds(0)), &exitCode))
            << what << " is still running";
        EXPECT_EQ(exitCode, 0) << what;
    }
};

TEST_F(CloseAllUnansweredTest, StoppedCopyHoldsUpNoOtherAndEndsOnceItRunsAgain)
{
    BrellowCopy copies[kCopyPlaceCount];
    ASSERT_TRUE(StartCopiesInPlace(copies));
    // From the top: 2 (which chooses), 1 (stopped), 0.
    BrellowCopy& stopped = copies[1];
    ASSERT_TRUE(stopped.program->Suspend());

    ASSERT_TRUE(ChooseNearBottomRight(copies[2], MenuItem::CloseAll));
    const auto chosen = Clock::now();
    // Within the same time as when every copy answers, though the stopped
    // copy is waited for first.
    const auto deadline = chosen + kCloseAllTimeout;
    ExpectEndsBy(copies[2], deadline, "the copy that chose");
    ExpectEndsBy(copies[0], deadline, "the copy after the stopped one");
    RecordProperty("answering_copies_ended_ms",
                   std::to_string(std::chrono::duration_cast<milliseconds>(Clock::now() - chosen).count()));
    EXPECT_TRUE(stopped.program->IsRunning());

    ASSERT_TRUE(stopped.program->Resume());
    ExpectEndsBy(stopped, Clock::now() + kReactionTimeout, "the stopped copy, running again,");
}

TEST_F(CloseAllUnansweredTest, SecondCloseAllFromOutsideRightAfterTheFirstEndsEveryCopy)
{
    // A second "Close All" from another process follows the first at once,
    // while the stopped copy has yet to take the first one's message: neither
    // waits on it, and the stopped copy ends once it runs again.
    BrellowCopy copies[kCopyPlaceCount];
    ASSERT_TRUE(StartCopiesInPlace(copies));
    BrellowCopy& other = copies[0];
    BrellowCopy& stopped = copies[1];
    BrellowCopy& chooser = copies[2];
    ASSERT_TRUE(stopped.program->Suspend());

    ASSERT_TRUE(ChooseNearBottomRight(chooser, MenuItem::CloseAll));
    ASSERT_TRUE(RunHelper("close_all_copies.exe", {})) << "the second Close All found no copy";
    const auto deadline = Clock::now() + kCloseAllTimeout;
    ExpectEndsBy(chooser, deadline, "the copy that chose");
    ExpectEndsBy(other, deadline, "the copy after the stopped one");
    EXPECT_TRUE(stopped.program->IsRunning());

    ASSERT_TRUE(stopped.program->Resume());
    ExpectEndsBy(stopped, Clock::now() + kReactionTimeout, "the stopped copy, running again,");
}

TEST_F(CloseAllUnansweredTest, TwoStoppedCopiesHoldUpNeitherTheChooserNorTheCopyAfterThem)
{
    BrellowCopy copies[kCopyPlaceCount];
    ASSERT_TRUE(StartCopiesInPlace(copies));
    BrellowCopy chooser;
    ASSERT_TRUE(StartCopy(&chooser));
    ASSERT_TRUE(DragCopyTo(chooser, kTopCopyX, kTopCopyY));
    // From the top: the chooser, 2 and 1 (both stopped), 0.
    ASSERT_TRUE(copies[2].program->Suspend());
    ASSERT_TRUE(copies[1].program->Suspend());

    ASSERT_TRUE(ChooseNearBottomRight(chooser, MenuItem::CloseAll));
    const auto deadline = Clock::now() + kCloseAllPastHungTimeout;
    ExpectEndsBy(chooser, deadline, "the copy that chose");
    ExpectEndsBy(copies[0], deadline, "the copy after the stopped ones");
    EXPECT_TRUE(copies[1].program->IsRunning());
    EXPECT_TRUE(copies[2].program->IsRunning());

    ASSERT_TRUE(copies[2].program->Resume());
    ASSERT_TRUE(copies[1].program->Resume());
    const auto resumed = Clock::now() + kReactionTimeout;
    ExpectEndsBy(copies[2], resumed, "the first stopped copy, running again,");
    ExpectEndsBy(copies[1], resumed, "the second stopped copy, running again,");
}

} // namespace
