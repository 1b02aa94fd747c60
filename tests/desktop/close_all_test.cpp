// "Close All" when a copy does not answer: a stopped copy holds up neither
// the copy that chose it nor the copies after it, and ends itself once it
// runs again; and two copies choosing it at once both end, neither waiting
// on the other.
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

TEST_F(CloseAllUnansweredTest, ChosenInTwoCopiesAtOnceEndsBoth)
{
    // The first chooser waits on the stopped copy before it reaches the
    // second, which chooses meanwhile: each is inside its own "Close All"
    // when the other's message comes.
    BrellowCopy copies[kCopyPlaceCount];
    ASSERT_TRUE(StartCopiesInPlace(copies));
    BrellowCopy& second = copies[0];
    BrellowCopy& stopped = copies[1];
    BrellowCopy& first = copies[2];
    ASSERT_TRUE(stopped.program->Suspend());

    ASSERT_TRUE(ChooseNearBottomRight(first, MenuItem::CloseAll));
    ASSERT_TRUE(ChooseNearBottomRight(second, MenuItem::CloseAll)) << "could not choose in the second copy";
    ASSERT_TRUE(first.program->IsRunning()) << "the first copy's Close All was over before the second chose";
    const auto deadline = Clock::now() + kCloseAllTimeout;
    ExpectEndsBy(first, deadline, "the first chooser");
    ExpectEndsBy(second, deadline, "the second chooser");

    ASSERT_TRUE(stopped.program->Resume());
    ExpectEndsBy(stopped, Clock::now() + kReactionTimeout, "the stopped copy, running again,");
}

} // namespace
