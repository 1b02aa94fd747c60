/*
 * Pins the drift's pseudo-random sequence, its step interval and its horizontal wrap to exact
 * values, so a change to any of them fails here.
 */
#include "drift_motion.h"

#include <gtest/gtest.h>

namespace {

TEST(DriftMotionTest, GeneratorStartsAt41AndStepsEvery820Ms)
{
    uint32_t state = 1;
    EXPECT_EQ(NextRandom(&state), 41u);
    // The value returned is the new state's upper half: 2745024 / 65536 = 41 and a remainder.
    EXPECT_EQ(state, 2745024u);
    EXPECT_EQ(NextRandom(&state), 18467u);
    EXPECT_EQ(DriftIntervalMs(), 820u);
}

TEST(DriftMotionTest, StepsLeftThenReentersBeyondTheRightEdge)
{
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
        EXPECT_EQ(NextDriftLeft(c.left, c.width, c.desktopRight), c.next) << c.left;
}

} // namespace
