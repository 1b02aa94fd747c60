// "Close All" from a copy's menu: it ends every copy, wherever it is chosen,
// and no other program's window of the same title; and when copies do not
// answer, stopped copies hold up neither the copy that chose it nor the
// copies after them, and end themselves once they run again, however many
// "Close All" reached them.
//
// Copies that are dragged in turn lie each above the one dragged before, and
// a click raises a copy to the top; "Close All" tells the windows from the
// top down. The tests place the copies so that the chooser meets the stopped
// copies before an answering one.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "brellow_copies.h"
#include "context_menu_driver.h"
#include "wait_until.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The impostor helper's own window: the title of the copies, another class.
constexpr char kImpostorExe[] = "impostor_window.exe";
constexpr int kImpostorX = 700;
constexpr int kImpostorY = 500;
constexpr int kImpostorExitCodeOnDestroy = 77;
// Does what "Close All" in another copy does.
constexpr char kCloseAllHelper[] = "close_all_copies.exe";
// However many copies hang, "Close All" waits on none of them, so every
// copy that answers ends within this time of the choice.
constexpr milliseconds kCloseAllPastHungTimeout{2000};

constexpr int kChoosingInCopies = 3;

// Which of the three copies "Close All" is chosen in: the first started, a
// middle one, the last.
class CloseAllTest : public BrellowCopiesTest, public ::testing::WithParamInterface<int> {};

TEST_P(CloseAllTest, EndsEveryCopyButNotAnotherProgramsWindowOfTheSameTitle)
{
    WineProgram* impostor = StartHelper(kImpostorExe, {});
    ASSERT_NE(impostor, nullptr);
    WindowState impostorWindow;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return FindViewableWindow(display(), kBrellowWindowTitle, &impostorWindow) &&
                   impostorWindow.x == kImpostorX && impostorWindow.y == kImpostorY;
        },
        kWindowTimeout))
        << "the impostor window did not appear";

    std::vector<BrellowCopy> copies;
    ASSERT_TRUE(StartCopiesInPlace(kChoosingInCopies, &copies));

    WindowState menu;
    ASSERT_TRUE(OpenMenuNearBottomRight(copies[static_cast<size_t>(GetParam())], &menu)) << "no menu appeared";
    ASSERT_TRUE(ChooseItem(display(), menu, MenuItem::CloseAll));
    const auto deadline = Clock::now() + kCloseAllTimeout;
    for (size_t i = 0; i < copies.size(); ++i)
        EXPECT_TRUE(EndsWithExitCodeZero(copies[i].program, deadline))
            << "copy " << i << ", " << kCloseAllTimeout.count() << " ms after Close All";

    // "Close All" tells each window without waiting for it, all in one pass
    // before the copy that chose ends: a message to the impostor would be
    // waiting in its queue by now, and the idle impostor would end on it
    // well within the quiet period.
    int impostorExit = -1;
    EXPECT_FALSE(impostor->WaitForExit(kQuietPeriod, &impostorExit))
        << "the impostor ended with " << impostorExit << " (" << kImpostorExitCodeOnDestroy
        << " means it was sent WM_DESTROY)";
    WindowState stillThere;
    EXPECT_TRUE(ReadWindowState(display(), impostorWindow.id, &stillThere) && stillThere.viewable);
}

// Against a short deadline: run alone.
INSTANTIATE_TEST_SUITE_P(ChosenInCopyRunAlone, CloseAllTest, ::testing::Values(0, 1, 2));

// Copies started in their places from the bottom up, the last one on top,
// which chooses "Close All"; the stopped ones lie between it and the rest.
struct StoppedCopiesCase {
    const char* name;
    int copies;
    // Indexes of the copies stopped before the choice, in the order they are
    // stopped and let go on again.
    std::vector<int> stopped;
    // A second "Close All" from another process right after the first, while
    // the stopped copies have yet to take the first one's message.
    bool secondFromOutside;
    // Every answering copy ends within this time of the last "Close All".
    milliseconds deadline;
};

const StoppedCopiesCase kStoppedCopiesCases[] = {
    // Within the same time as when every copy answers, though the stopped
    // copy is told first.
    {"OneStopped", 3, {1}, false, kCloseAllTimeout},
    {"OneStoppedThenASecondCloseAllFromOutside", 3, {1}, true, kCloseAllTimeout},
    {"TwoStopped", 4, {2, 1}, false, kCloseAllPastHungTimeout},
};

class CloseAllUnansweredTest : public BrellowCopiesTest,
                               public ::testing::WithParamInterface<StoppedCopiesCase> {};

TEST_P(CloseAllUnansweredTest, StoppedCopiesHoldUpNoOtherAndEndOnceTheyRunAgain)
{
    const StoppedCopiesCase& c = GetParam();
    std::vector<BrellowCopy> copies;
    ASSERT_TRUE(StartCopiesInPlace(c.copies, &copies));
    std::vector<bool> isStopped(copies.size(), false);
    for (int i : c.stopped) {
        ASSERT_TRUE(copies[static_cast<size_t>(i)].program->Suspend());
        isStopped[static_cast<size_t>(i)] = true;
    }

    const auto chosen = Clock::now();
    ASSERT_TRUE(ChooseNearBottomRight(copies.back(), MenuItem::CloseAll));
    if (c.secondFromOutside) {
        ASSERT_TRUE(RunHelper(kCloseAllHelper, {})) << "the second Close All found no copy";
    }
    const auto deadline = Clock::now() + c.deadline;
    for (size_t i = 0; i < copies.size(); ++i) {
        if (!isStopped[i]) {
            EXPECT_TRUE(EndsWithExitCodeZero(copies[i].program, deadline)) << "answering copy " << i;
        }
    }
    RecordProperty("answering_copies_ended_ms",
                   std::to_string(std::chrono::duration_cast<milliseconds>(Clock::now() - chosen).count()));
    for (int i : c.stopped)
        EXPECT_TRUE(copies[static_cast<size_t>(i)].program->IsRunning()) << "stopped copy " << i;

    for (int i : c.stopped)
        ASSERT_TRUE(copies[static_cast<size_t>(i)].program->Resume());
    const auto resumed = Clock::now() + kReactionTimeout;
    for (int i : c.stopped)
        EXPECT_TRUE(EndsWithExitCodeZero(copies[static_cast<size_t>(i)].program, resumed))
            << "stopped copy " << i << ", running again";
}

// Against deadlines of seconds or less: run alone.
INSTANTIATE_TEST_SUITE_P(CloseAllRunAlone, CloseAllUnansweredTest, ::testing::ValuesIn(kStoppedCopiesCases),
                         CaseName<StoppedCopiesCase>);

} // namespace
