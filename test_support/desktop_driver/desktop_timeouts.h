#pragma once

// How long the desktop tests wait for a program to show something. Generous,
// since they are deadlines, not delays: a passing test waits only as long as
// the program takes.

#include <chrono>

// The first Wine program of a test also starts the Wine server and its
// services. The prefix is ready by then: making it, the one slow first start
// of Wine, has a deadline of its own.
constexpr std::chrono::milliseconds kWindowTimeout{15000};
// How long a running program gets to show a change, ending included.
constexpr std::chrono::milliseconds kReactionTimeout{15000};
// A helper program run to its end, its start under Wine included.
constexpr std::chrono::milliseconds kHelperTimeout{15000};
// "Close All" ends every copy that answers within this time of the choice.
constexpr std::chrono::milliseconds kCloseAllTimeout{5000};
// A pop-up menu appearing or going after the press that asked for it.
constexpr std::chrono::milliseconds kMenuTimeout{10000};
// An X event reaching a window of the tests' own.
constexpr std::chrono::milliseconds kEventTimeout{5000};
// The interval a drifting picture steps at, for deadlines only: the interval
// itself is checked where the motion is computed.
constexpr int kStepIntervalMs = 820;
// How long something that must not happen is watched for: longer than a
// drift step with room to spare, so a command taken by mistake or a window
// that moves would show within it.
constexpr std::chrono::milliseconds kQuietPeriod{2000};
