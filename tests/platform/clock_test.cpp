/*
 * Checks that elapsed time is a signed 32-bit difference that survives wraparound, and that a
 * later reading of the system clock never lies before an earlier one.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ElapsedMs, Subtracts32BitReadingsAcrossTheSignBoundaryAndTheWrap)
{
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t later;
        std::int32_t earlier;
        std::int32_t elapsed;
    };
    // In the second row 50 steps reach max, one wraps to min and 49 more follow: 100.
    const Case cases[] = {
        {1200, 1000, 200},
        {min + 49, max - 50, 100}, // crossing into negative readings
        {49, -51, 100},            // crossing zero (the unsigned wrap)
        {1000, 1200, -200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::elapsedMs(c.later, c.earlier), c.elapsed) << c.later << " - " << c.earlier;
}

TEST(SystemClock, NeverRunsBackwards)
{
    platform::SystemClock clock;
    const std::int32_t first = clock.now();
    EXPECT_GE(platform::elapsedMs(clock.now(), first), 0);
}

} // namespace
