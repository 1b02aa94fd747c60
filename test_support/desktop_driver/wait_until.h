#pragma once

// Waiting on a condition with a deadline: desktop programs answer in their
// own time, so a test polls what it can see instead of sleeping blindly.

#include <chrono>
#include <thread>

constexpr std::chrono::milliseconds kPollInterval{20};

// Checks condition() until it holds or timeout has passed; true if it held.
// The condition is checked once more at the deadline, so a slow last poll
// still counts.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(kPollInterval);
    }
}

// The same for a condition that waits on a program which may leave an event
// unhandled until another one reaches it: each nudgeInterval the condition
// has not held, nudge() sends it one, and the wait goes on to its deadline.
template <typename Condition, typename Nudge>
bool WaitUntilNudging(Condition condition, Nudge nudge, std::chrono::milliseconds nudgeInterval,
                      std::chrono::milliseconds timeout)
{
    auto nextNudge = std::chrono::steady_clock::now() + nudgeInterval;
    return WaitUntil(
        [&] {
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() >= nextNudge) {
                nudge();
                nextNudge = std::chrono::steady_clock::now() + nudgeInterval;
            }
            return false;
        },
        timeout);
}
