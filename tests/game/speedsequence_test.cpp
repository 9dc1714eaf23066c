/*
 * Checks a generator that walks through a range of whole numbers in a scrambled order without
 * repeating one until all have come up. SetUpSequence picks a multiplier and an increment for the
 * size of the range, and NoRepeatRandom steps the position kept in a SpeedSequence and returns it
 * offset by the low bound. A single random draw picks the starting position, 0 or 1, so a scripted
 * draw fixes the whole order. The tests compare worked tables, run full periods, and pin down when
 * the state is set up again or left alone.
 */
#include "game/speedsequence.h"
#include "tests/support/fakes.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// One range, both ends included, with its expected constants. The length of each list sets how
// many values are drawn: eight from 7 to 10 go round twice, showing that the order repeats.
struct Worked {
    std::int16_t low;
    std::int16_t high;
    std::int32_t multiplier;
    std::int32_t increment;
    std::vector<int> fromSeed0;
    std::vector<int> fromSeed1;
};

class WorkedSequences : public ::testing::TestWithParam<Worked> {};

std::vector<int> Sequence(std::int16_t low, std::int16_t high, double seedDraw, std::size_t count)
{
    game::SpeedSequence sequence;
    testing_support::FakeRandom random;
    // One scripted draw is enough, because the same sequence object serves the whole loop and is
    // seeded on its first call.
    random.script = {seedDraw};
    std::vector<int> values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(game::NoRepeatRandom(sequence, random, low, high));
    return values;
}

TEST_P(WorkedSequences, SetUpAndFirstValuesFromBothSeeds)
{
    const Worked& w = GetParam();
    const game::SequenceSetUp setUp = game::SetUpSequence(w.high - w.low + 1);
    EXPECT_EQ(setUp.Multiplier, w.multiplier);
    EXPECT_EQ(setUp.Increment, w.increment);
    // A draw of 0.5 or less rounds to seed 0, anything above to seed 1.
    EXPECT_EQ(Sequence(w.low, w.high, 0.5, w.fromSeed0.size()), w.fromSeed0);
    EXPECT_EQ(Sequence(w.low, w.high, 0.5000001, w.fromSeed1.size()), w.fromSeed1);
}

// Each step is (multiplier * position + increment) modulo the size. For 1 to 8 from seed 0 that
// gives 3, then 5 * 3 + 3 = 18, which leaves 2, so the values are 4 and 3. The seed itself is not
// returned first; it comes up last in the period.
INSTANTIATE_TEST_SUITE_P(Table, WorkedSequences,
    ::testing::Values(Worked {7, 10, 5, 1, {8, 9, 10, 7, 8, 9, 10, 7}, {9, 10, 7, 8, 9, 10, 7, 8}},
        Worked {1, 8, 5, 3, {4, 3, 6, 5, 8, 7, 2, 1}, {1, 4, 3, 6, 5, 8, 7, 2}},
        Worked {1, 10, 11, 3, {4, 7, 10, 3, 6, 9, 2, 5, 8, 1}, {5, 8, 1, 4, 7, 10, 3, 6, 9, 2}},
        Worked {1, 12, 13, 7, {8, 3, 10, 5, 12, 7, 2, 9, 4, 11, 6, 1}, {9, 4, 11, 6, 1, 8, 3, 10, 5, 12, 7, 2}},
        // 63 is rejected for the multiplier 21 although no prime factor divides it.
        Worked {1, 100, 21, 61, {62, 43, 44, 65, 6, 67, 48, 49, 70, 11}, {83, 84, 5, 46, 7, 88, 89, 10, 51, 12}},
        Worked {5, 5, 2, 0, {5, 5, 5}, {5, 5, 5}}));

TEST(NoRepeatRandom, EverySizeRunsItsFullPeriod)
{
    std::vector<std::int32_t> sizes;
    for (std::int32_t size = 1; size <= 600; ++size)
        sizes.push_back(size);
    for (std::int32_t size : {1024, 2310, 4096, 30030, 32766, 32767, 40000, 65536})
        sizes.push_back(size);
    for (std::int32_t size : sizes) {
        for (double seedDraw : {0.25, 0.75}) {
            game::SpeedSequence sequence;
            testing_support::FakeRandom random;
            random.script = {seedDraw};
            // Starting at the lowest 16-bit value lets size 65536 fit: its high end is -32768 +
            // 65535 = 32767.
            const auto low = static_cast<std::int16_t>(-32768);
            const auto high = static_cast<std::int16_t>(low + size - 1);
            std::vector<bool> seen(static_cast<std::size_t>(size));
            for (std::int32_t i = 0; i < size; ++i) {
                const int value = game::NoRepeatRandom(sequence, random, low, high);
                ASSERT_GE(value, low);
                ASSERT_LE(value, high);
                // As many draws as the range has values, all inside it and none repeated, means
                // that each value came up exactly once.
                ASSERT_FALSE(seen[static_cast<std::size_t>(value - low)]) << "size " << size << " repeats " << value;
                seen[static_cast<std::size_t>(value - low)] = true;
            }
        }
    }
}

TEST(NoRepeatRandom, SetsUpOnceAndReseedsOnlyThen)
{
    game::SpeedSequence sequence;
    testing_support::FakeRandom random;
    for (int i = 0; i < 20; ++i)
        game::NoRepeatRandom(sequence, random, 7, 10);
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(random.draws, 1);
    // Another range sets up afresh with a new seed; going back does it again.
    game::NoRepeatRandom(sequence, random, 1, 8);
    // The state remembers one range at a time, so returning to 7 to 10 is the third set-up.
    game::NoRepeatRandom(sequence, random, 7, 10);
    EXPECT_EQ(random.reseeds, 3);
}

TEST(NoRepeatRandom, HighBelowLowReturnsLowAndChangesNothing)
{
    game::SpeedSequence sequence;
    testing_support::FakeRandom random;
    game::NoRepeatRandom(sequence, random, 7, 10);
    const game::SpeedSequence before = sequence;
    EXPECT_EQ(game::NoRepeatRandom(sequence, random, 10, 7), 10);
    // The size of this reversed range is -65534, which would wrap to 2 in 16 bits and look like a
    // valid range.
    EXPECT_EQ(game::NoRepeatRandom(sequence, random, 32767, -32768), 32767);
    EXPECT_EQ(sequence.RangeSize, before.RangeSize);
    EXPECT_EQ(sequence.Current, before.Current);
}

} // namespace
