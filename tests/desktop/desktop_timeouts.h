#pragma once

// How long the desktop tests wait for a program to show something. Generous,
// since they are deadlines, not delays: a passing test waits only as long as
// the program takes.

#include <chrono>

// The first Wine program of a test also starts the Wine server and its
// services.
constexpr std::chrono::milliseconds kWindowTimeout{60000};
// How long a running program gets to show a change.
constexpr std::chrono::milliseconds kReactionTimeout{15000};
