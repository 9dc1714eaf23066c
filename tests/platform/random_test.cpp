/*
 * Draws long and short sequences from a time-seeded generator to check their range, spread and
 * repeatability. Drawing advances the generator that is passed in, so the order of seeding and
 * drawing decides what each comparison means.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> Draws(platform::TimeSeededRandom& random, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.next());
    return values;
}

TEST(TimeSeededRandom, DrawsLieInZeroToOne)
{
    platform::TimeSeededRandom random;
    random.seed(43200.125);
    double low = 1;
    double high = 0;
    for (double r : Draws(random, 100000)) {
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
}

TEST(TimeSeededRandom, SameTimeOfDayGivesTheSameSequence)
{
    platform::TimeSeededRandom a;
    platform::TimeSeededRandom b;
    a.seed(3600.5);
    b.seed(3600.5);
    EXPECT_EQ(Draws(a, 20), Draws(b, 20));
    b.seed(3600.52);
    a.seed(3600.5);
    EXPECT_NE(Draws(a, 20), Draws(b, 20)) << "a fraction of a second apart";
}

TEST(TimeSeededRandom, ReseedingInTheSameInstantStillMovesOn)
{
    platform::TimeSeededRandom a;
    a.seed(100.0);
    a.reseed(200.5);
    const std::vector<double> first = Draws(a, 5);
    // Same time as before, but the generator has moved on by five draws, and reseeding has to
    // build on that state.
    a.reseed(200.5);
    EXPECT_NE(Draws(a, 5), first);

    // And it is repeatable from the same start.
    platform::TimeSeededRandom b;
    b.seed(100.0);
    b.reseed(200.5);
    EXPECT_EQ(Draws(b, 5), first);
}

TEST(TimeSeededRandom, IsRoughlyUniform)
{
    platform::TimeSeededRandom random;
    random.seed(0.0);
    std::vector<int> buckets(10);
    // A draw of 0.57 lands in bucket 5. Draws stay below 1, so the index never passes 9.
    for (double r : Draws(random, 100000))
        ++buckets[static_cast<std::size_t>(r * 10)];
    for (int count : buckets)
        EXPECT_NEAR(count, 10000, 500);
}

} // namespace
